// The deviation record holds two boxes' appearance under two sets of names.
// These tests pin its written form to the bytes kept under tests/data/rewritten
// and check that each box reads its own values.

#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Handelse.h"
#include "storage/DocumentXml.h"

#include "ScriptedPlatform.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

using namespace orlev;

namespace {

// One appearance value of a box as text, so the rows of a table compare.
QString valueOf(const BoxAppearance& look, const QString& field)
{
    if (field == QLatin1String("fontSize"))
        return QString::number(look.fontSize);
    if (field == QLatin1String("rutFont"))
        return look.rutFont;
    if (field == QLatin1String("lineSize"))
        return QString::number(look.lineSize);
    if (field == QLatin1String("backColor"))
        return QString::number(look.backColor, 16);
    if (field == QLatin1String("frameColor"))
        return QString::number(look.frameColor, 16);
    if (field == QLatin1String("textColor"))
        return QString::number(look.textColor, 16);
    return QStringLiteral("no such field");
}

} // namespace

class TestDeviationRecords : public QObject {
    Q_OBJECT
private slots:
    void init();
    void filesWithDeviationsWriteTheKeptBytes_data();
    void filesWithDeviationsWriteTheKeptBytes();
    void eachBoxReadsItsOwnAppearance_data();
    void eachBoxReadsItsOwnAppearance();

private:
    std::unique_ptr<ScriptedPlatform> platform_;
};

void TestDeviationRecords::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
}

void TestDeviationRecords::filesWithDeviationsWriteTheKeptBytes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kept");
    for (const QString folder : {"documents", "tolerated", "damaged"}) {
        QDirIterator it(test::dataPath(folder), {QStringLiteral("*.quoh")}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!test::fileBytes(path).contains("<avvikelse"))
                continue;
            const QString name = QFileInfo(path).fileName();
            QTest::newRow(qPrintable(folder + QLatin1Char('/') + name))
                << folder + QLatin1Char('/') + name
                << QStringLiteral("rewritten/") + folder + QLatin1Char('-') + name;
        }
    }
}

// Every file holding a deviation, damaged or not, is written as the same
// bytes as ever: the names, order and written forms of both boxes' fields.
void TestDeviationRecords::filesWithDeviationsWriteTheKeptBytes()
{
    QFETCH(QString, file);
    QFETCH(QString, kept);
    const QByteArray expected = test::dataAsCurrentVersion(kept);
    QVERIFY2(!expected.isEmpty(), qPrintable(kept + QStringLiteral(" is missing")));
    AnalysisDocument doc;
    DokFromXML(doc, QString::fromUtf8(test::dataAsCurrentVersion(file)));
    doc.RenumberAll();
    QCOMPARE(documentXmlText(doc), expected);
}

void TestDeviationRecords::eachBoxReadsItsOwnAppearance_data()
{
    // The deviation of documents/complete.quoh differs between its boxes in
    // every appearance value, so a box reading the other's shows here.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("realOutcome");
    QTest::addColumn<QString>("expectedOutcome");
    QTest::newRow("font size") << "fontSize" << "10" << "11";
    QTest::newRow("font") << "rutFont" << "Calibri" << "Carlito";
    QTest::newRow("line size") << "lineSize" << "1" << "2";
    QTest::newRow("fill") << "backColor" << "ffffff" << "ffe0e0";
    QTest::newRow("frame") << "frameColor" << "0" << "ff0000";
    QTest::newRow("text") << "textColor" << "1000000" << "1000080";
}

void TestDeviationRecords::eachBoxReadsItsOwnAppearance()
{
    QFETCH(QString, field);
    QFETCH(QString, realOutcome);
    QFETCH(QString, expectedOutcome);
    AnalysisDocument doc;
    QCOMPARE(DokFromXML(doc, QString::fromUtf8(test::dataAsCurrentVersion(
                                 QStringLiteral("documents/complete.quoh")))),
             ReadOutcome::Read);
    const Avvikelse* deviation = doc.Handelserna.at(0)->Avvikelsen.get();
    QVERIFY(deviation);
    QCOMPARE(valueOf(deviation->boxAppearance(Avvikelse::kRealOutcomeBox), field), realOutcome);
    QCOMPARE(valueOf(deviation->boxAppearance(Avvikelse::kExpectedOutcomeBox), field),
             expectedOutcome);
    // Box 1 is the deviation's own appearance, as every element's.
    QCOMPARE(valueOf(deviation->appearance(), field), realOutcome);
}

QTEST_MAIN(TestDeviationRecords)
#include "tst_deviationrecords.moc"

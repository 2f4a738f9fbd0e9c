// Generated documents far larger than any analysis: reading stays linear in
// the size of the text and memory follows what the text holds.
#include "diagram/DisplaySettings.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentXml.h"

#include <QTest>

using namespace orlev;

class TestLargeDocuments : public QObject {
    Q_OBJECT
private slots:
    void init();
    void manyKeysReadInOrder_data();
    void manyKeysReadInOrder();
    void eventsKeepOnlyTheirValues();

private:
    std::unique_ptr<ScriptedPlatform> platform_;
};

void TestLargeDocuments::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    platform_->installAsCurrent();
}

void TestLargeDocuments::manyKeysReadInOrder_data()
{
    QTest::addColumn<bool>("settings"); // else one event's column pairs
    QTest::newRow("settings keys") << true;
    QTest::newRow("column pairs of one event") << false;
}

// 160,000 keys, each looked up when it is stored: with a search through the
// list per key this takes minutes, with the index a moment. Every key comes
// back once, in the file's order, with its value.
void TestLargeDocuments::manyKeysReadInOrder()
{
    QFETCH(bool, settings);
    const int keys = 160000;
    QString entries;
    entries.reserve(keys * 40);
    for (int i = 0; i < keys; ++i) {
        entries += settings ? QStringLiteral("<k%1>v%1</k%1>").arg(i)
                            : QStringLiteral("<kolumnnamn>k%1</kolumnnamn><kolumndata>v%1</kolumndata>")
                                  .arg(i);
    }
    // A key met again keeps its first place and takes the later value.
    entries += settings ? QStringLiteral("<k7>again</k7>")
                        : QStringLiteral("<kolumnnamn>k7</kolumnnamn><kolumndata>again</kolumndata>");
    const QString text =
        settings ? QStringLiteral("<root><preferences><DokumentParametrar count=\"%1\">%2"
                                  "</DokumentParametrar></preferences></root>")
                       .arg(keys).arg(entries)
                 : QStringLiteral("<root><handelse idnr=\"H1\"><kolumner count=\"%1\">%2</kolumner>"
                                  "</handelse></root>")
                       .arg(2 * keys + 2).arg(entries);
    AnalysisDocument doc;
    QCOMPARE(DokFromXML(doc, text), ReadOutcome::Read);
    QVERIFY(platform_->messages.isEmpty());
    if (settings) {
        const DocumentSettings& s = doc.DokumentParametrar;
        const int standard = int(DocumentSettings::standardKeys().size());
        QCOMPARE(s.count(), standard + keys);
        for (int i : {0, 1, 7, keys / 2, keys - 1}) {
            QCOMPARE(s.keyAt(standard + i), QStringLiteral("k%1").arg(i));
            QCOMPARE(s.text(QStringLiteral("k%1").arg(i)),
                     i == 7 ? QStringLiteral("again") : QStringLiteral("v%1").arg(i));
        }
    } else {
        const ColumnValues& columns = doc.Handelserna.at(0)->Kolumner;
        QCOMPARE(columns.count(), keys);
        for (int i : {0, 1, 7, keys / 2, keys - 1}) {
            QCOMPARE(columns.keyAt(i), QStringLiteral("k%1").arg(i));
            QCOMPARE(columns.indexOf(QStringLiteral("k%1").arg(i)), i);
            QCOMPARE(columns.value(QStringLiteral("k%1").arg(i)),
                     i == 7 ? QStringLiteral("again") : QStringLiteral("v%1").arg(i));
        }
        QCOMPARE(columns.indexOf(QStringLiteral("k%1").arg(keys)), -1);
    }
}

// 8,000 event columns and 2,000 events that each hold one value: every event
// keeps that one value after reading and after the display settings reach
// it, instead of an empty value for each of the 8,000 columns, and the
// document writes back byte for byte.
void TestLargeDocuments::eventsKeepOnlyTheirValues()
{
    const int columns = 8000;
    const int events = 2000;
    AnalysisDocument original;
    for (int c = 0; c < columns; ++c) {
        original.HKolumnNamn << QStringLiteral("column %1").arg(c);
        original.HKolumnAktiv << true;
        original.HKolumnRitas << (c % 2 == 0);
    }
    for (int e = 0; e < events; ++e) {
        auto event = std::make_unique<Handelse>(QStringLiteral("E%1").arg(e));
        event->Kolumner.setValue(original.HKolumnNamn.at(8 + e * 3 % (columns - 8)),
                                 QStringLiteral("value %1").arg(e));
        original.AddHandelse(std::move(event), -1);
    }
    original.RenumberAll();
    const QByteArray written = documentXmlText(original);

    AnalysisDocument doc;
    QCOMPARE(DokFromXML(doc, QString::fromUtf8(written)), ReadOutcome::Read);
    doc.RenumberAll();
    SetAllRitaPara(doc);
    QCOMPARE(int(doc.Handelserna.size()), events);
    for (const auto& event : doc.Handelserna)
        QCOMPARE(event->Kolumner.count(), 1);
    const Handelse& last = *doc.Handelserna.back();
    QCOMPARE(last.Kolumner.value(original.HKolumnNamn.at(8 + (events - 1) * 3 % (columns - 8))),
             QStringLiteral("value %1").arg(events - 1));
    QCOMPARE(documentXmlText(doc), written);
}

QTEST_MAIN(TestLargeDocuments)
#include "tst_largedocuments.moc"

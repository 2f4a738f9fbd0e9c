// Translated identifiers in one pass equal replacing the kind letters one
// after another, also when a short form itself holds a kind letter.
#include "model/TranslatedIdentifiers.h"
#include "strings/DynStrings.h"

#include "ChosenWords.h"

#include <QCoreApplication>
#include <QHash>
#include <QtTest>

using namespace orlev;

namespace {

// Each letter replaced in turn: H, A, B, O, T, U.
QString replacedInTurn(const QString& idnr)
{
    using namespace DynStrings;
    QString text = idnr;
    text.replace(QLatin1Char('H'), strHkort());
    text.replace(QLatin1Char('A'), strAkort());
    text.replace(QLatin1Char('B'), strBkort());
    text.replace(QLatin1Char('O'), strOkort());
    text.replace(QLatin1Char('T'), strTkort());
    text.replace(QLatin1Char('U'), strUkort());
    return text;
}

} // namespace

using Forms = QHash<QByteArray, QString>;
Q_DECLARE_METATYPE(Forms)

class TranslatedIdentifiersTest : public QObject {
    Q_OBJECT
private slots:
    void equalsReplacingInTurn_data()
    {
        QTest::addColumn<Forms>("forms");
        QTest::newRow("English") << Forms{};
        QTest::newRow("short forms holding later letters")
            << Forms{{"DynStrings.strHkort", "HA"}, {"DynStrings.strAkort", "Ab"},
                     {"DynStrings.strOkort", "TU"}};
        QTest::newRow("short forms holding earlier letters")
            << Forms{{"DynStrings.strTkort", "H"}, {"DynStrings.strUkort", "Ö"}};
    }

    void equalsReplacingInTurn()
    {
        QFETCH(Forms, forms);
        // Short forms chosen per test row.
        const test::ChosenWords translator(forms, !forms.isEmpty());
        const TranslatedIdentifiers identifiers;
        const QStringList ids{"H1", "H12-A", "H2-B", "H3-O1.2.1", "H4-T2", "H5-U1", "", "X-7"};
        for (const QString& idnr : ids)
            QCOMPARE(identifiers.translate(idnr, QStringLiteral("   ")),
                     QStringLiteral("   ") + replacedInTurn(idnr));
    }
};

QTEST_MAIN(TranslatedIdentifiersTest)
#include "tst_translatedidentifiers.moc"

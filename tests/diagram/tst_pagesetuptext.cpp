/*
 * Checks the text in which a page setup is stored: which texts count as stored, the printable size
 * a text gives, and how applying it to a printer restores the page layout. The helper storedPage
 * builds such a text from paper size, margins and orientation. printableSize gives no value for
 * any text it cannot read, and applyTo then returns false and leaves the printer's layout as it
 * was. fromPrinter turns a restored printer back into the very text it came from.
 */
#include "diagram/PageSetupText.h"

#include "OutputTestSupport.h"

#include <QPageLayout>
#include <QPrinter>
#include <QtTest>

using namespace orlev;


class TestPageSetupText : public QObject {
    Q_OBJECT
private slots:
    void printableSizeOfStoredSetups_data();
    void printableSizeOfStoredSetups();
    void restoresThePageLayout();
    void unreadableTextsGiveNoGrid_data();
    void unreadableTextsGiveNoGrid();
};

void TestPageSetupText::printableSizeOfStoredSetups_data()
{
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<QSize>("printable");
    // Printable size is the paper less the margins on both sides of each axis: 200 − 10 − 30 = 160
    // wide and 150 − 20 − 40 = 90 high.
    QTest::newRow("custom, margins on each side")
        << QSizeF(200, 150) << int(QPageLayout::Portrait) << QMarginsF(10, 20, 30, 40) << QSize(160, 90);
    // Fractional paper sizes are rounded to whole points, 595.276 to 595 and 841.89 to 842.
    QTest::newRow("A4 portrait, no margins")
        << QSizeF(595.276, 841.89) << int(QPageLayout::Portrait) << QMarginsF(0, 0, 0, 0) << QSize(595, 842);
    // Landscape swaps the sides before the margins come off: 841.89 − 144 rounds to 698 wide and
    // 595.276 − 144 to 451 high.
    QTest::newRow("A4 landscape, 72 pt margins")
        << QSizeF(595.276, 841.89) << int(QPageLayout::Landscape) << QMarginsF(72, 72, 72, 72)
        << QSize(698, 451);
}

void TestPageSetupText::printableSizeOfStoredSetups()
{
    QFETCH(QSizeF, paper);
    QFETCH(int, orientation);
    QFETCH(QMarginsF, margins);
    QFETCH(QSize, printable);
    const QString text = orlev::test::storedPage(paper, margins, QPageLayout::Orientation(orientation));
    QVERIFY(PageSetupText::isStored(text));
    QCOMPARE(PageSetupText::printableSize(text), std::optional<QSize>(printable));
}

void TestPageSetupText::restoresThePageLayout()
{
    const QString text = orlev::test::storedPage(QSizeF(300, 200), QMarginsF(5, 6, 7, 8), QPageLayout::Landscape);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Applying must set orientation and margins but leave the output format the printer already
    // had.
    QVERIFY(PageSetupText::applyTo(text, printer));
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(printer.pageLayout().margins(QPageLayout::Point), QMarginsF(5, 6, 7, 8));
    QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    // The text of the restored printer is the stored text again.
    QCOMPARE(PageSetupText::fromPrinter(printer), text);
}

void TestPageSetupText::unreadableTextsGiveNoGrid_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("none stored") << "nil";
    QTest::newRow("empty") << "";
    QTest::newRow("foreign text") << "<PrintSettings>abc</PrintSettings>";
    QTest::newRow("zero width") << "ORLEV-PageSetup 1;printer=;width=0;height=100;orientation=portrait;"
                                   "left=0;top=0;right=0;bottom=0";
    QTest::newRow("not a number") << "ORLEV-PageSetup 1;printer=;width=abc;height=100;orientation=portrait;"
                                     "left=0;top=0;right=0;bottom=0";
    // Left and right margins of 60 each leave nothing of the 100-point width, so no printable size
    // exists.
    QTest::newRow("margins cover the page")
        << "ORLEV-PageSetup 1;printer=;width=100;height=100;orientation=portrait;"
           "left=60;top=0;right=60;bottom=0";
}

void TestPageSetupText::unreadableTextsGiveNoGrid()
{
    QFETCH(QString, text);
    QCOMPARE(PageSetupText::printableSize(text), std::optional<QSize>());
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QPageLayout before = printer.pageLayout();
    // A text that cannot be read must not change the printer at all, so the layout is compared
    // with the one taken before the call.
    QVERIFY(!PageSetupText::applyTo(text, printer));
    QVERIFY(printer.pageLayout().isEquivalentTo(before));
}

QTEST_MAIN(TestPageSetupText)
#include "tst_pagesetuptext.moc"

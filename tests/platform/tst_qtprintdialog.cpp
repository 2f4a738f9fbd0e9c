#include "platform/QtPlatform.h"

#include "PrintDialogAnswer.h"

#include <QApplication>
#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTest>

using namespace orlev;

// The desktop's print dialog as the program shows it: it offers only the
// choices a print follows.
class TestQtPrintDialog : public QObject {
    Q_OBJECT
private slots:
    void offersCopiesButNoCollating();
};

// Copies are printed each page as often as asked for in a row: the dialog
// offers the number of copies, and no choice to collate them that the
// print would ignore.
void TestQtPrintDialog::offersCopiesButNoCollating()
{
    QPrinter printer(QPrinter::HighResolution);
    bool collateOffered = true;
    bool copiesOffered = false;
    test::PrintDialogAnswer answer([&](QPrintDialog& dialog) {
        const auto* collate = dialog.findChild<QCheckBox*>(QStringLiteral("collate"));
        const auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
        collateOffered = !collate || !collate->isHidden();
        copiesOffered = copies && !copies->isHidden() && copies->isEnabled();
        dialog.reject();
    });
    QtPlatform platform;
    QVERIFY(!platform.runPrintDialog(nullptr, printer));
    QVERIFY(answer.answered());
    QVERIFY(!collateOffered);
    QVERIFY(copiesOffered);
}

QTEST_MAIN(TestQtPrintDialog)
#include "tst_qtprintdialog.moc"

#include "platform/QtPlatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTest>

#include <functional>

using namespace orlev;

namespace {

// Answers the print dialog that shows next: as soon as it is on screen,
// `answer` looks at it and closes it.
class PrintDialogAnswer : public QObject {
public:
    explicit PrintDialogAnswer(std::function<void(QPrintDialog&)> answer) : answer_(std::move(answer))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QPrintDialog*>(watched);
        if (dialog && event->type() == QEvent::Show && !answered_) {
            answered_ = true;
            QMetaObject::invokeMethod(dialog, [this, dialog] { answer_(*dialog); }, Qt::QueuedConnection);
        }
        return false;
    }

    bool answered() const { return answered_; }

private:
    std::function<void(QPrintDialog&)> answer_;
    bool answered_ = false;
};

} // namespace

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
    PrintDialogAnswer answer([&](QPrintDialog& dialog) {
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

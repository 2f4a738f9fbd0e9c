// The desktop's dialogs as the program shows them, each over its window:
// the dialog is a child of the window, which deletes its children with
// itself, and it waits in an event loop of its own in which the desktop
// delivers what comes meanwhile. A window that closes there (a window of
// the program is deleted on closing) stays until the dialog has returned,
// and then goes.
#include "platform/QtPlatform.h"

#include "DeletionWatch.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QPrinter>
#include <QScopeGuard>
#include <QTest>

using namespace orlev;

namespace {

enum class Shown { Message, OpenFile, SaveFile, Colour, PageSetup, Print };

// Once the next dialog shows, closes `window` from the dialog's event loop,
// and then dismisses the dialog, behind what the close left for that loop.
class CloseUnderTheDialog : public QObject {
public:
    explicit CloseUnderTheDialog(QWidget& window) : window_(&window) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || event->type() != QEvent::Show || shown)
            return false;
        shown = true;
        const QPointer<QDialog> open(dialog);
        QMetaObject::invokeMethod(qApp, [this, open] {
            if (window_)
                window_->close();
            closedWhileOpen = window_ && !window_->isVisible();
            QMetaObject::invokeMethod(qApp, [open] {
                if (open)
                    open->reject();
            }, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
        return false;
    }

    bool shown = false;
    bool closedWhileOpen = false;

private:
    QPointer<QWidget> window_;
};

} // namespace

Q_DECLARE_METATYPE(Shown)

class TestQtDialogParents : public QObject {
    Q_OBJECT
private slots:
    void aWindowClosedUnderItsDialogGoesAfterIt_data();
    void aWindowClosedUnderItsDialogGoesAfterIt();
};

void TestQtDialogParents::aWindowClosedUnderItsDialogGoesAfterIt_data()
{
    QTest::addColumn<Shown>("shown");
    QTest::newRow("message") << Shown::Message;
    QTest::newRow("open chooser") << Shown::OpenFile;
    QTest::newRow("save chooser") << Shown::SaveFile;
    QTest::newRow("colour picker") << Shown::Colour;
    QTest::newRow("page setup") << Shown::PageSetup;
    QTest::newRow("print dialog") << Shown::Print;
}

void TestQtDialogParents::aWindowClosedUnderItsDialogGoesAfterIt()
{
    QFETCH(Shown, shown);

    QPointer<QWidget> window = new QWidget;
    // A row that fails leaves no window behind for the next.
    const auto leftOver = qScopeGuard([&window] { delete window.data(); });
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    CloseUnderTheDialog closing(*window);
    test::DeletionWatch deletion(*window);
    QtPlatform platform;
    QPrinter printer(QPrinter::HighResolution);
    QColor colour;
    deletion.setDialogRunning(true);
    switch (shown) {
    case Shown::Message:
        platform.showMessage(window, QStringLiteral("Message"));
        break;
    case Shown::OpenFile:
        QVERIFY(platform.chooseOpenFile(window, QString(), QString(), QString()).isEmpty());
        break;
    case Shown::SaveFile:
        QVERIFY(platform.chooseSaveFile(window, QString(), QStringLiteral("plan.quoh"), QString()).isEmpty());
        break;
    case Shown::Colour:
        QVERIFY(!platform.pickColour(window, Qt::red, colour));
        break;
    case Shown::PageSetup:
        QVERIFY(!platform.runPageSetupDialog(window, printer));
        break;
    case Shown::Print:
        QVERIFY(!platform.runPrintDialog(window, printer));
        break;
    }
    deletion.setDialogRunning(false);
    QVERIFY(closing.shown);
    QVERIFY(closing.closedWhileOpen);
    QVERIFY2(deletion.whileTheDialogRan == 0, "the window was deleted while its dialog ran");
    QVERIFY(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(deletion.afterTheDialog == 0, "the window was asked again to delete itself");
    QVERIFY(window.isNull());
}

QTEST_MAIN(TestQtDialogParents)
#include "tst_qtdialogparents.moc"

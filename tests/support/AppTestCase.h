#pragma once

#include "app/App.h"
#include "document/AnalysisDocument.h"
#include "EventLoopTurns.h"
#include "ScriptedPlatform.h"
#include "window/HandelseFonster.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <chrono>
#include <functional>
#include <memory>

namespace orlev::test {

// Base of the application tests: a scripted platform whose Documents folder
// is a new temporary folder, and an application object. startApp() makes
// them for each test; stopApp() closes every window without questions and
// lets everything go.
class AppTestCase : public QObject {
protected:
    void startApp()
    {
        platform_ = std::make_unique<ScriptedPlatform>();
        platform_->installAsCurrent();
        folder_ = std::make_unique<QTemporaryDir>();
        platform_->setDocumentsFolder(folder_->path());
        app_ = std::make_unique<App>();
    }

    // The application object may have ended already (a test of its end).
    void stopApp()
    {
        const QList<HandelseFonster*> windows = app_ ? app_->documentWindows() : QList<HandelseFonster*>();
        for (HandelseFonster* window : windows) {
            window->document().setChanged(false);
            window->close();
        }
        for (QWidget* widget : QApplication::topLevelWidgets())
            widget->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
        folder_.reset();
        platform_.reset();
    }

    // A new run in place of the one that ended: a new application object,
    // and nothing left of the old run's events (the quit its last window
    // posted goes with its process), which the new start's own events
    // would otherwise take up.
    void restartApp()
    {
        app_.reset();
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
        app_ = std::make_unique<App>();
    }

    // Presses Ctrl+`key` in `window` as the desktop delivers keys: to its
    // native window, made the active one.
    static void pressControl(QWidget& window, Qt::Key key)
    {
        QApplication::setActiveWindow(&window);
        QTest::keyClick(window.windowHandle(), key, Qt::ControlModifier);
    }

    // A close request from the desktop (the title bar's close button, or the
    // request `wmctrl -c` sends): a spontaneous close event on the window's
    // native window, as Qt hands the platform's request on when no modal
    // window holds that window back.
    static void requestCloseFromDesktop(QWidget& window)
    {
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        QCoreApplication::instance()->notify(window.windowHandle(), &close);
    }

    // Runs `steps` from the application's event loop, as the program runs,
    // and answers whether the program still ran once the events they left
    // were handled: it had not ended by itself (as it does when its last
    // window closes).
    static bool stillRunsAfter(const std::function<void()>& steps)
    {
        constexpr int kStillRunning = 7;
        // An end the steps asked for is not overtaken by this one.
        runThenFinishBehindWhatItLeaves(*qApp, steps, [] { QCoreApplication::exit(kStillRunning); });
        // A safety net: fail instead of hanging. Longer than a launch the
        // steps make may take to hand its files over on a loaded machine.
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        safety.start(std::chrono::minutes(2));
        return QApplication::exec() == kStillRunning;
    }

    // The open window whose document file is `file`, or nullptr.
    HandelseFonster* windowOn(const QString& file) const
    {
        for (HandelseFonster* window : app_->documentWindows()) {
            if (window->document().dokumentfil == file)
                return window;
        }
        return nullptr;
    }

    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<QTemporaryDir> folder_; // the Documents folder
    std::unique_ptr<App> app_;
};

} // namespace orlev::test

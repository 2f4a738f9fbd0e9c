#include "app/Startup.h"

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/InstanceChannel.h"
#include "resources/Logos.h"
#include "strings/Translations.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

namespace orlev {

int runApplication(int argc, char* argv[])
{
    if (asksForHelpOrVersion(argc, argv)) {
        // Answered on the terminal, without a display; the process ends there.
        QCoreApplication terminal(argc, argv);
        setApplicationIdentity();
        parseCommandLine(terminal);
        return 0;
    }
    QApplication application(argc, argv);
    setApplicationIdentity();
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("orlev"), QIcon(productLogo())));
    // The files named on the command line (Qt has taken its own options out).
    const QStringList files = parseCommandLine(application);

    // A second launch gives its files to the instance that runs and ends.
    InstanceChannel channel;
    const InstanceChannel::Outcome launch = channel.handOverOrListen(InstanceChannel::defaultName(), files);
    if (launch == InstanceChannel::Outcome::HandedOver)
        return 0;
    if (launch == InstanceChannel::Outcome::Refused) {
        // The running copy answered, so this launch leaves the channel to
        // it: two copies would each be blind to the other's files. It made
        // no window, so it says why on the terminal and in its exit code.
        std::fputs("ORLEV: the copy of ORLEV that is running refused the request to open the files named "
                   "here, so nothing was opened. Open them from its File menu, or quit it and start ORLEV "
                   "again.\n",
                   stderr);
        return 1;
    }

    // Texts are looked up afresh each time, so the translation must be in
    // place before the first window or menu is built.
    loadTranslations(application, defaultTranslationFolders());

    App app;
    app.takeLaunchesFrom(channel);
    return startAndRun(app, files);
}

int startAndRun(App& app, const QStringList& files)
{
    app.Event_Open();
    const bool opened = app.openAtStart(files);
    // The session manager's last word may come while a message of the
    // start waits for the user: it ends only that message's loop, and the
    // run with it.
    if (app.sessionHasEnded()) {
        // The windows closed then go now, as at the end of the event loop,
        // letting go of their work's locks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return 0;
    }
    if (!opened) {
        // Every file named failed to open (the user was told) and no work was
        // recovered: there is nothing to show, so the run ends.
        QMetaObject::invokeMethod(
            &app, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    } else {
        // From the first turn of the event loop, which handles what the
        // desktop sent while the start read its files.
        QMetaObject::invokeMethod(
            &app, [&app] { app.endWhenNoWindowIsLeft(); }, Qt::QueuedConnection);
    }
    return QApplication::exec();
}

} // namespace orlev

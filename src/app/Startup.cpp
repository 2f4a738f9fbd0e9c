#include "app/Startup.h"

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/InstanceChannel.h"
#include "resources/Logos.h"
#include "strings/Translations.h"

#include <QApplication>
#include <QIcon>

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

    // Texts are looked up afresh each time, so the translation must be in
    // place before the first window or menu is built.
    loadTranslations(application, defaultTranslationFolders());

    App app;
    app.takeLaunchesFrom(channel);
    app.Event_Open();
    if (!app.openAtStart(files)) {
        // Every file named failed to open (the user was told) and no work was
        // recovered: there is nothing to show, so the run ends.
        QMetaObject::invokeMethod(
            &application, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    } else {
        // From the first turn of the event loop, which handles what the
        // desktop sent while the start read its files.
        QMetaObject::invokeMethod(
            &app, [&app] { app.endWhenNoWindowIsLeft(); }, Qt::QueuedConnection);
    }
    return application.exec();
}

} // namespace orlev

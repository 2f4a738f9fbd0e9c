#include "app/CommandLine.h"

#include "core/ProgramVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>

namespace orlev {

void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("ORLEV"));
    QCoreApplication::setApplicationVersion(ProgrammetsVersion());
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setDesktopFileName(QStringLiteral("orlev"));
}

bool asksForHelpOrVersion(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        // After "--" every argument names a file, whatever it looks like.
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

QStringList parseCommandLine(const QCoreApplication& application)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("ORLEV - analyse incidents and accidents as events on a time line."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Analyses (.quoh) to open."),
                                 QStringLiteral("[files...]"));
    parser.process(application);
    // An empty argument (a shell variable that was not set) names no file:
    // the launch is one without it, whether it opens the files itself or
    // hands them to the copy that runs, which takes no empty name.
    QStringList files = parser.positionalArguments();
    files.removeAll(QString());
    return files;
}

} // namespace orlev

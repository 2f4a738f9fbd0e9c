// The benchmarks of every area, run one after the other. Each prints its
// own figures. Name areas on the command line to run only those.
#include "storage/BackgroundWriter.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

namespace orlev {
void benchDiagram();
void benchWindow();
void benchStorage();
void benchLongText();
void benchUndo();
void benchTail();
void benchReport();
void benchLongReport();
void benchWideTable();
void benchAutosave();
// Runs one burst of the autosave benchmark when the command line is that of
// its child process, and returns the exit code; -1 for any other.
int runAutosaveBurstChild(const QStringList& arguments);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Autosave files and packed undo states are written as in the program.
    orlev::ApplicationWriter writer;
    if (const int child = orlev::runAutosaveBurstChild(app.arguments()); child >= 0)
        return child;
    struct Entry {
        const char* name;
        void (*run)();
    };
    const Entry entries[] = {
        {"diagram", orlev::benchDiagram},
        {"window", orlev::benchWindow},
        {"storage", orlev::benchStorage},
        {"longtext", orlev::benchLongText},
        {"undo", orlev::benchUndo},
        {"tail", orlev::benchTail},
        {"report", orlev::benchReport},
        {"longreport", orlev::benchLongReport},
        {"widetable", orlev::benchWideTable},
        {"autosave", orlev::benchAutosave},
    };
    const QStringList wanted = app.arguments().mid(1);
    for (const Entry& entry : entries) {
        if (wanted.isEmpty() || wanted.contains(QString::fromLatin1(entry.name))) {
            std::printf("== %s\n", entry.name);
            entry.run();
            std::fflush(stdout);
        }
    }
    return 0;
}

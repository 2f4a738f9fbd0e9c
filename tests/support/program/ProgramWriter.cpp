#include "storage/BackgroundWriter.h"

#include <QCoreApplication>

// Every test program has a background writer for its whole run, as the
// application object gives the program one: made once QApplication exists,
// and finished (every write done and told) and joined while it still does.
// A test that makes an App, or a writer of its own, nests its writer inside
// this one.
namespace {

orlev::ApplicationWriter* programWriter = nullptr;

void endProgramWriter()
{
    delete programWriter;
    programWriter = nullptr;
}

void startProgramWriter()
{
    programWriter = new orlev::ApplicationWriter;
    qAddPostRoutine(endProgramWriter);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProgramWriter)

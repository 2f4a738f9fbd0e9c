#include "ProgramPatience.h"

#include <QCoreApplication>

// Every test program waits where the program gives up within seconds as
// long as a loaded machine may take (ProgramPatience.h), from the moment
// its application object exists.
namespace {

void giveTestPatience()
{
    orlev::test::giveTheProgramTestPatience();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(giveTestPatience)

#include "app/Startup.h"

#include "ProgramPatience.h"

// The program as the tests launch it: the program itself, started the same
// way, except that it waits for the running copy's answer (and, running on
// its own, for the Documents folder) as long as a test program does. So a
// launch on a busy machine hands its files over however late the running
// copy, itself a test program, answers.
int main(int argc, char* argv[])
{
    orlev::test::giveTheProgramTestPatience();
    return orlev::runApplication(argc, argv);
}

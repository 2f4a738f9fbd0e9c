#pragma once

#include "app/DocumentsLook.h"
#include "app/InstanceChannel.h"

#include <chrono>

namespace orlev::test {

// How long the program waits, in every test program and in the program a
// test launches, where it gives up on something outside it within seconds:
// a launch waiting for the running copy's answer, a start waiting for the
// Documents folder. A test on a machine many times busier than its CPUs
// may take that long to answer, and then the program's own rule (run on
// its own, start without the folder) would decide a test that is not about
// it. Far above what a loaded run needs, so only a fault runs it out. A
// test of such a wait sets the program's own patience, and puts this back
// (giveTheProgramTestPatience) when it ends.
constexpr std::chrono::seconds kProgramPatience{40};

inline void giveTheProgramTestPatience()
{
    InstanceChannel::setAnswerPatienceForTesting(kProgramPatience);
    DocumentsLook::setPatienceForTesting(kProgramPatience);
}

// While it lives, a launch waits for the running copy's answer as long as
// the program does, for a test of that wait.
class ProgramsOwnAnswerPatience {
public:
    ProgramsOwnAnswerPatience() { InstanceChannel::setAnswerPatienceForTesting(std::chrono::milliseconds(-1)); }
    ~ProgramsOwnAnswerPatience() { InstanceChannel::setAnswerPatienceForTesting(kProgramPatience); }
    ProgramsOwnAnswerPatience(const ProgramsOwnAnswerPatience&) = delete;
    ProgramsOwnAnswerPatience& operator=(const ProgramsOwnAnswerPatience&) = delete;
};

} // namespace orlev::test

#pragma once

#include <QString>

namespace orlev {

class AnalysisDocument;
class ScriptedPlatform;

namespace fuzz {

// The application and platform a fuzz run needs, made once per process:
// an off-screen GUI application (text is measured with real fonts) and a
// scripted platform that records messages instead of showing them.
ScriptedPlatform& platform();

// Reports a broken expectation and stops the process, so libFuzzer keeps the
// input that led here.
[[noreturn]] void fail(const char* what);

// Stops the process (libFuzzer records the input) when `document`, once
// numbered, does not write out to a text that reads back without a message
// and writes out again unchanged. Every document the program holds must
// survive being saved and opened again.
void requireReadsBack(AnalysisDocument& document);

} // namespace fuzz
} // namespace orlev

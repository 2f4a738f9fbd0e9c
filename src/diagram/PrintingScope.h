#pragma once

namespace orlev {

// Holds the program's printing state on while a print command runs and
// clears it however the command ends, a failure included. The application
// reads it; scopes may nest.
class PrintingScope {
public:
    PrintingScope();
    ~PrintingScope();
    PrintingScope(const PrintingScope&) = delete;
    PrintingScope& operator=(const PrintingScope&) = delete;

    // True while a print command runs.
    static bool active();
};

} // namespace orlev

#pragma once

namespace orlev {

// Creates the application, opens the documents named on the command line and
// runs the event loop. Returns the process exit code.
int runApplication(int argc, char* argv[]);

} // namespace orlev

#pragma once

#include <QStringList>

namespace orlev {

// Creates the application, opens the documents named on the command line and
// runs the event loop. Returns the process exit code.
int runApplication(int argc, char* argv[]);

class App;

// The start once the application object is made: the splash and the
// recovery of work left by an earlier run, the documents named (`files`),
// then the event loop until the run ends. Returns the exit code: 1 when
// nothing could be opened, 0 when the run ended otherwise (the session
// ended during the start too).
int startAndRun(App& app, const QStringList& files);

} // namespace orlev

#pragma once

#include <QStringList>

class QCoreApplication;

namespace orlev {

// Sets the names the desktop and the command line know the program by:
// application name and version, and the desktop entry ("orlev").
void setApplicationIdentity();

// True when the arguments ask only for --help or --version: the answer needs
// no display, so the caller can give it before making the application.
bool asksForHelpOrVersion(int argc, char* argv[]);

// Reads the command line of `application`: answers --help and --version
// (and rejects unknown options) by printing and ending the process; returns
// the files named (an empty argument names none).
QStringList parseCommandLine(const QCoreApplication& application);

} // namespace orlev

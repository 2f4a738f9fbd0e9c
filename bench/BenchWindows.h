#pragma once

#include <QString>

#include <memory>

namespace orlev {

class BenchText;
class HandelseFonster;

// Lets work handed to other threads or queued on the event loop finish, so
// what is measured next does not pay for it: the background writer's
// packing of earlier states and autosave writing too, which a person, whose
// next change comes seconds later, never waits for.
void settle();

// A window showing the table beside the picture, opened from `path`.
std::unique_ptr<HandelseFonster> openWindow(const QString& path);
// Closes the window without asking to save.
void closeWindow(std::unique_ptr<HandelseFonster>& window);

// Writes the analysis of `events` events to `path` as the program would
// save it: made as an import makes it (display flags set, every box sized
// to its text at its own width, laid out), opened in a window and saved
// through the window, so the first edit measured moves nothing else and no
// box is sized anew by the first change that sizes every box.
void writeAsSaved(int events, BenchText& text, const QString& path);

} // namespace orlev

#pragma once

#include <QString>

#include <functional>

namespace orlev {

class AnalysisDocument;

// How opening a document file ended.
enum class OpenOutcome {
    Opened,         // read; the file is the document's file
    Recovered,      // an autosave file was read: changed, no document file
    Warned,         // read, but the reader told of damage: no document file
    Repaired,       // read after removing characters XML cannot hold: no document file
    Salvaged,       // broke off part-way: what came before, changed, no document file
    Unreadable,     // the text could not be parsed: empty document, no document file
    ForeignProduct, // a document of the sibling product: close its window
    NotADocument,   // refused with a message naming the file: close its window
    FileError,      // the file could not be read at all: nothing changed but the message
    NoFile,         // no file given
};

// True when the open took nothing in: the window made for the file has
// nothing to show and closes.
bool openGaveNothing(OpenOutcome outcome);

// Loads the file into a document that was just made with its defaults: reads
// it, renumbers, clears the selection, lets `placeRead` size and lay out what
// was read, restarts the undo history with the loaded state and marks
// the document unchanged. Only a regular file (or a link to one) is opened,
// and without waiting: a folder, pipe, device or socket is refused at once,
// and so is a file larger than any analysis (kLargestFileRead), unread, and
// a file that is no document (the document is left as it was). A
// file that was not read cleanly (any message of the reader) is not kept as
// the document's file, so Save asks for a name and cannot replace it with
// less than it held.
// Recovered work is handed to a new autosave file of its own, which shows
// the time the file it came from was last written; the read does not wait
// for that write (the caller lets that file go once it has ended).
OpenOutcome ReadFile(AnalysisDocument& document, const QString& path,
                     const std::function<void()>& placeRead = {});

// Writes the whole document to `path` through a temporary file renamed into
// place. On success the file becomes the document's file and the title its
// name up to the first "."; on failure the user is told why and the file on
// disk, the document's file, title and changed mark stay as they were.
// A file no document may be written over (an autosave file, another open
// window's document: OpenDocumentFiles::refusal) is refused.
bool WriteToFile(AnalysisDocument& document, const QString& path);

// The Save command: writes to the document's file, asking for one (proposing
// the title + ".quoh") when there is none. Clears the changed mark only after
// a successful write. False when cancelled or failed.
bool mFileSave(AnalysisDocument& document);

// The document was written to its file: it is unchanged, and its autosave
// file goes until the next change.
void markSaved(AnalysisDocument& document);

} // namespace orlev

#pragma once

#include "editing/ElementCommands.h"

#include <functional>

namespace orlev {

class CommandRegistry;

// What the editing commands need of the window that shows the document.
struct EditingCommandHost {
    // The document, the dialogs' window and the change tail, fresh for each run.
    std::function<CommandContext()> context;
    // Paste with a cell editor of the table open: the clipboard's text goes
    // into that cell, as typing would. False when no cell editor is open.
    std::function<bool()> pasteIntoOpenCell;
};

// Defines the commands that change the document's elements, their sizes and
// places, the spacing of the events and the undo history: New Event… to New
// Text Box…, Edit Part…, Cut, Copy, Paste, Clear, Paste Appearance, Adjust
// Position, Adjust Size, Reset Size, More and Less Space, Undo and Redo.
void defineEditingCommands(CommandRegistry& commands, const EditingCommandHost& host);

} // namespace orlev

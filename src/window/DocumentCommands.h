#pragma once

namespace orlev {

class CommandRegistry;
class HandelseFonster;

// Defines the document window's file, output and preferences commands:
// Save, Close, Save As…, Export Table…, Create Text Document, Export
// Picture…, Export Picture In Parts…, Copy Window, Page Setup…, Print… and
// Preferences…, each acting on `window`.
void defineDocumentCommands(CommandRegistry& commands, HandelseFonster& window);

} // namespace orlev

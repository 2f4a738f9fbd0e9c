#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orlev {

// Recognises a file that Export Table wrote, so that Import, which reads one
// event per line, does not build events out of its heading, deviation,
// barrier and cause rows.
namespace TableExportLayout {

// True when `text` has the form of an identifier as the table shows it or as
// it is stored, in any language's kind letters: a kind form and the event's
// number ("E12", "H12"), optionally followed by "-", a kind form and, for a
// cause or a text box, its number path ("E3-D", "E3-C1.2", "H3-O1.2",
// "E3-T1"). A kind form is a run of characters that are neither digits,
// blanks, "-", "." nor ";". Blanks before and after are allowed (the table
// indents attached elements).
bool isElementIdentifier(const QString& text);

// True when `rows` (each the fields of one line of a file) are laid out as
// Export Table writes them: a heading line, then lines that each start with
// an element's identifier (lines that hold nothing aside). The heading line
// shows it when its first field is the identifier column's heading ("IDNR",
// in the user's language or in English); a table written in a language whose
// heading this one does not know shows it by an attached element's line,
// indented, that follows its event's line ("E3", then "   E3-C1").
bool isTableExport(const QList<QStringList>& rows);

} // namespace TableExportLayout
} // namespace orlev

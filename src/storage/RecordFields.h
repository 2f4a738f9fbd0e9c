/*
 * Holds the element and attribute names of the document format as constant QStrings. They are
 * grouped into the document frame, the record kinds, the fields all records share, and the fields
 * of each kind. AppearanceTags gathers the six appearance field names of one box. Code that
 * handles a box's appearance can then take either the element's own box names or a deviation's
 * second-box names and treat both the same way.
 */
#pragma once

#include <QString>

namespace orlev {

// Element and attribute names of the document format, shared by the writer
// and the reader so the two cannot drift apart.
namespace RecordFields {

// Document frame.
inline const QString rootTag = QStringLiteral("root");
inline const QString dokumentinformationTag = QStringLiteral("dokumentinformation");
inline const QString versionAttribute = QStringLiteral("version");
inline const QString creatorAttribute = QStringLiteral("creator");
inline const QString creatorValue = QStringLiteral("QUORH");
inline const QString foreignCreatorValue = QStringLiteral("ZERAD");
inline const QString preferencesTag = QStringLiteral("preferences");
inline const QString dokumentParametrarTag = QStringLiteral("DokumentParametrar");
inline const QString countAttribute = QStringLiteral("count");

// Record elements.
inline const QString handelseRecord = QStringLiteral("handelse");
inline const QString orsakRecord = QStringLiteral("orsak");
inline const QString barriarRecord = QStringLiteral("barriar");
inline const QString avvikelseRecord = QStringLiteral("avvikelse");
inline const QString fritextRecord = QStringLiteral("fritext");
inline const QString idnrAttribute = QStringLiteral("idnr");

// Common fields, in writing order.
inline const QString namnTag = QStringLiteral("namn");
inline const QString parentIDTag = QStringLiteral("parentID");
inline const QString childIDTag = QStringLiteral("childID");
inline const QString beskrivningTag = QStringLiteral("beskrivning");
inline const QString typTag = QStringLiteral("typ");
inline const QString autoposTag = QStringLiteral("autopos");
inline const QString autohojdTag = QStringLiteral("autohojd");
inline const QString fastviddTag = QStringLiteral("fastvidd");
inline const QString statiskstorlekTag = QStringLiteral("statiskstorlek"); // older name of fastvidd
inline const QString xposTag = QStringLiteral("xpos");
inline const QString yposTag = QStringLiteral("ypos");
inline const QString maxviddTag = QStringLiteral("maxvidd");
inline const QString fontsizeTag = QStringLiteral("fontsize");
inline const QString rutfontTag = QStringLiteral("rutfont");
inline const QString hTag = QStringLiteral("h");
inline const QString wTag = QStringLiteral("w");
inline const QString linesizeTag = QStringLiteral("linesize");
inline const QString backcolorTag = QStringLiteral("backcolor");
inline const QString framecolorTag = QStringLiteral("framecolor");
inline const QString textcolorTag = QStringLiteral("textcolor");
inline const QString textensYtaHTag = QStringLiteral("textensYtaH");
inline const QString textensYtaWTag = QStringLiteral("textensYtaW");
inline const QString textensYtaXTag = QStringLiteral("textensYtaX");
inline const QString textensYtaYTag = QStringLiteral("textensYtaY");

// Event.
inline const QString kolumnerTag = QStringLiteral("kolumner");
inline const QString kolumnnamnTag = QStringLiteral("kolumnnamn");
inline const QString kolumndataTag = QStringLiteral("kolumndata");
inline const QString radTag = QStringLiteral("rad");
// Cause. The corner radius follows the factor; files without it read as
// causes with the constructor's radius.
inline const QString faktorTag = QStringLiteral("faktor");
inline const QString hornrundningTag = QStringLiteral("hornrundning");
// Deviation, second box.
inline const QString forvantatutfallTag = QStringLiteral("forvantatutfall");
inline const QString verkligtutfallTag = QStringLiteral("verkligtutfall");
// Each second-box name is its own-box counterpart with 2 appended, for example xpos becomes xpos2
// and namn becomes namn2. This lets the two boxes of one deviation record write their fields as
// distinct elements in the same record.
inline const QString xpos2Tag = QStringLiteral("xpos2");
inline const QString ypos2Tag = QStringLiteral("ypos2");
inline const QString h2Tag = QStringLiteral("h2");
inline const QString w2Tag = QStringLiteral("w2");
inline const QString namn2Tag = QStringLiteral("namn2");
inline const QString beskrivning2Tag = QStringLiteral("beskrivning2");
inline const QString fontsize2Tag = QStringLiteral("fontsize2");
inline const QString rutfont2Tag = QStringLiteral("rutfont2");
inline const QString linesize2Tag = QStringLiteral("linesize2");
inline const QString backcolor2Tag = QStringLiteral("backcolor2");
inline const QString framecolor2Tag = QStringLiteral("framecolor2");
inline const QString textcolor2Tag = QStringLiteral("textcolor2");

// The names of one box's appearance fields: the common ones for an
// element's own box, those ending in 2 for a deviation's second box.
struct AppearanceTags {
    // The members are references, so an AppearanceTags copies no strings and must not outlive the
    // strings it names. The two instances below bind to namespace-scope inline constants, which
    // last for the whole program, so their references stay bound throughout.
    const QString& fontsize;
    const QString& rutfont;
    const QString& linesize;
    const QString& backcolor;
    const QString& framecolor;
    const QString& textcolor;
};
// Aggregate initialisation is positional, so the braces must list the names in the struct's member
// order. If fontsizeTag and rutfontTag were swapped here, the member fontsize would name the
// rutfont element, and this would compile without complaint.
inline const AppearanceTags ownBoxAppearanceTags{fontsizeTag,  rutfontTag,    linesizeTag,
                                                 backcolorTag, framecolorTag, textcolorTag};
// The same member order as the own-box set, which keeps each member naming the same kind of field
// in both sets.
inline const AppearanceTags secondBoxAppearanceTags{fontsize2Tag,  rutfont2Tag,    linesize2Tag,
                                                    backcolor2Tag, framecolor2Tag, textcolor2Tag};

} // namespace RecordFields
} // namespace orlev

/*
 * Holds the one menu table, built once from small entry builders, and turns the written shortcuts
 * of its entries into Qt key sequences. buildTable lists the menus and their entries in the order
 * the menu bar shows them. menuDefinitions keeps that list in a function-local static, so every
 * caller sees the same objects and findMenuEntry can hand out pointers into it. keySequencesFor
 * joins the sequences of an entry's written and alternative shortcuts with the desktop's standard
 * bindings, dropping standard ones already present.
 */
#include "commands/CommandTable.h"

#include <QSet>

namespace orlev {

namespace {

using SK = QKeySequence::StandardKey;

// The default UnknownKey gives the entry no desktop bindings beyond its written shortcut, and an
// empty shortcut text gives no key sequence at all.
MenuEntry command(const char* name, const char* textKey, const char* shortcut,
                  SK standardKey = QKeySequence::UnknownKey)
{
    MenuEntry entry;
    entry.name = QString::fromLatin1(name);
    entry.textKey = QString::fromLatin1(textKey);
    entry.shortcut = QString::fromLatin1(shortcut);
    entry.standardKey = standardKey;
    return entry;
}

MenuEntry checkable(const char* name, const char* textKey, const char* shortcut)
{
    MenuEntry entry = command(name, textKey, shortcut);
    entry.checkable = true;
    return entry;
}

// Takes the entry by value and returns the changed copy, so it can wrap any other builder, as
// withAlternative(checkable(...), ...) does in the View menu.
MenuEntry withAlternative(MenuEntry entry, const char* shortcut)
{
    entry.alternativeShortcut = QString::fromLatin1(shortcut);
    return entry;
}

MenuEntry special(MenuRole role, const char* name, const char* textKey, const char* shortcut,
                  SK standardKey = QKeySequence::UnknownKey)
{
    MenuEntry entry = command(name, textKey, shortcut, standardKey);
    entry.role = role;
    return entry;
}

MenuEntry separator(const char* name)
{
    // Only the name is set: the empty textKey is what makes isSeparator true, and the name becomes
    // the separator's object name in the menu bar.
    MenuEntry entry;
    entry.name = QString::fromLatin1(name);
    return entry;
}

MenuDefinition menu(const char* name, const char* textKey, QList<MenuEntry> entries)
{
    return MenuDefinition{QString::fromLatin1(name), QString::fromLatin1(textKey),
                          std::move(entries)};
}

QList<MenuDefinition> buildTable()
{
    // Each name is also the object name of its action in the menu bar, and each text key is looked
    // up in DynStrings when the menus are built.
    return {
        menu("FileMenu", "strMenuFile", {
            command("FileNew", "strMenuFileNew", "Cmd+N", QKeySequence::New),
            command("FileOpen", "strMenuFileOpen", "Cmd+O", QKeySequence::Open),
            command("FileClose", "strMenuFileClose", "Cmd+W", QKeySequence::Close),
            separator("File"),
            command("FileSave", "strMenuFileSave", "Cmd+S", QKeySequence::Save),
            command("FileSaveAs", "strMenuFileSaveAs", "Cmd+Shift+S", QKeySequence::SaveAs),
            separator("UntitledSeparator1"),
            command("FileImport", "strMenuFileImport", ""),
            command("FileExporteraBild", "strMenuFileExportPicture", ""),
            command("FileExportBilddelar", "strMenuFileExportPictureIP", ""),
            command("FileExporteraTabell", "strMenuFileExportTable", ""),
            command("FileExporteraText", "strMenuFileCreateTextDoc", "Cmd+T"),
            separator("File1"),
            command("FilePageSetup", "strMenuFilePageSetup", "Cmd+Shift+P"),
            command("FilePrint", "strMenuFilePrint", "Cmd+P", QKeySequence::Print),
            separator("UntitledSeparator3"),
            special(MenuRole::Quit, "FileQuit", "strMenuFileQuit", "Cmd+Cmd+Q",
                    QKeySequence::Quit),
        }),
        menu("EditMenu", "strMenuEdit", {
            command("EditUndo", "strMenuEditUndo", "Cmd+Z", QKeySequence::Undo),
            command("EditRedo", "strMenuEditRedo", "Cmd+Shift+Z", QKeySequence::Redo),
            separator("UntitledMenu1"),
            command("EditCut", "strMenuEditCut", "Cmd+X", QKeySequence::Cut),
            command("EditCopy", "strMenuEditCopy", "Cmd+C", QKeySequence::Copy),
            command("EditKopieraFonsterBild", "strMenuEditCopyWindow", ""),
            command("EditPaste", "strMenuEditPaste", "Cmd+V", QKeySequence::Paste),
            command("EditPasteUtseende", "strMenuEditPasteAppearance", "Cmd+Shift+V"),
            command("EditClear", "strMenuEditClear", ""),
            separator("UntitledMenu0"),
            special(MenuRole::Preferences, "Preferences", "strMenuEditPreferences", "Cmd+,",
                    QKeySequence::Preferences),
        }),
        menu("ViewMenu", "strMenuView", {
            command("ViewHelSkarm", "strMenuViewShowTable", "Cmd+1"),
            // The two split views; the document window serves them under these names.
            command("ViewVSplit", "strMenuViewSide", ""),
            command("ViewHSplit", "strMenuViewAbove", ""),
            separator("UntitledSeparator4"),
            command("ViewVerkligStorlek", "strMenuViewActualSize", "Cmd+0"),
            command("ViewZoomain", "strMenuViewZoomIn", "Cmd+."),
            command("ViewZoomut", "strMenuViewZoomOut", "Cmd+-"),
            separator("UntitledSeparator"),
            withAlternative(checkable("ViewShowA", "strMenuViewA", "Cmd+Option+D"),
                            "Cmd+Option+Shift+D"),
            checkable("ViewShowB", "strMenuViewB", "Cmd+Option+B"),
            checkable("ViewShowO", "strMenuViewO", "Cmd+Option+C"),
            withAlternative(checkable("ViewShowT", "strMenuViewT", "Cmd+Option+T"),
                            "Cmd+Option+Shift+T"),
            separator("UntitledSeparator6"),
            checkable("ViewVisautskriftsyta", "strMenuViewShowPrintable", ""),
        }),
        menu("HandelseMenu", "strMenuAnalysdel", {
            command("ElementRedigeraElement", "strMenuAnalysdelRedigera", "Cmd+E"),
            separator("UntitledSeparator0"),
            command("ElementNyHandelse", "strMenuAnalysdelNyH", "Cmd+Shift+E"),
            command("ElementNyAvvikelse", "strMenuAnalysdelNyA", "Cmd+Shift+D"),
            command("ElementNyBarriar", "strMenuAnalysdelNyB", "Cmd+Shift+B"),
            command("ElementNyOrsak", "strMenuAnalysdelNyO", "Cmd+Shift+C"),
            command("ElementNyText", "strMenuAnalysdelNyT", "Cmd+Shift+T"),
            separator("UntitledSeparator2"),
            command("AnalysdelIhop", "strMenuAnalysdelTH", "Cmd+Shift+F"),
            command("AnalysdelGles", "strMenuAnalysdelGH", "Cmd+Shift+G"),
        }),
        menu("HelpMenu", "strMenuHelp", {
            special(MenuRole::About, "AboutApp", "strMenuHelpAboutAppH", ""),
        }),
    };
}

} // namespace

const QList<MenuDefinition>& menuDefinitions()
{
    // Built on the first call only, and C++ runs this initialisation once even with concurrent
    // callers. The table is never changed afterwards, so references and pointers into it stay
    // valid for the whole run.
    static const QList<MenuDefinition> table = buildTable();
    return table;
}

const QList<MenuEntry>& contextOnlyEntries()
{
    // Kept apart from the menu table, so findMenuEntry never finds these entries and no menu of
    // the menu bar shows them.
    static const QList<MenuEntry> entries{
        command("ElementResetStorlek", "strMenuAnalysdelResetS", ""),
    };
    return entries;
}

const MenuEntry* findMenuEntry(const QString& name)
{
    // Linear search through every menu in table order, where the first entry of that name wins.
    for (const MenuDefinition& definition : menuDefinitions()) {
        for (const MenuEntry& entry : definition.entries) {
            if (entry.name == name)
                return &entry;
        }
    }
    return nullptr;
}

const QStringList& applicationCommandNames()
{
    // Built once like the table. FileNew, FileOpen, FileImport and FileQuit come from the File
    // menu, and AboutApp from the Help menu.
    static const QStringList names{QStringLiteral("FileNew"), QStringLiteral("FileOpen"),
                                   QStringLiteral("AboutApp"), QStringLiteral("FileImport"),
                                   QStringLiteral("FileQuit")};
    return names;
}

QKeySequence keySequenceFromWrittenShortcut(const QString& written)
{
    // Entries without keys write an empty shortcut, and keySequencesFor skips the empty sequence
    // returned here.
    if (written.isEmpty())
        return {};
    // The last part is the key ("Cmd+-" gives "Cmd" and "-"), the others modifiers.
    QStringList parts = written.split(QLatin1Char('+'));
    // Splitting a non-empty text always yields at least one part, so there is a last part to take
    // as the key.
    const QString key = parts.last();
    parts.removeLast();
    // The set drops a modifier named twice while the list keeps first-seen order, so
    // "Cmd+Option+Shift+D" becomes "Ctrl+Alt+Shift+D".
    QSet<QString> modifiers;
    QStringList ordered;
    for (const QString& word : parts) {
        QString qtWord;
        // Qt places Ctrl on the Command key on macOS. Any word other than Cmd, Option or Shift is
        // dropped rather than passed on.
        if (word == QLatin1String("Cmd"))
            qtWord = QStringLiteral("Ctrl");
        else if (word == QLatin1String("Option"))
            qtWord = QStringLiteral("Alt");
        else if (word == QLatin1String("Shift"))
            qtWord = QStringLiteral("Shift");
        else
            continue;
        if (!modifiers.contains(qtWord)) {
            modifiers.insert(qtWord);
            ordered << qtWord;
        }
    }
    ordered << key;
    // PortableText reads the English modifier names the same way whatever the interface language.
    return QKeySequence(ordered.join(QLatin1Char('+')), QKeySequence::PortableText);
}

QList<QKeySequence> keySequencesFor(const MenuEntry& entry)
{
    QList<QKeySequence> sequences;
    // The written shortcut comes first and the alternative second, which is also their order in
    // the result.
    for (const QString& shortcut : {entry.shortcut, entry.alternativeShortcut}) {
        const QKeySequence written = keySequenceFromWrittenShortcut(shortcut);
        if (!written.isEmpty())
            sequences << written;
    }
    // The desktop may offer no standard binding, one or several. Any that equals a written one is
    // skipped, so Cmd+S is not listed twice where the desktop's Save is also Ctrl+S.
    if (entry.standardKey != QKeySequence::UnknownKey) {
        for (const QKeySequence& standard : QKeySequence::keyBindings(entry.standardKey)) {
            if (!sequences.contains(standard))
                sequences << standard;
        }
    }
    return sequences;
}

} // namespace orlev

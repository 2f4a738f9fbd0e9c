#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

namespace orlev {

// What the platform does with an entry beyond running its command.
enum class MenuRole { Plain, Quit, Preferences, About };

// One entry of a menu: a command or a separator. The name is the command's
// identity: handlers are bound to it, never to a menu item object.
struct MenuEntry {
    QString name;
    QString textKey;           // DynStrings constant; empty for a separator
    QString shortcut;          // written form: "Cmd+Shift+S", empty for none
    // A second written shortcut where desktops keep the first for themselves
    // (Ctrl+Alt+T opens a terminal, Ctrl+Alt+D shows the desktop); empty for none.
    QString alternativeShortcut;
    bool checkable = false;
    MenuRole role = MenuRole::Plain;
    // The desktop's own bindings for the same command, offered after the
    // written shortcut (QKeySequence::UnknownKey for none).
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;

    bool isSeparator() const { return textKey.isEmpty(); }
};

// One menu of the menu bar: its title item and its entries in order.
struct MenuDefinition {
    QString name;              // title item name ("FileMenu")
    QString textKey;
    QList<MenuEntry> entries;
};

// The one table every menu bar is built from: five menus in order.
const QList<MenuDefinition>& menuDefinitions();

// Commands that stand in no menu of the menu bar but in context menus; each
// still has its one action.
const QList<MenuEntry>& contextOnlyEntries();
// The entry of that name anywhere in the table (separators included), or nullptr.
const MenuEntry* findMenuEntry(const QString& name);

// The names the application object serves, which work with no window open.
const QStringList& applicationCommandNames();

// The key sequence of a written shortcut: "Cmd" becomes Ctrl, "Option" Alt,
// a modifier named twice counts once; the empty text gives an empty sequence.
QKeySequence keySequenceFromWrittenShortcut(const QString& written);

// All key sequences of an entry: the written shortcut first, then its
// alternative, then the desktop's standard bindings for the same command
// that differ from them.
QList<QKeySequence> keySequencesFor(const MenuEntry& entry);

} // namespace orlev

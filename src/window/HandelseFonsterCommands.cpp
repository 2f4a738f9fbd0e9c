// The document window's commands: the view commands it serves itself, the
// editing commands and its file and output commands, and the menu bar and
// toolbar that show them.
#include "window/HandelseFonsterCommands.h"

#include "commands/CommandActions.h"
#include "commands/HMenuBar.h"
#include "document/AnalysisDocument.h"
#include "editing/EditingCommands.h"
#include "window/DocumentCommands.h"
#include "window/HandelseFonster.h"
#include "window/HandelseToolbar.h"
#include "window/chpListbox.h"

namespace orlev {

namespace {

using Handler = bool (HandelseFonster::*)();

// Pairs a command name with the window's member function that serves it; AddMenuHandlers turns
// each pair into a Command bound to one window.
struct Binding {
    const char* name;
    Handler handler;
};

// The view commands, which arrange and zoom this window's own controls.
const Binding kViewBindings[] = {
    {"ViewHelSkarm", &HandelseFonster::ViewHelSkarm_Action},
    {"ViewVSplit", &HandelseFonster::ViewVSplit_Action},
    {"ViewHSplit", &HandelseFonster::ViewHSplit_Action},
    {"ViewZoomain", &HandelseFonster::ViewZoomain_Action},
    {"ViewZoomut", &HandelseFonster::ViewZoomut_Action},
    {"ViewVerkligStorlek", &HandelseFonster::ViewVerkligStorlek_Action},
    {"ViewVisautskriftsyta", &HandelseFonster::ViewVisautskriftsyta_Action},
    {"ViewShowA", &HandelseFonster::ViewShowA_Action},
    {"ViewShowB", &HandelseFonster::ViewShowB_Action},
    {"ViewShowO", &HandelseFonster::ViewShowO_Action},
    {"ViewShowT", &HandelseFonster::ViewShowT_Action},
};

using SettingTest = bool (DocumentSettings::*)() const;

// The commands whose entries carry a check mark, and the setting it shows.
struct CheckMark {
    const char* name;
    SettingTest setting;
};

// Every name here also appears in kViewBindings; a view command absent from this table gets no
// check mark.
const CheckMark kCheckMarks[] = {
    {"ViewShowA", &DocumentSettings::visaAvvikelser},
    {"ViewShowB", &DocumentSettings::visaBarriarer},
    {"ViewShowO", &DocumentSettings::visaOrsaker},
    {"ViewShowT", &DocumentSettings::visaTextrutor},
    {"ViewVisautskriftsyta", &DocumentSettings::visaUtskriftsYta},
};

// Scans the table by comparing C strings; returns nullptr for an unlisted name (such as
// "ViewZoomain"), which AddMenuHandlers reads as "no check mark".
SettingTest checkMarkOf(const char* name)
{
    for (const CheckMark& mark : kCheckMarks) {
        if (qstrcmp(mark.name, name) == 0)
            return mark.setting;
    }
    return nullptr;
}

} // namespace

HMenuBar* windowMenus(const HandelseFonster& window)
{
    // qobject_cast gives nullptr both when the window has no menu widget and when that widget is
    // not an HMenuBar.
    return qobject_cast<HMenuBar*>(window.menuWidget());
}

void installWindowCommands(HandelseFonster& window)
{
    // Both the menu bar and the toolbar read the window's one set of actions, so a command's state
    // shows the same in each.
    auto* menus = new HMenuBar(&window, &window.commands());
    window.setMenuBar(menus);
    auto* toolbar = new HandelseToolbar(window.commands(), &window);
    window.addToolBar(Qt::TopToolBarArea, toolbar);
}

void HandelseFonster::AddMenuHandlers(CommandActions& commands)
{
    CommandRegistry& registry = commands.windowCommands();
    for (const Binding& binding : kViewBindings) {
        Command command;
        command.name = QString::fromLatin1(binding.name);
        // The member pointer is copied into the lambda, and the handler's bool becomes the
        // command's result.
        command.handler = [this, handler = binding.handler] { return (this->*handler)(); };
        if (const SettingTest setting = checkMarkOf(binding.name))
            command.checked = [this, setting] { return (document().DokumentParametrar.*setting)(); };
        // The table's entry names what it does next.
        if (command.name == QLatin1String("ViewHelSkarm"))
            command.text = &HandelseFonster::viewHelSkarmText;
        registry.define(std::move(command));
    }
    // The paste handler pastes only into an open cell editor: it returns false and does nothing
    // when no cell is being edited.
    defineEditingCommands(registry, {[this] { return commandContext(); },
                                     [this] {
                                         if (!huvudtabellen()->isEditingCell())
                                             return false;
                                         PasteITabellen();
                                         return true;
                                     }});
    // The document commands go into the same registry after the view and editing commands.
    defineDocumentCommands(registry, *this);
}

} // namespace orlev

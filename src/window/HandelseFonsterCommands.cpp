// The document window's menu commands: which names it binds, its own
// handlers, and the menu state it keeps current.
#include "window/HandelseFonsterCommands.h"

#include "core/FileTypes.h"
#include "commands/CommandActions.h"
#include "commands/HMenuBar.h"
#include "diagram/PictureExport.h"
#include "diagram/PrintSetup.h"
#include "diagram/RunningTextReport.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "platform/Platform.h"
#include "prefs/wiHPrefs.h"
#include "storage/DocumentFiles.h"
#include "strings/DynStrings.h"
#include "window/HandelseFonster.h"
#include "window/EventTableColumns.h"
#include "window/HandelseToolbar.h"
#include "window/LopTextFonster.h"
#include "window/chpListbox.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollBar>

namespace orlev {

namespace {

using Handler = bool (HandelseFonster::*)();

struct Binding {
    const char* name;
    Handler handler; // nullptr: the command's work is not built yet; its entries stay disabled
};

// The window's commands in binding order. Those without a handler belong to
// parts of the program not built yet: their entries show but stay
// disabled everywhere.
const Binding kBindings[] = {
    {"FileSave", &HandelseFonster::_FileSave_Action},
    {"FileClose", &HandelseFonster::_FileClose_Action},
    {"FileSaveAs", &HandelseFonster::_FileSaveAs_Action},
    {"FileExporteraBild", &HandelseFonster::_FileExporteraBild_Action},
    {"ElementNyHandelse", &HandelseFonster::_ElementNyHandelse_Action},
    {"ElementNyOrsak", &HandelseFonster::_ElementNyOrsak_Action},
    {"ElementNyBarriar", &HandelseFonster::_ElementNyBarriar_Action},
    {"ElementNyAvvikelse", &HandelseFonster::_ElementNyAvvikelse_Action},
    {"Preferences", &HandelseFonster::_Preferences_Action},
    {"ElementRedigeraElement", &HandelseFonster::_ElementRedigeraElement_Action},
    {"FileExporteraTabell", &HandelseFonster::_FileExporteraTabell_Action},
    {"FileExporteraText", &HandelseFonster::_FileExporteraText_Action},
    {"ViewHelSkarm", &HandelseFonster::_ViewHelSkarm_Action},
    {"ViewVSplit", &HandelseFonster::_ViewVSplit_Action},
    {"ViewHSplit", &HandelseFonster::_ViewHSplit_Action},
    {"ElementJusteraPositioner", &HandelseFonster::_ElementJusteraPositioner_Action},
    {"EditCut", &HandelseFonster::_EditCut_Action},
    {"EditPaste", &HandelseFonster::_EditPaste_Action},
    {"FilePageSetup", &HandelseFonster::_FilePageSetup_Action},
    {"FilePrint", &HandelseFonster::_FilePrint_Action},
    {"ViewZoomain", &HandelseFonster::_ViewZoomain_Action},
    {"ViewZoomut", &HandelseFonster::_ViewZoomut_Action},
    {"ElementJusteraStorlek", &HandelseFonster::_ElementJusteraStorlek_Action},
    {"ViewVerkligStorlek", &HandelseFonster::_ViewVerkligStorlek_Action},
    {"ViewVisautskriftsyta", &HandelseFonster::_ViewVisautskriftsyta_Action},
    {"AnalysdelGles", &HandelseFonster::_AnalysdelGles_Action},
    {"AnalysdelIhop", &HandelseFonster::_AnalysdelIhop_Action},
    {"EditKopieraFonsterBild", &HandelseFonster::_EditKopieraFonsterBild_Action},
    {"ElementNyText", &HandelseFonster::_ElementNyText_Action},
    {"FileExportBilddelar", &HandelseFonster::_FileExportBilddelar_Action},
    {"EditRedo", &HandelseFonster::_EditRedo_Action},
    {"EditUndo", &HandelseFonster::_EditUndo_Action},
    {"EditClear", &HandelseFonster::_EditClear_Action},
    {"EditPasteUtseende", &HandelseFonster::_EditPasteUtseende_Action},
    {"EditCopy", &HandelseFonster::_EditCopy_Action},
    {"ViewShowA", &HandelseFonster::_ViewShowA_Action},
    {"ViewShowB", &HandelseFonster::_ViewShowB_Action},
    {"ViewShowO", &HandelseFonster::_ViewShowO_Action},
    {"ViewShowT", &HandelseFonster::_ViewShowT_Action},
};

using SettingTest = bool (DocumentSettings::*)() const;

// The commands whose entries carry a check mark, and the setting it shows.
struct CheckMark {
    const char* name;
    SettingTest setting;
};

const CheckMark kCheckMarks[] = {
    {"ViewShowA", &DocumentSettings::visaAvvikelser},
    {"ViewShowB", &DocumentSettings::visaBarriarer},
    {"ViewShowO", &DocumentSettings::visaOrsaker},
    {"ViewShowT", &DocumentSettings::visaTextrutor},
    {"ViewVisautskriftsyta", &DocumentSettings::visaUtskriftsYta},
};

SettingTest checkMarkOf(const char* name)
{
    for (const CheckMark& mark : kCheckMarks) {
        if (qstrcmp(mark.name, name) == 0)
            return mark.setting;
    }
    return nullptr;
}

// A change of spacing moves boxes; the table shows nothing of it.
ChangeTail spacingTail()
{
    ChangeTail tail;
    tail.refillTable = false;
    return tail;
}

// The folder a save dialog opens in: the document's own, else Documents.
QString proposedPath(const AnalysisDocument& document, const QString& fileName)
{
    const QString folder = document.dokumentfil.isEmpty()
                               ? Platform::instance().documentsFolder()
                               : QFileInfo(document.dokumentfil).absolutePath();
    return folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
}

} // namespace

HMenuBar* windowMenus(const HandelseFonster& window)
{
    return qobject_cast<HMenuBar*>(window.menuWidget());
}

void installWindowCommands(HandelseFonster& window)
{
    auto* menus = new HMenuBar(&window, &window.commands());
    window.setMenuBar(menus);
    auto* toolbar = new HandelseToolbar(window.commands(), &window);
    window.addToolBar(Qt::TopToolBarArea, toolbar);
}

void HandelseFonster::AddMenuHandlers(CommandActions& commands)
{
    for (const Binding& binding : kBindings) {
        Command command;
        command.name = QString::fromLatin1(binding.name);
        if (const Handler handler = binding.handler)
            command.handler = [this, handler] { return (this->*handler)(); };
        if (const SettingTest setting = checkMarkOf(binding.name))
            command.checked = [this, setting] { return (document().DokumentParametrar.*setting)(); };
        // Undo and Redo show whether there is a step to take; the table's
        // entry names what it does next.
        if (command.name == QLatin1String("EditUndo"))
            command.enabled = [this] { return document().canUndo(); };
        else if (command.name == QLatin1String("EditRedo"))
            command.enabled = [this] { return document().canRedo(); };
        else if (command.name == QLatin1String("ViewHelSkarm"))
            command.text = &HandelseFonster::viewHelSkarmText;
        commands.windowCommands().define(std::move(command));
    }
}

bool HandelseFonster::_FileSave_Action()
{
    mFileSave();
    return true;
}

bool HandelseFonster::_FileClose_Action()
{
    close();
    return true;
}

bool HandelseFonster::_FileSaveAs_Action()
{
    const QString path = Platform::instance().chooseSaveFile(
        this, DynStrings::strMenuFileSaveAs(),
        proposedPath(document(), document().title + QStringLiteral(".quoh")),
        FileTypes::TextQuor().dialogFilter());
    if (path.isEmpty())
        return true;
    // The changed mark clears only when the document really was written.
    if (WriteToFile(path))
        markSaved(document());
    return true;
}

bool HandelseFonster::_FileExporteraTabell_Action()
{
    const QString path = Platform::instance().chooseSaveFile(
        this, DynStrings::strMenuFileExportTable(),
        proposedPath(document(), QStringLiteral("t_") + document().title + QStringLiteral(".csv")),
        FileTypes::TextPlain().dialogFilter());
    if (path.isEmpty()) {
        Platform::instance().beep();
        return true;
    }
    ExporteraTabell(path);
    return true;
}

bool HandelseFonster::_FileExporteraText_Action()
{
    LopTextFonster::open(RunningTextReport::SkapaLopText(document()), document().title);
    return true;
}

bool HandelseFonster::_FileExporteraBild_Action()
{
    PictureExport::exportWholePicture(this, document());
    return true;
}

bool HandelseFonster::_FileExportBilddelar_Action()
{
    PictureExport::exportInParts(this, document());
    return true;
}

bool HandelseFonster::_EditKopieraFonsterBild_Action()
{
    PictureExport::copyWindow(document(), huvudbilden()->size(),
                              QPoint(hScroll()->value(), vScroll()->value()));
    return true;
}

bool HandelseFonster::_FilePageSetup_Action()
{
    SetupPrinterSetup();
    return true;
}

bool HandelseFonster::_FilePrint_Action()
{
    PrintSetup::mFilePrint(this, document());
    repaintPicture(); // the print dialog may have chosen other paper: the page grid follows
    return true;
}

bool HandelseFonster::_AnalysdelGles_Action()
{
    moreSpaceBetweenEvents(document());
    session().finishChange(spacingTail());
    return true;
}

bool HandelseFonster::_AnalysdelIhop_Action()
{
    lessSpaceBetweenEvents(document());
    session().finishChange(spacingTail());
    return true;
}

bool HandelseFonster::_ElementRedigeraElement_Action()
{
    if (!document().valtElement())
        Platform::instance().beep();
    else
        RedigeraElement(document().valtElement());
    return true;
}

bool HandelseFonster::_Preferences_Action()
{
    const int columnsBefore = huvudtabellen()->columnCount();
    if (!wiHPrefs::DoPrefs(document(), this))
        return true; // Cancel: the document is as it was
    showSelectionHeadings();
    // Columns the table gained start at the default width.
    for (int column = columnsBefore; column < huvudtabellen()->columnCount(); ++column)
        huvudtabellen()->setColumnWidth(column, EventTableColumns::columnWidth);
    // The field flags go into every element, and every box is sized for
    // the fields it now shows.
    ChangeTail tail;
    tail.fit = ChangeTail::Fit::All;
    session().finishChange(tail);
    repaintPicture();
    return true;
}

bool HandelseFonster::_EditUndo_Action()
{
    UndoPrevState();
    return true;
}

bool HandelseFonster::_EditRedo_Action()
{
    UndoNextState();
    return true;
}

} // namespace orlev

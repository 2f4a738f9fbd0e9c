// The document window's file, output and preferences commands.
#include "window/DocumentCommands.h"

#include "commands/CommandRegistry.h"
#include "core/FileTypes.h"
#include "diagram/PictureExport.h"
#include "diagram/PrintSetup.h"
#include "diagram/RunningTextReport.h"
#include "document/AnalysisDocument.h"
#include "document/TableColumnWidths.h"
#include "editing/DocumentSession.h"
#include "platform/Platform.h"
#include "prefs/wiHPrefs.h"
#include "storage/DocumentFiles.h"
#include "strings/DynStrings.h"
#include "window/EventTable.h"
#include "window/HandelseFonster.h"
#include "window/LopTextFonster.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollBar>

namespace orlev {

namespace {

using Work = void (*)(HandelseFonster&);

// The folder a save dialog opens in: the document's own, else Documents.
QString proposedPath(const AnalysisDocument& document, const QString& fileName)
{
    const QString folder = document.dokumentfil.isEmpty()
                               ? Platform::instance().documentsFolder()
                               : QFileInfo(document.dokumentfil).absolutePath();
    return folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
}

void save(HandelseFonster& window)
{
    window.mFileSave();
}

void closeWindow(HandelseFonster& window)
{
    window.askAndClose();
}

void saveAs(HandelseFonster& window)
{
    AnalysisDocument& document = window.document();
    const QString path = Platform::instance().chooseSaveFile(
        &window, DynStrings::strMenuFileSaveAs(),
        proposedPath(document, document.title + QStringLiteral(".quoh")),
        FileTypes::TextQuor().dialogFilter());
    if (path.isEmpty())
        return;
    // The changed mark clears only when the document really was written.
    if (window.WriteToFile(path))
        markSaved(document);
}

void exportTable(HandelseFonster& window)
{
    const AnalysisDocument& document = window.document();
    const QString path = Platform::instance().chooseSaveFile(
        &window, DynStrings::strMenuFileExportTable(),
        proposedPath(document, QStringLiteral("t_") + document.title + QStringLiteral(".csv")),
        FileTypes::TextPlain().dialogFilter());
    if (path.isEmpty()) {
        Platform::instance().beep();
        return;
    }
    window.ExporteraTabell(path);
}

void textReport(HandelseFonster& window)
{
    LopTextFonster::open(RunningTextReport::SkapaLopText(window.document()), window.document().title);
}

void exportPicture(HandelseFonster& window)
{
    PictureExport::exportWholePicture(&window, window.document());
}

void exportPictureInParts(HandelseFonster& window)
{
    PictureExport::exportInParts(&window, window.document());
}

void copyWindow(HandelseFonster& window)
{
    PictureExport::copyWindow(window.document(), window.huvudbilden()->size(),
                              QPoint(window.hScroll()->value(), window.vScroll()->value()));
}

void pageSetup(HandelseFonster& window)
{
    window.SetupPrinterSetup();
}

void print(HandelseFonster& window)
{
    PrintSetup::mFilePrint(&window, window.document());
    window.repaintPicture(); // the print dialog may have chosen other paper: the page grid follows
}

// After OK the preferences' settings reach the elements, the table and the
// picture, and one undo state is recorded when they changed anything.
void preferences(HandelseFonster& window)
{
    // The field flags go into every element, and every box is sized for
    // the fields it now shows.
    window.session().apply(ChangeKind::Restyled, [&] {
        const AnalysisDocument::Head before = window.document().head();
        // Each column's width goes with it to where it now stands; a column
        // switched on takes the width it had, or the default width.
        const TableColumnWidths::WidthsFollowColumns widths(window.document());
        if (!wiHPrefs::DoPrefs(window.document(), &window))
            return false; // Cancel: the document is as it was
        // OK with nothing changed is no step: no undo state, no changed mark.
        if (window.document().head() == before)
            return false;
        window.eventTable().showSelectionHeadings();
        return true;
    });
}

struct Binding {
    const char* name;
    Work work;
};

const Binding kBindings[] = {
    {"FileSave", &save},
    {"FileClose", &closeWindow},
    {"FileSaveAs", &saveAs},
    {"FileExporteraTabell", &exportTable},
    {"FileExporteraText", &textReport},
    {"FileExporteraBild", &exportPicture},
    {"FileExportBilddelar", &exportPictureInParts},
    {"EditKopieraFonsterBild", &copyWindow},
    {"FilePageSetup", &pageSetup},
    {"FilePrint", &print},
    {"Preferences", &preferences},
};

} // namespace

void defineDocumentCommands(CommandRegistry& commands, HandelseFonster& window)
{
    for (const Binding& binding : kBindings) {
        commands.bind(QString::fromLatin1(binding.name), [&window, work = binding.work] {
            work(window);
            return true;
        });
    }
}

} // namespace orlev

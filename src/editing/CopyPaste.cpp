// "Copy", "Paste" and "Paste Appearance" of elements. The copied element
// belongs to the application, so these work between document windows.
#include "editing/ElementCommands.h"

#include "diagram/DisplaySettings.h"
#include "diagram/PictureExport.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "editing/ElementClipboard.h"
#include "editing/EventPlacement.h"
#include "editors/SetEventPlaceFonster.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/BoxText.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"

namespace orlev {

namespace {

// The text Copy puts on the clipboard: the box text with a line end for
// each separator; of a deviation, the box that is marked.
QString clipboardTextOf(const QUORObjekt& element)
{
    QString text = element.GetRutText();
    if (element.kind() == ElementKind::Deviation) {
        const auto& deviation = static_cast<const Avvikelse&>(element);
        text = deviation.boxText(deviation.markedBox());
    }
    return text.replace(BoxTextSeparator, QStringLiteral("\n"));
}

// A new clone of the copied element as its own kind.
template <typename T>
std::unique_ptr<T> cloneCopied()
{
    return std::unique_ptr<T>(static_cast<T*>(cloneCopiedElement().release()));
}

// The pasted element shows the fields this document's preferences choose,
// not those of the document it was copied in, and is sized for them as it
// comes in: Undo, Redo and a reading of the saved file then show it as the
// paste did.
void fitToDocument(const AnalysisDocument& document, Handelse& event, QUORObjekt& pasted)
{
    SetRitaParaOf(document, event);
    FitHeightsToText(pasted);
}

// A copied event goes where the placement dialog says: First, Last, or
// Before / After the event that carries the selection.
void pasteEvent(const CommandContext& context, Handelse* target)
{
    AnalysisDocument& document = context.document;
    const int follow = document.indexOf(target) + 2; // 1 with nothing selected
    const int place = SetEventPlaceFonster::DoDialog(follow, context.window);
    const int index =
        insertionIndex(place, follow, static_cast<int>(document.Handelserna.size()));
    // The tail's renumbering links it and its layout places it with all it carries.
    auto event = cloneCopied<Handelse>();
    fitToDocument(document, *event, *event);
    document.Handelserna.insert(document.Handelserna.begin() + index, std::move(event));
}

// The message that refuses pasting an element of `kind` with `selected`
// selected, or none when the selection can take it.
QString refusalFor(ElementKind kind, const QUORObjekt* selected, const Handelse* target)
{
    using namespace DynStrings;
    switch (kind) {
    case ElementKind::Event:
        return {};
    case ElementKind::Deviation:
        return target ? QString() : strMessageA();
    case ElementKind::Barrier:
        return target ? QString() : strMessageB();
    case ElementKind::Cause:
        return selected && (selected->kind() == ElementKind::Event
                            || selected->kind() == ElementKind::Cause)
                   ? QString()
                   : strMessageO();
    case ElementKind::TextBox:
        return target ? QString() : strMessageT();
    }
    return {};
}

// Inserts a copied attachment onto `target` (a cause onto `owner`, the
// selected event or cause). The selection has been let go: a pasted
// deviation or barrier replaces, and so frees, the event's old one.
void pasteAttachment(AnalysisDocument& document, ElementKind kind, Handelse& target,
                     QUORObjekt* owner)
{
    const int gridSize = document.DokumentParametrar.gridSize();
    switch (kind) {
    case ElementKind::Event:
        return;
    case ElementKind::Deviation:
        // Replaces any deviation the event had.
        target.SetAvvikelse(cloneCopied<Avvikelse>());
        fitToDocument(document, target, *target.Avvikelsen);
        target.Avvikelsen->PlaceraMig(gridSize);
        return;
    case ElementKind::Barrier:
        target.SetBarriar(cloneCopied<Barriar>());
        fitToDocument(document, target, *target.Barriaren);
        target.Barriaren->PlaceraMig(gridSize);
        return;
    case ElementKind::Cause: {
        auto cause = cloneCopied<Orsak>();
        Orsak* added = cause.get();
        owner->AddOrsak(std::move(cause));
        fitToDocument(document, target, *added);
        added->PlaceraMig(gridSize);
        return;
    }
    case ElementKind::TextBox: {
        const int index = target.AddFritext(cloneCopied<Fritext>());
        Fritext& added = *target.Fritexter[static_cast<size_t>(index)];
        fitToDocument(document, target, added);
        added.PlaceraMig(gridSize);
        return;
    }
    }
}

} // namespace

void KopieraValtElement(const CommandContext& context)
{
    KopieraValtElement(context, DiagramPainter::standard());
}

void KopieraValtElement(const CommandContext& context, const DiagramPainter& painter)
{
    const QUORObjekt* selected = context.document.valtElement();
    if (!selected) {
        PictureExport::copyWholePicture(context.window, context.document, painter);
        return;
    }
    Platform::instance().setClipboardText(clipboardTextOf(*selected));
    setCopiedElement(*selected);
}

void mEditPaste(const CommandContext& context)
{
    AnalysisDocument& document = context.document;
    const QUORObjekt* copied = copiedElement();
    if (!copied) {
        Platform::instance().showMessage(context.window, DynStrings::strMessageNoPaste());
        return;
    }
    QUORObjekt* selected = document.valtElement();
    Handelse* target = document.eventOf(selected);
    const ElementKind kind = copied->kind();
    const QString refusal = refusalFor(kind, selected, target);
    if (!refusal.isEmpty()) {
        Platform::instance().showMessage(context.window, refusal);
        return;
    }
    context.session.apply(ChangeKind::Restructured, [&] {
        if (kind == ElementKind::Event) {
            pasteEvent(context, target);
            context.session.select(nullptr);
        } else {
            // Nothing stays selected after a paste, and the element the paste
            // replaces may be the selection: let it go before it is freed.
            context.session.select(nullptr);
            pasteAttachment(document, kind, *target, selected);
        }
        return true;
    });
}

void pasteAppearance(const CommandContext& context)
{
    const QUORObjekt* copied = copiedElement();
    QUORObjekt* selected = context.document.valtElement();
    if (!copied || !selected) {
        Platform::instance().beep();
        return;
    }
    // Refitted where it stands: the next layout moves it if need be.
    context.session.apply(ChangeKind::PlacedAlone, [&] {
        selected->SetSammaUtseende(*copied);
        return true;
    });
}

} // namespace orlev

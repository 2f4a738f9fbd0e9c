// "New Deviation…", "New Barrier…", "New Cause…" and "New Text Box…": each
// adds an element to the selected event (a cause also to the selected cause)
// through the kind's editor. An event has at most one deviation and one
// barrier: for an event that has one, its own is opened instead. Nothing
// changes until OK: Cancel drops a new element and leaves an existing one
// exactly as it was.
#include "editing/ElementCommands.h"

#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "editors/EditAvvikelseFonster.h"
#include "editors/EditBarriarFonster.h"
#include "editors/EditOrsakFonster.h"
#include "editors/EditTextFonster.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"

namespace orlev {

namespace {

// The number of display flags each kind takes from the document.
constexpr int kDeviationFlags = 7;
constexpr int kOtherKindFlags = 5;

// The selected event, or none when the selection is something else.
Handelse* selectedEvent(const AnalysisDocument& document)
{
    QUORObjekt* selected = document.valtElement();
    return selected && selected->kind() == ElementKind::Event ? static_cast<Handelse*>(selected)
                                                              : nullptr;
}

// A command without the selection it needs beeps and says what to select.
void refuse(const CommandContext& context, const QString& message)
{
    Platform::instance().beep();
    Platform::instance().showMessage(context.window, message);
}

QString newTitle(const QString& kindWord)
{
    return DynStrings::strNy() + QLatin1Char(' ') + kindWord;
}

void copyDisplayFlags(QUORObjekt& element, const QList<bool>& flags, int count)
{
    for (int k = 0; k < count; ++k)
        element.SetRitas(k, flags.value(k));
}

// The steps after OK that every kind ends with: the new numbers, then the
// table, the layout, the scroll values and one undo state.
void renumberAndFinish(const CommandContext& context)
{
    RenumberAndFitHeights(context.document);
    if (context.finishChange)
        context.finishChange();
}

} // namespace

void mNyAvvikelse(const CommandContext& context)
{
    AnalysisDocument& document = context.document;
    Handelse* event = selectedEvent(document);
    if (!event)
        return refuse(context, DynStrings::strMessageA());

    std::unique_ptr<Avvikelse> created;
    Avvikelse* deviation = event->Avvikelsen.get();
    if (!deviation) {
        created = std::make_unique<Avvikelse>(newTitle(DynStrings::strA()), event);
        created->IDNRStr = event->IDNRStr + QStringLiteral("-A");
        deviation = created.get();
    }
    if (!EditAvvikelseFonster::DoDialog(deviation, context.window))
        return;

    copyDisplayFlags(*deviation, document.AKolumnRitas, kDeviationFlags);
    if (created)
        event->SetAvvikelse(std::move(created));
    document.setSelection(deviation);
    deviation->JusteraMinStorlek();
    renumberAndFinish(context);
}

void mNyBarrier(const CommandContext& context)
{
    AnalysisDocument& document = context.document;
    Handelse* event = selectedEvent(document);
    if (!event)
        return refuse(context, DynStrings::strMessageB());

    std::unique_ptr<Barriar> created;
    Barriar* barrier = event->Barriaren.get();
    if (!barrier) {
        created = std::make_unique<Barriar>(newTitle(DynStrings::strB()), event);
        created->IDNRStr = event->IDNRStr + QStringLiteral("-B");
        barrier = created.get();
    }
    if (!EditBarriarFonster::DoDialog(barrier, context.window))
        return;

    copyDisplayFlags(*barrier, document.BKolumnRitas, kOtherKindFlags);
    barrier->PlaceraMig(document.DokumentParametrar.gridSize());
    barrier->textensYtaX = barrier->Xpos;
    if (created)
        event->SetBarriar(std::move(created));
    document.setSelection(barrier);
    barrier->JusteraMinStorlek();
    renumberAndFinish(context);
}

void mNyOrsak(const CommandContext& context)
{
    AnalysisDocument& document = context.document;
    QUORObjekt* owner = document.valtElement();
    if (!owner || (owner->kind() != ElementKind::Event && owner->kind() != ElementKind::Cause))
        return refuse(context, DynStrings::strMessageO());

    auto cause = std::make_unique<Orsak>(newTitle(DynStrings::strO()), owner);
    cause->IDNRStr = owner->IDNRStr + QLatin1Char('.') + QString::number(owner->GetAntalOrsaker() + 1);
    if (!EditOrsakFonster::DoDialog(cause.get(), context.window))
        return;

    copyDisplayFlags(*cause, document.OKolumnRitas, kOtherKindFlags);
    Orsak* added = cause.get();
    owner->AddOrsak(std::move(cause));
    document.setSelection(added);
    added->JusteraMinStorlek();
    renumberAndFinish(context);
}

void mNyText(const CommandContext& context)
{
    AnalysisDocument& document = context.document;
    Handelse* event = selectedEvent(document);
    if (!event)
        return refuse(context, DynStrings::strMessageT());

    auto textBox = std::make_unique<Fritext>(newTitle(DynStrings::strT()), event);
    textBox->IDNRStr = event->IDNRStr + QStringLiteral("-T");
    if (!EditTextFonster::DoDialog(textBox.get(), context.window))
        return;

    Fritext* added = textBox.get();
    event->AddFritext(std::move(textBox));
    copyDisplayFlags(*added, document.TKolumnRitas, kOtherKindFlags);
    document.setSelection(added);
    // A text box stands above its event, so it is placed once its size is known.
    RenumberAndFitHeights(document);
    added->JusteraMinStorlek();
    added->PlaceraMig(Fritext::kPlaceAboveEvent);
    if (context.finishChange)
        context.finishChange();
}

} // namespace orlev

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

} // namespace

void mNyAvvikelse(const CommandContext& context)
{
    AnalysisDocument& document = context.document;
    Handelse* event = selectedEvent(document);
    if (!event)
        return refuse(context, DynStrings::strMessageA());

    context.session.apply(ChangeKind::Added, [&] {
        std::unique_ptr<Avvikelse> created;
        Avvikelse* deviation = event->Avvikelsen.get();
        if (!deviation) {
            created = std::make_unique<Avvikelse>(newTitle(DynStrings::strA()), event);
            created->IDNRStr = event->IDNRStr + QStringLiteral("-A");
            deviation = created.get();
        }
        if (!EditAvvikelseFonster::DoDialog(deviation, context.window))
            return false;

        copyDisplayFlags(*deviation, document.AKolumnRitas, kDeviationFlags);
        if (created)
            event->SetAvvikelse(std::move(created));
        context.session.select(deviation);
        deviation->JusteraMinStorlek();
        RenumberAndFitHeights(document);
        return true;
    });
}

void mNyBarrier(const CommandContext& context)
{
    AnalysisDocument& document = context.document;
    Handelse* event = selectedEvent(document);
    if (!event)
        return refuse(context, DynStrings::strMessageB());

    context.session.apply(ChangeKind::Added, [&] {
        std::unique_ptr<Barriar> created;
        Barriar* barrier = event->Barriaren.get();
        if (!barrier) {
            created = std::make_unique<Barriar>(newTitle(DynStrings::strB()), event);
            created->IDNRStr = event->IDNRStr + QStringLiteral("-B");
            barrier = created.get();
        }
        if (!EditBarriarFonster::DoDialog(barrier, context.window))
            return false;

        copyDisplayFlags(*barrier, document.BKolumnRitas, kOtherKindFlags);
        barrier->PlaceraMig(document.DokumentParametrar.gridSize());
        barrier->textensYtaX = barrier->Xpos;
        if (created)
            event->SetBarriar(std::move(created));
        context.session.select(barrier);
        barrier->JusteraMinStorlek();
        RenumberAndFitHeights(document);
        return true;
    });
}

void mNyOrsak(const CommandContext& context)
{
    AnalysisDocument& document = context.document;
    QUORObjekt* owner = document.valtElement();
    if (!owner || (owner->kind() != ElementKind::Event && owner->kind() != ElementKind::Cause))
        return refuse(context, DynStrings::strMessageO());

    context.session.apply(ChangeKind::Added, [&] {
        auto cause = std::make_unique<Orsak>(newTitle(DynStrings::strO()), owner);
        cause->IDNRStr = owner->IDNRStr + QLatin1Char('.') + QString::number(owner->GetAntalOrsaker() + 1);
        if (!EditOrsakFonster::DoDialog(cause.get(), context.window))
            return false;

        copyDisplayFlags(*cause, document.OKolumnRitas, kOtherKindFlags);
        Orsak* added = cause.get();
        owner->AddOrsak(std::move(cause));
        context.session.select(added);
        added->JusteraMinStorlek();
        RenumberAndFitHeights(document);
        return true;
    });
}

void mNyText(const CommandContext& context)
{
    AnalysisDocument& document = context.document;
    Handelse* event = selectedEvent(document);
    if (!event)
        return refuse(context, DynStrings::strMessageT());

    context.session.apply(ChangeKind::Added, [&] {
        auto textBox = std::make_unique<Fritext>(newTitle(DynStrings::strT()), event);
        textBox->IDNRStr = event->IDNRStr + QStringLiteral("-T");
        if (!EditTextFonster::DoDialog(textBox.get(), context.window))
            return false;

        Fritext* added = textBox.get();
        event->AddFritext(std::move(textBox));
        copyDisplayFlags(*added, document.TKolumnRitas, kOtherKindFlags);
        context.session.select(added);
        // A text box stands above its event, so it is placed once its size is known.
        RenumberAndFitHeights(document);
        added->JusteraMinStorlek();
        added->PlaceraMig(Fritext::kPlaceAboveEvent);
        return true;
    });
}

} // namespace orlev

// "Clear" and "Cut": the warning statement, the removal and the tail.
#include "editing/ElementCommands.h"

#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"

#include <algorithm>

namespace orlev {

namespace {

// Titles longer than this are cut short in the statement.
constexpr int kStatementTitleLength = 90;

// The title as the statement shows it: its first 90 characters and "…"
// when it is longer. Characters, so a letter outside the basic plane is
// never split.
QString titlePart(const QString& title)
{
    const QList<uint> characters = title.toUcs4();
    if (characters.size() <= kStatementTitleLength)
        return title;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                             kStatementTitleLength)
           + QChar(0x2026);
}

// The element as the picture, the table and the editors name it: its
// identifier with the kind letters' short forms ("E3-C1", not "H3-O1").
QString named(const QString& kindWord, const QUORObjekt& element, const QString& gap = QStringLiteral(" "))
{
    return kindWord + gap + element.GetTranslatedIDNR();
}

QString withTitle(const QString& kindWord, const QUORObjekt& element,
                  const QString& gap = QStringLiteral(" "))
{
    return named(kindWord, element, gap) + QStringLiteral(": ") + titlePart(element.namn);
}

QString withLinkedCauses(const Orsak& cause)
{
    return cause.HarOrsaker() ? QLatin1Char(' ') + DynStrings::strDeleteO() : QString();
}

// The event and what goes with it: one text box by name, several as a
// group; the deviation and barrier; one cause by name, several as a group.
QString eventPart(const Handelse& event)
{
    using namespace DynStrings;
    const QString comma = QStringLiteral(", ");
    QString part = named(strH(), event);
    if (event.GetAntalFritexter() == 1)
        part += comma + named(strT(), *event.Fritexter.front());
    else if (event.GetAntalFritexter() > 1)
        part += comma + strDeleteT();
    if (event.HarAvvikelse())
        part += comma + named(strA(), *event.Avvikelsen);
    if (event.HarBarriar())
        part += comma + named(strB(), *event.Barriaren);
    if (event.GetAntalOrsaker() == 1)
        part += comma + named(strO(), *event.Orsaker.front()) + withLinkedCauses(*event.Orsaker.front());
    else if (event.GetAntalOrsaker() > 1)
        part += QLatin1Char(' ') + strDeleteO();
    return part;
}

template <typename T>
std::unique_ptr<T> takeFrom(std::vector<std::unique_ptr<T>>& list, const QUORObjekt* element)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [element](const auto& item) { return item.get() == element; });
    if (it == list.end())
        return nullptr;
    std::unique_ptr<T> taken = std::move(*it);
    list.erase(it);
    return taken;
}

std::unique_ptr<Orsak> takeCause(std::vector<std::unique_ptr<Orsak>>& causes,
                                 const QUORObjekt* element)
{
    if (auto taken = takeFrom(causes, element))
        return taken;
    for (const auto& cause : causes) {
        if (auto taken = takeCause(cause->Orsaker, element))
            return taken;
    }
    return nullptr;
}

std::unique_ptr<QUORObjekt> takeFromEvent(Handelse& event, const QUORObjekt* element)
{
    if (event.Avvikelsen.get() == element)
        return event.TakeAvvikelse();
    if (event.Barriaren.get() == element)
        return event.TakeBarriar();
    if (auto text = takeFrom(event.Fritexter, element))
        return text;
    return takeCause(event.Orsaker, element);
}

} // namespace

QString deleteStatement(const QUORObjekt& element)
{
    using namespace DynStrings;
    QString part;
    switch (element.kind()) {
    case ElementKind::Event:
        part = eventPart(static_cast<const Handelse&>(element));
        break;
    case ElementKind::Deviation:
        part = withTitle(strA(), element);
        break;
    case ElementKind::Barrier:
        part = withTitle(strB(), element);
        break;
    case ElementKind::Cause:
        part = withTitle(strO(), element) + withLinkedCauses(static_cast<const Orsak&>(element));
        break;
    case ElementKind::TextBox:
        // Two blanks after the kind word.
        part = withTitle(strT(), element, QStringLiteral("  "));
        break;
    }
    return strDelete() + part + QLatin1Char('.');
}

std::unique_ptr<QUORObjekt> takeFromDocument(AnalysisDocument& document, const QUORObjekt* element)
{
    if (!element)
        return nullptr;
    if (auto event = takeFrom(document.Handelserna, element))
        return event;
    for (const auto& event : document.Handelserna) {
        if (auto taken = takeFromEvent(*event, element))
            return taken;
    }
    return nullptr;
}

void RaderaValtElement(const CommandContext& context, DeleteQuestion question)
{
    AnalysisDocument& document = context.document;
    const bool warn =
        question == DeleteQuestion::AsSettingSays && document.DokumentParametrar.visaVarningar();
    QUORObjekt* selected = document.valtElement();
    if (!selected) {
        if (warn)
            Platform::instance().showMessage(context.window, DynStrings::strNoDelete());
        return;
    }
    if (warn && !(context.confirmWarning && context.confirmWarning(deleteStatement(*selected))))
        return;
    // Held until the tail has run: the selection still points at it until
    // it is let go.
    std::unique_ptr<QUORObjekt> removed;
    context.session.apply(ChangeKind::Restructured, [&] {
        removed = takeFromDocument(document, selected);
        if (!removed)
            return false;
        context.session.select(nullptr);
        return true;
    });
}

void mEditCut(const CommandContext& context)
{
    KopieraValtElement(context);
    RaderaValtElement(context, DeleteQuestion::Never);
}

} // namespace orlev

#pragma once

// Small builders for element trees used by the tests of several areas.

#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include <QMetaType>

#include <memory>
#include <vector>

// Element kinds as columns of data-driven tests.
Q_DECLARE_METATYPE(orlev::ElementKind)

namespace orlev::test {

// A new element of `kind`, made with `title` and `owner`.
inline std::unique_ptr<QUORObjekt> makeElement(ElementKind kind, const QString& title,
                                               QUORObjekt* owner)
{
    switch (kind) {
    case ElementKind::Event: return std::make_unique<Handelse>(title, owner);
    case ElementKind::Deviation: return std::make_unique<Avvikelse>(title, owner);
    case ElementKind::Barrier: return std::make_unique<Barriar>(title, owner);
    case ElementKind::Cause: return std::make_unique<Orsak>(title, owner);
    case ElementKind::TextBox: break;
    }
    return std::make_unique<Fritext>(title, owner);
}

// Sets an element's box to (x, y, w, h).
inline void setBox(QUORObjekt& element, int x, int y, int w, int h)
{
    element.Xpos = x;
    element.Ypos = y;
    element.w = w;
    element.h = h;
}

// Appends a cause titled `title` under `owner` (event or cause) and returns it.
inline Orsak& addCause(QUORObjekt& owner, const QString& title, int w = 100, int h = 30)
{
    auto cause = std::make_unique<Orsak>(title, &owner);
    cause->w = w;
    cause->h = h;
    Orsak* raw = cause.get();
    owner.AddOrsak(std::move(cause));
    return *raw;
}

inline Avvikelse& addDeviation(Handelse& event)
{
    event.SetAvvikelse(std::make_unique<Avvikelse>(QString(), &event));
    return *event.Avvikelsen;
}

inline Barriar& addBarrier(Handelse& event, const QString& title = QStringLiteral("Barrier"))
{
    event.SetBarriar(std::make_unique<Barriar>(title, &event));
    return *event.Barriaren;
}

inline Fritext& addTextBox(Handelse& event, const QString& text)
{
    const int index = event.AddFritext(std::make_unique<Fritext>(text, &event));
    return *event.Fritexter.at(static_cast<std::size_t>(index));
}

// Links a list of events as the document's renumbering does: numbers
// 1..n, parent = previous, child = next.
inline void renumber(const std::vector<std::unique_ptr<Handelse>>& events)
{
    for (std::size_t i = 0; i < events.size(); ++i) {
        Handelse& e = *events[i];
        e.SetIDNR(static_cast<int>(i) + 1);
        e.parent = i > 0 ? events[i - 1].get() : nullptr;
        e.child = i + 1 < events.size() ? events[i + 1].get() : nullptr;
    }
}

} // namespace orlev::test

#pragma once

// Walking and looking up whole analyses in the tests of the element commands.

#include "document/AnalysisDocument.h"

#include "ModelBuilders.h"
#include "QuestionAnswers.h"
#include "ScriptedPlatform.h"

#include <QStringList>

#include <functional>

namespace orlev::test {

// Calls `visit` for every element of the document in a fixed order: each
// event, its deviation, its barrier, its cause trees (pre-order), its text
// boxes.
inline void forEachElement(const AnalysisDocument& doc, const std::function<void(QUORObjekt&)>& visit)
{
    std::function<void(Orsak&)> cause = [&](Orsak& c) {
        visit(c);
        for (const auto& sub : c.Orsaker)
            cause(*sub);
    };
    for (const auto& event : doc.Handelserna) {
        visit(*event);
        if (event->Avvikelsen)
            visit(*event->Avvikelsen);
        if (event->Barriaren)
            visit(*event->Barriaren);
        for (const auto& c : event->Orsaker)
            cause(*c);
        for (const auto& text : event->Fritexter)
            visit(*text);
    }
}

// Every identifier in that order.
inline QStringList allIdentifiers(const AnalysisDocument& doc)
{
    QStringList ids;
    forEachElement(doc, [&](QUORObjekt& e) { ids << e.IDNRStr; });
    return ids;
}

// The element with that identifier, or nullptr.
inline QUORObjekt* elementById(const AnalysisDocument& doc, const QString& id)
{
    QUORObjekt* found = nullptr;
    forEachElement(doc, [&](QUORObjekt& e) {
        if (!found && e.IDNRStr == id)
            found = &e;
    });
    return found;
}

// Every element with that title.
inline QList<QUORObjekt*> elementsTitled(const AnalysisDocument& doc, const QString& title)
{
    QList<QUORObjekt*> found;
    forEachElement(doc, [&](QUORObjekt& e) {
        if (e.namn == title)
            found << &e;
    });
    return found;
}

// Queues the answer to the next delete question and records it.
inline void answerQuestion(ScriptedPlatform& platform, bool ok, Question* seen = nullptr)
{
    answerQuestionWith(platform, ok ? int(QDialog::Accepted) : int(QDialog::Rejected), seen);
}

} // namespace orlev::test

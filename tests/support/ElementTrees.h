#pragma once

// Walking and looking up whole analyses in the tests of the element commands.

#include "commands/MessageDialog.h"
#include "document/AnalysisDocument.h"

#include "ModelBuilders.h"
#include "ScriptedPlatform.h"

#include <QLabel>
#include <QPushButton>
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

// What the delete question showed, and how the test answered it.
struct Question {
    QString title;
    QString statement;
    QStringList buttons; // captions of the buttons shown, without their mnemonic marks
};

// Queues the answer to the next delete question and records it.
inline void answerQuestion(ScriptedPlatform& platform, bool ok, Question* seen = nullptr)
{
    platform.queueDialog([ok, seen](QDialog& dialog) {
        auto& question = dynamic_cast<dialogFonster&>(dialog);
        if (seen) {
            seen->title = question.windowTitle();
            seen->statement = question.statement()->text();
            for (QPushButton* button : {question.okButton(), question.avbrytButton(), question.nejButton()}) {
                if (!button->isHidden())
                    seen->buttons << QString(button->text()).remove(QLatin1Char('&'));
            }
        }
        return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
}

} // namespace orlev::test

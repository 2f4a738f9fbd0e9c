/*
 * Builds each event in turn through Texts, which returns the numbered form it is given or, with a
 * BenchText, draws a fresh sentence, so the same seed gives the same document. benchCause makes
 * one cause with no parent, and the loop nests the causes into each event's tree before handing
 * the event to the document. The document is renumbered once, after every event is in.
 */
#include "BenchAnalysis.h"

#include "BenchText.h"

#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

namespace orlev {

namespace {

// The texts of the analysis: the repeated form given, or varied sentences.
class Texts {
public:
    // The pointer is not owned and is dereferenced on every call, so it must stay valid while the
    // Texts is used; null makes every method return its argument unchanged.
    explicit Texts(BenchText* varied) : varied_(varied) {}

    // A title: 2 to 6 varied words.
    QString title(const QString& repeated) const { return varied_ ? varied_->sentence(2, 6) : repeated; }
    // A description: 8 to 24 varied words.
    QString description(const QString& repeated) const
    {
        return varied_ ? varied_->sentence(8, 24) : repeated;
    }
    // A table value or an outcome: 1 to 4 varied words.
    QString value(const QString& repeated) const { return varied_ ? varied_->sentence(1, 4) : repeated; }

private:
    BenchText* varied_;
};

// Draws the title before the description, so reordering these calls changes every varied text
// after them.
std::unique_ptr<Orsak> benchCause(const Texts& texts, const QString& title, int n)
{
    auto cause = std::make_unique<Orsak>(texts.title(title), nullptr);
    cause->beskrivning =
        texts.description(QStringLiteral("Why it happened, number %1, in a sentence or two.").arg(n));
    // Odd n gives Human and even n Equipment, so n = 3 is Human and n = 4 Equipment; the i to i +
    // 4 passed for one event alternate.
    cause->faktor = n % 2 ? QStringLiteral("Human") : QStringLiteral("Equipment");
    return cause;
}

} // namespace

void buildBenchAnalysis(AnalysisDocument& doc, int events, BenchText* varied)
{
    const Texts texts(varied);
    // Zero or negative `events` adds nothing, and the empty document is still renumbered.
    for (int i = 0; i < events; ++i) {
        auto event = std::make_unique<Handelse>(texts.title(QStringLiteral("Event %1").arg(i + 1)), nullptr);
        event->beskrivning =
            texts.description(QStringLiteral("What was seen at step %1, with some detail.").arg(i + 1));
        event->DefineKolumner(doc.HKolumnNamn);
        // Only the fourth column on is filled here; the first three names in HKolumnNamn get no
        // value from this loop.
        for (int c = 3; c < doc.HKolumnNamn.size(); ++c)
            event->Kolumner.setValue(doc.HKolumnNamn.at(c),
                                     texts.value(QStringLiteral("Value %1.%2").arg(i).arg(c)));
        // Events sit in one row 180 apart: event 0 at x 60, event 1 at 240, event 2 at 420.
        event->Xpos = 60 + 180 * i;
        event->Ypos = 20;

        // Cause A holds A.1, which holds A.1.1, then A.2; Cause B comes second, so each event has
        // five causes.
        auto first = benchCause(texts, QStringLiteral("Cause A"), i);
        auto sub = benchCause(texts, QStringLiteral("Cause A.1"), i + 1);
        sub->AddOrsak(benchCause(texts, QStringLiteral("Cause A.1.1"), i + 2));
        first->AddOrsak(std::move(sub));
        first->AddOrsak(benchCause(texts, QStringLiteral("Cause A.2"), i + 3));
        event->AddOrsak(std::move(first));
        event->AddOrsak(benchCause(texts, QStringLiteral("Cause B"), i + 4));

        auto barrier = std::make_unique<Barriar>(texts.title(QStringLiteral("Barrier %1").arg(i + 1)), event.get());
        // Barrier types cycle 0, 1, 2 with the event index.
        barrier->typ = i % 3;
        event->SetBarriar(std::move(barrier));
        // The deviation has an empty title; only its two outcomes draw text.
        auto deviation = std::make_unique<Avvikelse>(QString(), event.get());
        deviation->forvantatUtfall = texts.value(QStringLiteral("Expected"));
        deviation->verkligtUtfall = texts.value(QStringLiteral("Real"));
        event->SetAvvikelse(std::move(deviation));
        event->AddFritext(std::make_unique<Fritext>(texts.description(QStringLiteral("Note %1").arg(i + 1)), event.get()));
        doc.AddHandelse(std::move(event), -1);
    }
    // Renumbering once here, rather than per event, numbers the whole document after its final
    // shape is set.
    doc.RenumberAll();
}

} // namespace orlev

#include "BenchAnalysis.h"

#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

namespace orlev {

namespace {

std::unique_ptr<Orsak> benchCause(const QString& title, int n)
{
    auto cause = std::make_unique<Orsak>(title, nullptr);
    cause->beskrivning = QStringLiteral("Why it happened, number %1, in a sentence or two.").arg(n);
    cause->faktor = n % 2 ? QStringLiteral("Human") : QStringLiteral("Equipment");
    return cause;
}

} // namespace

void buildBenchAnalysis(AnalysisDocument& doc, int events)
{
    for (int i = 0; i < events; ++i) {
        auto event = std::make_unique<Handelse>(QStringLiteral("Event %1").arg(i + 1), nullptr);
        event->beskrivning = QStringLiteral("What was seen at step %1, with some detail.").arg(i + 1);
        event->DefineKolumner(doc.HKolumnNamn);
        for (int c = 3; c < doc.HKolumnNamn.size(); ++c)
            event->Kolumner.setValue(doc.HKolumnNamn.at(c), QStringLiteral("Value %1.%2").arg(i).arg(c));
        event->Xpos = 60 + 180 * i;
        event->Ypos = 20;

        auto first = benchCause(QStringLiteral("Cause A"), i);
        auto sub = benchCause(QStringLiteral("Cause A.1"), i + 1);
        sub->AddOrsak(benchCause(QStringLiteral("Cause A.1.1"), i + 2));
        first->AddOrsak(std::move(sub));
        first->AddOrsak(benchCause(QStringLiteral("Cause A.2"), i + 3));
        event->AddOrsak(std::move(first));
        event->AddOrsak(benchCause(QStringLiteral("Cause B"), i + 4));

        auto barrier = std::make_unique<Barriar>(QStringLiteral("Barrier %1").arg(i + 1), event.get());
        barrier->typ = i % 3;
        event->SetBarriar(std::move(barrier));
        auto deviation = std::make_unique<Avvikelse>(QString(), event.get());
        deviation->forvantatUtfall = QStringLiteral("Expected");
        deviation->verkligtUtfall = QStringLiteral("Real");
        event->SetAvvikelse(std::move(deviation));
        event->AddFritext(std::make_unique<Fritext>(QStringLiteral("Note %1").arg(i + 1), event.get()));
        doc.AddHandelse(std::move(event), -1);
    }
    doc.RenumberAll();
}

} // namespace orlev

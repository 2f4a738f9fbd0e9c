/*
 * Builds the sample analysis that tests share, and small document steps used around it. The steps
 * are a fresh window document with one undo state, an added event, an added event recorded for
 * undo, and the autosave file's bytes once pending writes are done. Elements get their look and
 * position from a seed, so those given one differ from each other.
 */
#include "SampleAnalysis.h"

#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "storage/Autosave.h"
#include "storage/UndoHistory.h"
#include "TestSupport.h"

namespace orlev::test {

namespace {

// Every field comes from the seed. Seed 2 gives position (20, 41), size 102 by 42, font size 11
// and "DejaVu Sans", with fixed width and automatic height on and automatic placement off. The
// modulo choices make both values of each flag appear across the seeds used.
void giveAppearance(QUORObjekt& e, int seed)
{
    e.beskrivning = QStringLiteral("Description %1\nsecond line & <more>").arg(seed);
    e.Xpos = 10 * seed;
    e.Ypos = 20 * seed + 1;
    e.w = 100 + seed;
    e.h = 40 + seed;
    e.typ = seed % 3;
    e.lineSize = seed % 4;
    e.fontSize = 9 + seed % 5;
    e.rutFont = seed % 2 ? QStringLiteral("Carlito") : QStringLiteral("DejaVu Sans");
    e.backColor = 0x00F0E0D0u + static_cast<quint32>(seed);
    e.frameColor = 0x00102030u + static_cast<quint32>(seed);
    e.textColor = 0x01000000u + static_cast<quint32>(seed);
    e.minMaxVidd = 150 + seed;
    e.fastVidd = seed % 2 == 0;
    e.autoHojd = seed % 3 != 0;
    e.automatiskPlacering = seed % 2 == 1;
}

// A cause without a parent, to be handed to AddOrsak, with the factor "Factor <seed>".
std::unique_ptr<Orsak> cause(const QString& title, int seed)
{
    auto c = std::make_unique<Orsak>(title, nullptr);
    giveAppearance(*c, seed);
    c->faktor = QStringLiteral("Factor %1").arg(seed);
    return c;
}

} // namespace

void buildSampleAnalysis(AnalysisDocument& doc)
{
    auto h1 = std::make_unique<Handelse>(QStringLiteral("Pump stopped & <alarm>"), nullptr);
    giveAppearance(*h1, 1);
    h1->namn = QStringLiteral("Pump stopped\nsecond line & <alarm> åäö");
    // The columns are defined from the document's names before values are set, and indices 3 and 5
    // need at least six names.
    h1->DefineKolumner(doc.HKolumnNamn);
    h1->Kolumner.setValue(doc.HKolumnNamn.at(3), QStringLiteral("It stopped"));
    h1->Kolumner.setValue(doc.HKolumnNamn.at(5), QStringLiteral("At 03:12"));
    h1->rad = 0;

    auto c1 = cause(QStringLiteral("Cause one"), 2);
    auto c11 = cause(QStringLiteral("Sub one"), 3);
    auto c12 = cause(QStringLiteral("Sub two"), 4);
    // The deepest cause is added to c12 before c12 is moved into c1, since the moved-from pointer
    // cannot be used after the move.
    c12->AddOrsak(cause(QStringLiteral("Sub sub"), 5));
    c1->AddOrsak(std::move(c11));
    c1->AddOrsak(std::move(c12));
    h1->AddOrsak(std::move(c1));
    h1->AddOrsak(cause(QString(), 6)); // a cause with an empty title and factor
    // cause() always sets a factor, so the cause with no factor is made by clearing it afterwards.
    h1->Orsaker.back()->faktor.clear();

    // Children take h1.get() as their parent while h1 still owns the event, which is why the event
    // goes to the document only after them.
    auto b1 = std::make_unique<Barriar>(QStringLiteral("Barrier"), h1.get());
    giveAppearance(*b1, 7);
    b1->textensYtaX = 11;
    b1->textensYtaY = 12;
    b1->textensYtaW = 13;
    b1->textensYtaH = 14;
    h1->SetBarriar(std::move(b1));

    auto a1 = std::make_unique<Avvikelse>(QString(), h1.get());
    giveAppearance(*a1, 8);
    a1->namn = QStringLiteral("Real title");
    a1->namn2 = QStringLiteral("Expected title");
    a1->beskrivning2 = QStringLiteral("Expected\r\ndescription");
    a1->forvantatUtfall = QStringLiteral("Runs");
    a1->verkligtUtfall = QStringLiteral("Stops");
    a1->Xpos2 = 301;
    a1->Ypos2 = 302;
    a1->w2 = 303;
    a1->h2 = 304;
    a1->boxAppearance(2).fontSize = 15;
    a1->boxAppearance(2).lineSize = 3;
    a1->boxAppearance(2).rutFont = QStringLiteral("Carlito");
    a1->boxAppearance(2).backColor = 0x00AABBCC;
    a1->boxAppearance(2).frameColor = 0x00112233;
    a1->boxAppearance(2).textColor = 0x01445566;
    h1->SetAvvikelse(std::move(a1));

    // Seeds 9 and 10 keep the two text boxes apart, and each description repeats its title with
    // the tab.
    for (int i = 0; i < 2; ++i) {
        auto t = std::make_unique<Fritext>(QStringLiteral("Note %1\twith tab").arg(i + 1), h1.get());
        giveAppearance(*t, 9 + i);
        t->beskrivning = QStringLiteral("Note %1\twith tab").arg(i + 1);
        h1->AddFritext(std::move(t));
    }
    doc.AddHandelse(std::move(h1), -1);

    auto h2 = std::make_unique<Handelse>(QStringLiteral("Operator called"), nullptr);
    giveAppearance(*h2, 11);
    h2->DefineKolumner(doc.HKolumnNamn);
    h2->rad = 1;
    // H2's barrier and deviation keep their default look, and H3 below has nothing but its
    // columns.
    h2->SetBarriar(std::make_unique<Barriar>(QStringLiteral("Check"), h2.get()));
    h2->SetAvvikelse(std::make_unique<Avvikelse>(QString(), h2.get()));
    doc.AddHandelse(std::move(h2), -1);

    auto h3 = std::make_unique<Handelse>(QStringLiteral("Restart"), nullptr);
    h3->DefineKolumner(doc.HKolumnNamn);
    doc.AddHandelse(std::move(h3), -1);

    // Numbers are assigned once, after all three events are in.
    doc.RenumberAll();
}

std::unique_ptr<AnalysisDocument> newWindowDocument()
{
    auto doc = std::make_unique<AnalysisDocument>();
    RestartUndoHistory(*doc);
    return doc;
}

void addAnEvent(AnalysisDocument& doc)
{
    // The name counts the events already present: a document with three events gets "E4".
    doc.AddHandelse(std::make_unique<Handelse>(
                        QStringLiteral("E%1").arg(doc.Handelserna.size() + 1), nullptr),
                    -1);
    doc.RenumberAll();
}

void recordAChange(AnalysisDocument& doc)
{
    addAnEvent(doc);
    // The undo state is saved after the change, so it holds the new event.
    UndoSaveState(doc);
}

QByteArray autosavedBytes(AnalysisDocument& doc)
{
    // Waits for the background writer first, so the file read holds every write handed over before
    // this call.
    Autosave::finishWrites(doc);
    return fileBytes(doc.autosparfil);
}

} // namespace orlev::test

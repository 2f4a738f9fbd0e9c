/*
 * Turns an analysis into one plain text plus a list of bold stretches. build sends each event
 * through writeEvent, which appends lines with SetThisBoldText and SetThisPlainText and walks the
 * cause tree through Orsak::SetLopText. FormatText then turns the recorded start positions and
 * lengths into bold runs and sets font and size over all. startPos and langd grow together, one
 * entry per bold line. sourceOf copies headings and flags but keeps only a pointer to the
 * document's events, so the document must outlive the source.
 */
#include "diagram/RunningTextReport.h"

#include "core/BarrierTypes.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "strings/DynStrings.h"

namespace orlev {

namespace {

const QString kEol = QStringLiteral("\n");

// The first standard event column and the first column the user added.
constexpr int kFirstStandardColumn = 3;
// Standard event columns are 3 to 7; the user's start here.
constexpr int kFirstUserColumn = 8;
constexpr int kExpectedOutcomeHeading = 3;
constexpr int kRealOutcomeHeading = 6;

QString lineIfAny(const QString& s)
{
    return s.isEmpty() ? QString() : s + kEol;
}

// The description and factor of a cause, each on a line of its own.
QString causeDetails(const Orsak& cause)
{
    return lineIfAny(cause.beskrivning) + lineIfAny(cause.faktor);
}

// With eventColumnCount 10 this gives 3..9 when extraKolumnerSist is set, else 8, 9, 3, 4, 5, 6,
// 7; a count of 3 or less gives none.
QList<int> columnOrder(const ReportSource& source)
{
    const int last = source.eventColumnCount - 1;
    QList<int> order;
    if (source.extraKolumnerSist) {
        for (int j = kFirstStandardColumn; j <= last; ++j)
            order.append(j);
    } else {
        for (int j = kFirstUserColumn; j <= last; ++j)
            order.append(j);
        // The j <= last test covers documents with fewer columns: a count of 6 gives 3, 4, 5.
        for (int j = kFirstStandardColumn; j < kFirstUserColumn && j <= last; ++j)
            order.append(j);
    }
    return order;
}

void writeEvent(RunningTextReport& w, const Handelse& e, const ReportSource& source)
{
    w.SetThisBoldText(RunningTextReport::label(e));
    if (!e.beskrivning.isEmpty())
        w.SetThisPlainText(e.beskrivning);

    // Every column with a value, whether or not it is shown in the table.
    for (int j : columnOrder(source)) {
        // A heading index past the list gives an empty heading; any column whose value is empty is
        // skipped.
        const QString heading = source.HKolumnNamn.value(j);
        const QString value = e.Kolumner.value(heading);
        if (value.isEmpty())
            continue;
        w.SetThisBoldText(heading);
        w.SetThisPlainText(value);
    }
    // A blank line separates the column values from the barrier, deviation and causes.
    w.SetThisPlainText(QString());

    if (e.HarBarriar()) {
        const Barriar& b = *e.Barriaren;
        w.SetThisBoldText(RunningTextReport::label(b));
        // An empty description adds no line, but the barrier type line is always written.
        w.SetThisPlainText(lineIfAny(b.beskrivning) + BarrierTypeToText(b.typ) + kEol);
    }
    if (e.HarAvvikelse()) {
        const Avvikelse& d = *e.Avvikelsen;
        w.SetThisBoldText(RunningTextReport::label(d));
        QString details = lineIfAny(d.beskrivning);
        // Each outcome line is prefixed with its deviation heading (3 expected, 6 real) and
        // written only when the outcome is non-empty.
        if (!d.forvantatUtfall.isEmpty())
            details += source.AKolumnNamn.value(kExpectedOutcomeHeading) + QStringLiteral(": ")
                       + d.forvantatUtfall + kEol;
        if (!d.verkligtUtfall.isEmpty())
            details += source.AKolumnNamn.value(kRealOutcomeHeading) + QStringLiteral(": ")
                       + d.verkligtUtfall + kEol;
        w.SetThisPlainText(details);
    }
    if (e.HarOrsaker()) {
        for (const auto& c : e.Orsaker) {
            w.SetThisBoldText(RunningTextReport::label(*c));
            w.SetThisPlainText(causeDetails(*c));
            // Sub-causes follow their cause depth first, so the tree reads in the order it
            // branches.
            c->SetLopText(w);
        }
    }
    // Each event's block ends with a "---" line and a blank line.
    w.SetThisPlainText(QStringLiteral("---"));
    w.SetThisPlainText(QString());
}

} // namespace

// The blocks of this cause's sub-causes and, depth first, of theirs; the
// caller has written the cause's own block.
void Orsak::SetLopText(RunningTextReport& w) const
{
    if (!HarOrsaker())
        return;
    for (const auto& s : Orsaker) {
        w.SetThisBoldText(RunningTextReport::label(*s));
        w.SetThisPlainText(causeDetails(*s));
        s->SetLopText(w);
    }
}

QString RunningTextReport::label(const QUORObjekt& element)
{
    QString letter;
    QString word;
    switch (element.kind()) {
    case ElementKind::Event:
        letter = QStringLiteral("H");
        word = DynStrings::strH();
        break;
    case ElementKind::Barrier:
        letter = QStringLiteral("B");
        word = DynStrings::strB();
        break;
    case ElementKind::Deviation:
        letter = QStringLiteral("A");
        word = DynStrings::strA();
        break;
    case ElementKind::Cause:
        letter = QStringLiteral("O");
        word = DynStrings::strO();
        break;
    case ElementKind::TextBox:
        break;
    }
    QString id = element.IDNRStr;
    // A text box has no letter, so its identifier stays as it is; for an event "H12" becomes
    // strH() followed by "12".
    const int at = letter.isEmpty() ? -1 : id.indexOf(letter);
    if (at >= 0)
        id.replace(at, 1, word);
    return id + QStringLiteral(": ") + element.namn;
}

void RunningTextReport::SetThisBoldText(const QString& s)
{
    // The position is taken before appending, so it points at the bold line's first character; the
    // length leaves out the line end.
    startPos.append(text_.text.size());
    langd.append(s.size());
    SetThisPlainText(s);
}

void RunningTextReport::SetThisPlainText(const QString& s)
{
    text_.text += s + kEol;
}

void RunningTextReport::FormatText()
{
    text_.boldRuns.clear();
    // SetThisBoldText appends to both lists at once, so they have the same size.
    for (int i = 0; i < startPos.size(); ++i)
        text_.boldRuns.append({startPos.at(i), langd.at(i)});
    text_.fontFamily = QString::fromLatin1(kFontFamily);
    text_.pointSize = kPointSize;
}

StyledText RunningTextReport::build(const ReportSource& source)
{
    RunningTextReport report;
    // Without events the report is empty text, still given its font and size.
    if (source.events) {
        for (const auto& e : *source.events)
            writeEvent(report, *e, source);
    }
    report.FormatText();
    return report.text_;
}

ReportSource RunningTextReport::sourceOf(const AnalysisDocument& document)
{
    ReportSource source;
    source.events = &document.Handelserna;
    source.HKolumnNamn = document.HKolumnNamn;
    // The count comes from HKolumnAktiv, not from the headings, so columns past the heading list
    // read as empty.
    source.eventColumnCount = static_cast<int>(document.HKolumnAktiv.size());
    source.AKolumnNamn = document.AKolumnNamn;
    source.extraKolumnerSist = document.DokumentParametrar.extraKolumnerSist();
    return source;
}

StyledText RunningTextReport::SkapaLopText(const AnalysisDocument& document)
{
    return build(sourceOf(document));
}

} // namespace orlev

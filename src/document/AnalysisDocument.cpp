/*
 * Implements the document's membership search, selection, renumbering and column defaults.
 * Selection and containment both rest on one walk of each event: the event itself, its deviation
 * and barrier, its text boxes, then each cause tree at any depth. setSelection accepts only an
 * element that walk finds, and it keeps the markeratElement flag set on the selected element
 * alone. State changes go out through notifyStateChanged to an optional hook. head() and setHead
 * copy the settings and every column list as one unit.
 */
#include "document/AnalysisDocument.h"

#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "strings/DynStrings.h"

#include <QLockFile>

namespace orlev {

namespace {

// Depth-first: a cause matches when it is the element itself or when any cause below it matches,
// at any depth.
bool treeContains(const Orsak& cause, const QUORObjekt* element)
{
    if (&cause == element)
        return true;
    for (const auto& sub : cause.Orsaker) {
        if (treeContains(*sub, element))
            return true;
    }
    return false;
}

// The event's own parts are checked first (the event, its deviation, its barrier, its text boxes),
// then each cause tree, whose nested causes are reached only through treeContains.
bool eventContains(const Handelse& event, const QUORObjekt* element)
{
    if (&event == element || event.Avvikelsen.get() == element
        || event.Barriaren.get() == element)
        return true;
    for (const auto& text : event.Fritexter) {
        if (text.get() == element)
            return true;
    }
    for (const auto& cause : event.Orsaker) {
        if (treeContains(*cause, element))
            return true;
    }
    return false;
}

} // namespace

AnalysisDocument::AnalysisDocument()
    : title(DynStrings::strUntitled())
{
    // The column headings are filled here, so a new document gets them in the language current at
    // construction.
    setDefaultColumns();
}

AnalysisDocument::~AnalysisDocument()
{
    // Drops the selection pointer before the events that own the selected element are destroyed.
    valtElement_ = nullptr;
    Handelserna.clear();
}

void AnalysisDocument::setDefaultColumns()
{
    using namespace DynStrings;
    HKolumnNamn = {strIDNR(), strTitel(), strKommentar(), strWhat(),
                   strWho(),  strWhen(),  strWhere(),     strRef()};
    HKolumnAktiv = QList<bool>(kStandardEventColumns, true);
    HKolumnRitas = QList<bool>(kStandardEventColumns, true);
    AKolumnNamn = {strIDNR(),  strTitelF(),     strKommentarF(), strFUtfall(),
                   strTitelV(), strKommentarV(), strVUtfall()};
    BKolumnNamn = {strIDNR(), strTitel(), strKommentar(), strTyp(), QStringLiteral(" ")};
    OKolumnNamn = {strIDNR(), strTitel(), strKommentar(), strFaktor(), QStringLiteral(" ")};
    AKolumnRitas = {false, true, true, true, true, true, true};
    BKolumnRitas = {false, true, true, false, false};
    OKolumnRitas = {false, true, true, true, false};
    TKolumnRitas = {false, false, true, false, false};
}

AnalysisDocument::Head AnalysisDocument::head() const
{
    return {DokumentParametrar, HKolumnNamn, HKolumnAktiv, HKolumnRitas,
            AKolumnRitas, BKolumnRitas, OKolumnRitas, TKolumnRitas};
}

bool AnalysisDocument::Head::operator==(const Head& other) const
{
    return settings == other.settings && eventColumnNames == other.eventColumnNames
           && eventColumnsShown == other.eventColumnsShown
           && eventColumnsDrawn == other.eventColumnsDrawn
           && deviationFieldsDrawn == other.deviationFieldsDrawn
           && barrierFieldsDrawn == other.barrierFieldsDrawn
           && causeFieldsDrawn == other.causeFieldsDrawn
           && textBoxFieldsDrawn == other.textBoxFieldsDrawn;
}

void AnalysisDocument::setHead(const Head& head)
{
    DokumentParametrar = head.settings;
    HKolumnNamn = head.eventColumnNames;
    HKolumnAktiv = head.eventColumnsShown;
    HKolumnRitas = head.eventColumnsDrawn;
    AKolumnRitas = head.deviationFieldsDrawn;
    BKolumnRitas = head.barrierFieldsDrawn;
    OKolumnRitas = head.causeFieldsDrawn;
    TKolumnRitas = head.textBoxFieldsDrawn;
}

void AnalysisDocument::setSelection(QUORObjekt* element)
{
    // An element that no event contains is treated as none, so valtElement_ cannot point outside
    // the document.
    if (element && !contains(element))
        element = nullptr;
    // Selecting the same element again, or none twice, changes no flags and sends no notification.
    if (valtElement_ == element)
        return;
    // The old mark is cleared before the new one is set, so at most one element carries
    // markeratElement.
    if (valtElement_)
        valtElement_->markeratElement = false;
    valtElement_ = element;
    if (valtElement_)
        valtElement_->markeratElement = true;
    notifyStateChanged();
}

bool AnalysisDocument::contains(const QUORObjekt* element) const
{
    // eventOf walks every event and every cause tree, so the cost grows with the document's size.
    return eventOf(element) != nullptr;
}

Handelse* AnalysisDocument::eventOf(const QUORObjekt* element) const
{
    if (!element)
        return nullptr;
    for (const auto& event : Handelserna) {
        if (eventContains(*event, element))
            return event.get();
    }
    return nullptr;
}

int AnalysisDocument::indexOf(const Handelse* event) const
{
    for (size_t i = 0; i < Handelserna.size(); ++i) {
        if (Handelserna[i].get() == event)
            return static_cast<int>(i);
    }
    return -1;
}

void AnalysisDocument::clearEvents()
{
    // Notification is sent only when there was a selection to drop.
    if (valtElement_) {
        valtElement_ = nullptr;
        notifyStateChanged();
    }
    Handelserna.clear();
}

void AnalysisDocument::setChanged(bool changed)
{
    // Marking the document unchanged makes the history's current state the clean one, even when
    // the mark was already clear.
    if (!changed)
        history.markClean();
    if (changed_ == changed)
        return;
    changed_ = changed;
    notifyStateChanged();
}

QString AnalysisDocument::undoState(int index) const
{
    // An index outside the history gives an empty text.
    if (index < 0 || index >= undoStateCount())
        return {};
    return QString::fromUtf8(history.state(index).text());
}

int AnalysisDocument::AddHandelse(std::unique_ptr<Handelse> h, int index)
{
    const int size = static_cast<int>(Handelserna.size());
    // A null event, or an index below -1 or above the size, inserts nothing. An index equal to the
    // size is accepted and appends.
    if (!h || index < -1 || index > size)
        return -1;
    if (index == -1)
        Handelserna.push_back(std::move(h));
    else
        Handelserna.insert(Handelserna.begin() + index, std::move(h));
    // The result is the last index, not the place of the insertion: inserting at 0 into 3 events
    // returns 3.
    return static_cast<int>(Handelserna.size()) - 1;
}

void AnalysisDocument::RenumberAll(const IdentifierChanges& changes)
{
    if (Handelserna.empty())
        return;
    // The first event is number 1 with no parent. Each later event i gets number i+1 and is linked
    // both ways with event i-1, and the last event's child is cleared. For three events this gives
    // numbers 1, 2, 3 and the chain 1-2-3.
    Handelserna.front()->SetIDNR(1, changes);
    Handelserna.front()->parent = nullptr;
    for (size_t i = 1; i < Handelserna.size(); ++i) {
        Handelserna[i]->SetIDNR(static_cast<int>(i) + 1, changes);
        Handelserna[i]->parent = Handelserna[i - 1].get();
        Handelserna[i - 1]->child = Handelserna[i].get();
    }
    Handelserna.back()->child = nullptr;
}

QString AnalysisDocument::RemoveSuffix(const QString& s)
{
    // For example, "report.v2.orl" gives "report" and ".x" gives an empty text.
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    return dot < 0 ? s : s.left(dot);
}

QString AnalysisDocument::TranslateIDNR(const QString& letter)
{
    using namespace DynStrings;
    if (letter == QLatin1String("H"))
        return strHkort();
    if (letter == QLatin1String("A"))
        return strAkort();
    if (letter == QLatin1String("B"))
        return strBkort();
    if (letter == QLatin1String("O"))
        return strOkort();
    if (letter == QLatin1String("T"))
        return strTkort();
    if (letter == QLatin1String("U"))
        return strUkort();
    return letter;
}

void AnalysisDocument::notifyStateChanged() const
{
    // The hook may be unset, in which case nothing is told.
    if (hooks.stateChanged)
        hooks.stateChanged();
}

} // namespace orlev

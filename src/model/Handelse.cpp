/*
 * Implements the event: it owns its causes, text boxes, deviation and barrier, holds its extra
 * column values and decides which of them enter the box text, numbers the identifiers of itself
 * and everything it carries, and makes deep copies. Attachments arrive as unique_ptr with this
 * event given as their owner, and they leave through the Take methods. SetIDNR builds each
 * attachment's identifier from the event's new one, following list order.
 */
#include "model/Handelse.h"

#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/BoxText.h"
#include "model/Fritext.h"
#include "model/IdentifierBuilder.h"
#include "model/Orsak.h"
#include "model/OwnedList.h"

#include <QSet>

namespace orlev {

namespace {

constexpr int kEventFlagCount = 8;
// The built-in columns identifier, title and description have no entry in
// Kolumner. Extra column i shows the value under its name; an event that was
// never given the document's names pairs it with entry i - 3.
constexpr int kFirstExtraColumn = 3;
// Columns 3 to 6 are followed by an empty line in the box text.
constexpr int kLastSpacedColumn = 6;

} // namespace

Handelse::Handelse(const QString& title, QUORObjekt* owner)
    : QUORObjekt(title, owner)
{
    minMaxVidd = kEventWidth;
    rad = 0;
    // Pads the display flags to eight entries; the three built-in columns start shown and every
    // extra column starts hidden.
    while (dennaKolumnRitas.size() < kEventFlagCount)
        dennaKolumnRitas.append(false);
    dennaKolumnRitas[0] = true;
    dennaKolumnRitas[1] = true;
    dennaKolumnRitas[2] = true;
}

Handelse::~Handelse() = default;

// ---- Attachments ---------------------------------------------------------------

int Handelse::AddOrsak(std::unique_ptr<Orsak> orsak)
{
    return appendOwned(Orsaker, std::move(orsak), this);
}

int Handelse::AddFritext(std::unique_ptr<Fritext> fritext)
{
    return appendOwned(Fritexter, std::move(fritext), this);
}

void Handelse::SetAvvikelse(std::unique_ptr<Avvikelse> avvikelse)
{
    // Replacing destroys any deviation held before; passing null simply removes it.
    if (avvikelse)
        avvikelse->parent = this;
    Avvikelsen = std::move(avvikelse);
}

void Handelse::SetBarriar(std::unique_ptr<Barriar> barriar)
{
    if (barriar)
        barriar->parent = this;
    Barriaren = std::move(barriar);
}

std::unique_ptr<Avvikelse> Handelse::TakeAvvikelse()
{
    // Moving out leaves Avvikelsen null, so HarAvvikelse turns false; the returned deviation no
    // longer names this event as its parent.
    std::unique_ptr<Avvikelse> taken = std::move(Avvikelsen);
    if (taken)
        taken->parent = nullptr;
    return taken;
}

std::unique_ptr<Barriar> Handelse::TakeBarriar()
{
    std::unique_ptr<Barriar> taken = std::move(Barriaren);
    if (taken)
        taken->parent = nullptr;
    return taken;
}

std::unique_ptr<Orsak> Handelse::TakeOrsak(const Orsak* orsak)
{
    return takeOwned(Orsaker, orsak);
}

std::unique_ptr<Fritext> Handelse::TakeFritext(const Fritext* fritext)
{
    return takeOwned(Fritexter, fritext);
}

int Handelse::GetAntalOrsaker() const
{
    return static_cast<int>(Orsaker.size());
}

int Handelse::GetAntalFritexter() const
{
    return static_cast<int>(Fritexter.size());
}

Orsak* Handelse::GetThisOrsak(const QString& id) const
{
    // Each top-level cause's tree is searched in order, so when an id is duplicated the earliest
    // tree wins.
    for (const auto& orsak : Orsaker) {
        if (Orsak* found = orsak->GetThisOrsak(id))
            return found;
    }
    return nullptr;
}

void Handelse::DefineKolumner(const QStringList& names)
{
    // Entries 0 to 2 are the built-in columns and get no value; an existing key keeps its place,
    // but its value is reset to empty.
    for (int i = kFirstExtraColumn; i < names.size(); ++i)
        Kolumner.setValue(names.at(i), QString());
}

QStringList Handelse::columnNames() const
{
    // Example: kolumnNamn [Id, Title, Desc, Place, Time] with Kolumner keys [Time, Cost] gives
    // [Place, Time, Cost]; the set keeps each key listed only once.
    QStringList names = kolumnNamn.mid(kFirstExtraColumn);
    QSet<QString> listed(names.begin(), names.end());
    for (const QString& key : Kolumner.keys()) {
        if (!listed.contains(key)) {
            listed.insert(key);
            names.append(key);
        }
    }
    return names;
}

// ---- Identifiers and box text ----------------------------------------------------

void Handelse::SetIDNR(int n, const IdentifierChanges& changes)
{
    (IdentifierBuilder() << u"H" << n).assignTo(*this, changes);
    // The event's own identifier is assigned first because the attachments' identifiers are built
    // from IDNRStr. Example: n = 4 gives H4, then H4-A, H4-B, H4-O1 and so on for causes, and
    // H4-T1 and so on for text boxes.
    if (Avvikelsen)
        (IdentifierBuilder() << IDNRStr << u"-A").assignTo(*Avvikelsen, changes);
    if (Barriaren)
        (IdentifierBuilder() << IDNRStr << u"-B").assignTo(*Barriaren, changes);
    for (std::size_t i = 0; i < Orsaker.size(); ++i)
        Orsaker[i]->SetIDNR(-1, (IdentifierBuilder() << IDNRStr << u"-O" << static_cast<long long>(i + 1)).view(),
                            changes);
    for (std::size_t i = 0; i < Fritexter.size(); ++i)
        (IdentifierBuilder() << IDNRStr << u"-T" << static_cast<long long>(i + 1)).assignTo(*Fritexter[i], changes);
}

QString Handelse::GetRutText() const
{
    QString text = QUORObjekt::GetRutText();
    // Only flags from kFirstExtraColumn on add text, and flag i pairs with value position i - 3.
    // Example: if flag 4 is shown and kolumnNamn[4] is "Place", entry 1 is used when its key is
    // Place; otherwise the value is looked up by name.
    for (int i = kFirstExtraColumn; i < dennaKolumnRitas.size(); ++i) {
        if (!dennaKolumnRitas.at(i))
            continue;
        // An event's values usually stand in the order of the names they
        // were defined from; a key is held once, so the value found there
        // is the one a search by name finds.
        const int position = i - kFirstExtraColumn;
        QString value;
        // Without the document's names, values are paired by position alone.
        if (kolumnNamn.isEmpty())
            value = Kolumner.valueAt(position);
        else if (const QString name = kolumnNamn.value(i);
                 position < Kolumner.count() && Kolumner.keyAt(position) == name)
            value = Kolumner.valueAt(position);
        else
            value = Kolumner.value(name);
        // An empty value adds nothing, not even its separator.
        if (value.isEmpty())
            continue;
        text += value;
        text += BoxTextSeparator;
        // Columns 3 to 6 get a second separator, which leaves an empty line after the value; later
        // columns get only one.
        if (i <= kLastSpacedColumn)
            text += BoxTextSeparator;
    }
    return text;
}

// ---- Links -----------------------------------------------------------------------

Handelse* Handelse::previousEvent() const
{
    // Only an owner of the Event kind counts as the previous event; any other owner gives none.
    return parent && parent->kind() == ElementKind::Event ? static_cast<Handelse*>(parent)
                                                          : nullptr;
}

Handelse* Handelse::nextEvent() const
{
    return child && child->kind() == ElementKind::Event ? static_cast<Handelse*>(child) : nullptr;
}

// ---- Copying ---------------------------------------------------------------------

std::unique_ptr<Handelse> Handelse::Clone() const
{
    // The clone is built without an owner. Event-specific fields are copied after
    // CopyCloneFieldsFrom, and each attachment is cloned through the setters and Add methods, so
    // every copy is owned by the new event.
    auto clone = std::make_unique<Handelse>(namn, nullptr);
    clone->CopyCloneFieldsFrom(*this);
    clone->automatiskPlacering = automatiskPlacering;
    clone->toppjustering = toppjustering;
    clone->rad = rad;
    clone->Kolumner = Kolumner;
    clone->kolumnNamn = kolumnNamn;
    if (Avvikelsen)
        clone->SetAvvikelse(Avvikelsen->Clone());
    if (Barriaren)
        clone->SetBarriar(Barriaren->Clone());
    for (const auto& orsak : Orsaker)
        clone->AddOrsak(orsak->Clone());
    for (const auto& fritext : Fritexter)
        clone->AddFritext(fritext->Clone());
    return clone;
}

std::unique_ptr<QUORObjekt> Handelse::CloneElement() const
{
    return Clone();
}

} // namespace orlev

#pragma once

#include "model/ColumnValues.h"
#include "model/IdentifierBuilder.h"
#include "model/QUORObjekt.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace orlev {

class Avvikelse;
class Barriar;
struct BarrierLabelSpan;
class Fritext;
class Orsak;

// An event on the time line. It owns its top-level causes, its deviation,
// its barrier and its text boxes. `parent` is the previous event and
// `child` the next one (set by the document's renumbering).
class Handelse final : public QUORObjekt {
public:
    static constexpr int kEventWidth = 120;    // minMaxVidd of an event
    static constexpr int kArrowOffset = 12;    // anchor line below the top when top-aligned
    static constexpr int kArrowHeadGap = 3;    // arrow head stops this far left of the box
    static constexpr int kCauseGap = 6;        // gap between neighbouring cause subtrees (Orsak's)

    // `owner` is the previous event, or none for the first.
    explicit Handelse(const QString& title, QUORObjekt* owner = nullptr);
    ~Handelse() override;

    ElementKind kind() const override { return ElementKind::Event; }

    // ---- Fields -------------------------------------------------------
    ColumnValues Kolumner;                           // extra column values it holds
    // The document's event column names, pushed with the display flags
    // (shared, not copied): flag i shows the value stored under name i.
    QStringList kolumnNamn;
    Orsak* xOrsaken = nullptr;                       // never set; read by xHarOrsak
    std::vector<std::unique_ptr<Fritext>> Fritexter; // text boxes, in order
    std::unique_ptr<Barriar> Barriaren;              // at most one
    std::unique_ptr<Avvikelse> Avvikelsen;           // at most one
    bool toppjustering = false;                      // top-aligned time line
    int rad = 0;                                     // 1: starts a new row
    std::vector<std::unique_ptr<Orsak>> Orsaker;     // top-level causes, in order

    // ---- Attachments ---------------------------------------------------
    int AddOrsak(std::unique_ptr<Orsak> orsak) override;
    int AddFritext(std::unique_ptr<Fritext> fritext);
    // Stores the deviation / barrier (replacing any) and makes this event its owner.
    void SetAvvikelse(std::unique_ptr<Avvikelse> avvikelse);
    void SetBarriar(std::unique_ptr<Barriar> barriar);
    // Detach an attachment and hand it to the caller (none when not held).
    std::unique_ptr<Avvikelse> TakeAvvikelse();
    std::unique_ptr<Barriar> TakeBarriar();
    std::unique_ptr<Orsak> TakeOrsak(const Orsak* orsak);
    std::unique_ptr<Fritext> TakeFritext(const Fritext* fritext);

    bool xHarOrsak() const { return xOrsaken != nullptr; }
    bool HarBarriar() const { return Barriaren != nullptr; }
    bool HarAvvikelse() const { return Avvikelsen != nullptr; }
    bool HarOrsaker() const { return !Orsaker.empty(); }
    bool HarFritexter() const { return !Fritexter.empty(); }
    int GetAntalOrsaker() const override;
    int GetAntalFritexter() const;
    // The cause with identifier `id` anywhere in the cause trees, or none.
    Orsak* GetThisOrsak(const QString& id) const;
    // An empty value for each extra column name (entries 3 on of `names`).
    void DefineKolumner(const QStringList& names);
    // The names of the event's extra columns: the document's (entries 3 on
    // of kolumnNamn) whether or not the event holds a value for them, then
    // the other keys it holds, in their order.
    QStringList columnNames() const;

    // ---- Identifiers and box text --------------------------------------
    // Numbers the event "H" n and everything it owns; `changes` hears of
    // each identifier that changed.
    void SetIDNR(int n, const IdentifierChanges& changes = nullptr);
    QString GetRutText() const override;

    // ---- Time line geometry --------------------------------------------
    QPoint GetPilBakPunkt() const;
    QPoint GetPilSpetsPunkt() const;
    void PlaceraMig(int spacing);
    // The element drawn on top at (x, y) of the event and what it carries,
    // or none; kinds `shown` leaves out are passed over. Changes nothing.
    QUORObjekt* elementAt(int x, int y, const DrawOptions& shown);
    // elementAt with every kind looked at.
    QUORObjekt* PointInsideMe(int x, int y) override;
    void FlyttaMig(int x, int y, bool withChildren) override;
    QPoint GetMaxPoint() const override;
    QPoint GetMinPoint() const override;
    QPoint GetMaxPointNoText() const;
    QPoint GetMinPointNoText() const;
    // The same extents with the barrier's label span measured beforehand
    // (Barriar::GetLabelSpan; not read without a barrier).
    QPoint GetMaxPoint(const BarrierLabelSpan& span) const;
    QPoint GetMinPoint(const BarrierLabelSpan& span) const;
    QPoint GetMinPointNoText(const BarrierLabelSpan& span) const;
    QPoint GetParentsMaxPoint() const;
    QPoint GetChildrensMinPoint() const;
    int GetBredasteVidd() const;

    // ---- Drawing, copying ----------------------------------------------
    // Draws the event and, as the options say, its deviation, barrier,
    // causes and text boxes.
    // Defined in diagram/ (EventDrawing.cpp).
    void RitaMig(QPainter& g, double xOffset, double yOffset, double scale,
                 const DrawOptions& options) const override;
    std::unique_ptr<Handelse> Clone() const;
    std::unique_ptr<QUORObjekt> CloneElement() const override;

    // The previous / next event along the time line (none when unlinked).
    Handelse* previousEvent() const;
    Handelse* nextEvent() const;

private:
    QPoint extentMax(bool withText, const BarrierLabelSpan* span) const;
    QPoint extentMin(bool withText, const BarrierLabelSpan* span) const;
};

} // namespace orlev

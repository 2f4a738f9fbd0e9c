#pragma once

#include "model/IdentifierBuilder.h"
#include "model/QUORObjekt.h"

#include <QList>

#include <memory>
#include <vector>

namespace orlev {

class Handelse;
class RunningTextReport;

// A cause. Causes form a tree growing upwards from an event: the event owns
// its top-level causes and every cause owns its sub-causes. `parent` is the
// event for a top-level cause and the cause below for a sub-cause.
class Orsak final : public QUORObjekt {
public:
    static constexpr int kCauseGap = 6; // gap between neighbouring subtrees

    Orsak(const QString& title, QUORObjekt* owner);
    ~Orsak() override;

    ElementKind kind() const override { return ElementKind::Cause; }

    QString faktor;                               // classifying factor (free text)
    std::vector<std::unique_ptr<Orsak>> Orsaker;  // sub-causes, in order

    int AddOrsak(std::unique_ptr<Orsak> orsak) override;
    std::unique_ptr<Orsak> TakeOrsak(const Orsak* orsak);
    int GetAntalOrsaker() const override;
    bool HarOrsaker() const { return !Orsaker.empty(); }
    int GetOrsakIndex() const;
    int GetOrsakerLevels() const;
    Orsak* GetThisOrsak(const QString& id);
    // The first top-level cause of the event that carries this tree, or none.
    Orsak* GetFirstOrsak() const;
    // The event that carries this tree, or none.
    Handelse* event() const;

    // Numbers the cause `prefix` + `number` (`prefix` alone for -1) and its
    // sub-causes after it; `changes` hears of each identifier that changed.
    void SetIDNR(int number, QStringView prefix, const IdentifierChanges& changes = nullptr);
    QString GetRutText() const override;
    QString GetStrData() const;

    QPoint GetLinkPunkt() const;
    void PlaceraMig(int spacing);
    int GetBredasteVidd() const;
    void FlyttaMig(int x, int y, bool withChildren) override;
    // The cause or sub-cause drawn on top at the point; changes nothing.
    QUORObjekt* PointInsideMe(int x, int y) override;
    QPoint GetMinPoint() const override;
    QPoint GetMaxPoint() const override;
    void JusteraMinStorlek() override;
    void SetChildrenRitaPara();

    // Draws the sub-causes with their lines, then the cause's rounded box.
    // Defined in diagram/ (CauseDrawing.cpp).
    void RitaMig(QPainter& g, double xOffset, double yOffset, double scale,
                 const DrawOptions& options) const override;
    // Appends the report blocks of the sub-causes, depth first, to `w`
    // (the cause's own block is the caller's).
    // Defined in diagram/ (RunningTextReport.cpp).
    void SetLopText(RunningTextReport& w) const;

    std::unique_ptr<Orsak> Clone() const;
    std::unique_ptr<QUORObjekt> CloneElement() const override;
};

// The width of a row of cause subtrees set side by side `Orsak::kCauseGap`
// apart, and at least `ownWidth` (the width of the element they stand on).
int causeRowWidth(int ownWidth, const std::vector<std::unique_ptr<Orsak>>& causes);

// Sets a row of causes side by side from `left`: each stands centred in a
// slot as wide as its subtree (the half unit dropped toward zero), slots
// `Orsak::kCauseGap` apart, its bottom edge `spacing` above `ownerTop`;
// then each lays out its own subtree.
void placeCauseRow(const std::vector<std::unique_ptr<Orsak>>& causes, int left, int ownerTop,
                   int spacing);

// Sets the row of `causes` above `owner` (an event or a cause), the row
// centred on it (the half unit rounded away from zero) as placeCauseRow
// sets it from its left end.
void placeCausesAbove(const QUORObjekt& owner, const std::vector<std::unique_ptr<Orsak>>& causes,
                      int spacing);

} // namespace orlev

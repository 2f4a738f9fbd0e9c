#pragma once

#include "model/BoxAppearance.h"
#include "model/BoxText.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <memory>

class QPainter;
class QFont;

namespace orlev {

class Orsak;

// The five element kinds. Identifiers carry the kind letter too, but an
// element that has not been numbered yet has none, so code that must know
// the kind of any element asks kind().
enum class ElementKind { Event, Deviation, Barrier, Cause, TextBox };

// What an event's drawing shows besides the event box itself.
struct DrawOptions {
    bool visaAvvikelse = true; // the deviation and its link lines
    bool visaBarriar = true;   // the barrier
    bool visaOrsaker = true;   // the cause trees and their lines
    bool visaTextrutor = true; // the text boxes
};

// Base class of every element of an analysis: event, deviation, barrier,
// cause and text box. Positions and sizes are whole document units.
// Ownership runs down the tree (document -> events -> attached elements,
// cause -> sub-causes) through std::unique_ptr held by the owners; `parent`
// and `child` are plain back and side references that own nothing.
//
// The element's box appearance (rutFont, textColor, frameColor, backColor,
// lineSize, fontSize and their defaults) is its BoxAppearance base, so code
// reads the fields by name or the whole appearance through appearance().
class QUORObjekt : public BoxAppearance {
public:
    // Defaults every element starts from, besides its appearance's.
    static constexpr int kDefaultWidth = 100;
    static constexpr int kDefaultHeight = 30;
    // Depth of the resize grip bands inside an edge.
    static constexpr int kGripDepth = 8;
    // Text wraps at the box width minus this; the box is the text height plus this.
    static constexpr int kTextMargin = 12;

    QUORObjekt(const QUORObjekt&) = delete;
    QUORObjekt& operator=(const QUORObjekt&) = delete;
    virtual ~QUORObjekt();

    virtual ElementKind kind() const = 0;

    // ---- Fields -------------------------------------------------------
    QString namn;        // title
    QString beskrivning; // description
    QString IDNRStr;     // identifier in stored form, e.g. "H3-O1.2"
    int Xpos = -1;
    int Ypos = -1;
    int w = kDefaultWidth;
    int h = kDefaultHeight;
    int hornRundning = 0;
    int typ = 0;
    // Display flags: entry i on means field i of the element shows in its box.
    // Read them through GetRitas(), which treats a missing entry as off.
    QList<bool> dennaKolumnRitas;
    bool markeratElement = false;
    bool fastVidd = true;
    int minMaxVidd = 100;
    QUORObjekt* parent = nullptr;
    int textensYtaX = 0;
    int textensYtaY = 0;
    int textensYtaW = 0;
    int textensYtaH = 0;
    QUORObjekt* child = nullptr;
    bool automatiskPlacering = true;
    bool autoHojd = true;

    // Display flag i, or false when the list is shorter.
    bool GetRitas(int index) const;
    // Sets display flag i, growing the list with false entries when needed.
    void SetRitas(int index, bool value);

    // ---- Identifiers and box texts -------------------------------------
    virtual QString GetRutText() const;
    QString GetElementType() const;
    virtual int GetElementIndex(bool eventWanted) const;
    int GetTimeIndex() const;
    QString GetTranslatedIDNR() const;

    // ---- Structure -----------------------------------------------------
    // Attaches a cause; the base adds nothing, drops the cause and returns -1.
    virtual int AddOrsak(std::unique_ptr<Orsak> orsak);
    virtual int GetAntalOrsaker() const;
    int GetUppgifterAntal() const;
    // Has no effect in any kind; called on the owner by the constructor.
    virtual void SetChild(QUORObjekt* newChild);

    // ---- Geometry ------------------------------------------------------
    // Hit test; the deviation records which of its boxes was hit.
    virtual QUORObjekt* PointInsideMe(int x, int y);
    virtual bool PointInsideChangeWidth(int x, int y) const;
    virtual bool PointInsideChangeHeight(int x, int y) const;
    virtual bool PointInsideChangeSize(int x, int y) const;
    virtual QPoint GetMinPoint() const;
    virtual QPoint GetMaxPoint() const;
    bool OverlappingMe(const QUORObjekt& other) const;
    virtual void FlyttaMig(int x, int y, bool withChildren);

    // ---- Sizing and appearance -----------------------------------------
    virtual void JusteraMinStorlek();
    virtual int GetBoxHeight(int width) const;
    void ResetMinStorlek();
    virtual void SetDefault();
    void SetSammaUtseende(const QUORObjekt& other);
    // The element's own box appearance (a deviation's box 1).
    BoxAppearance& appearance() { return *this; }
    const BoxAppearance& appearance() const { return *this; }
    // The appearance of the box an appearance copy reads from / writes to:
    // the element's own, or a deviation's marked box.
    virtual BoxAppearance GetMarkedAppearance() const;
    virtual void SetMarkedAppearance(const BoxAppearance& look);

    // ---- Drawing -------------------------------------------------------
    // Puts the element's pen (Ceil(lineSize x scale), no pen when 0) and
    // box font on the painter. The font is the unscaled document font: text
    // is drawn through TextMetrics::drawText, which applies the scale.
    void InitGraphics(QPainter& g, double scale) const;
    int GetPenWidth(double scale) const;      // Ceil(lineSize x scale)
    double GetTextSize(double scale) const;   // fontSize x scale
    QFont GetBoxFont(bool bold) const;        // rutFont at fontSize
    // Draws the element with document point (xOffset, yOffset) at the
    // painter's origin. Drawing changes nothing: what it needs beyond the
    // element's fields (a barrier's label rectangle) the sizing and the
    // layout have recorded.
    // Each kind defines it in diagram/ (EventDrawing.cpp and its siblings).
    virtual void RitaMig(QPainter& g, double xOffset, double yOffset, double scale,
                         const DrawOptions& options) const = 0;

    // ---- Copying -------------------------------------------------------
    // A deep copy of the element as its own kind, with no owner.
    virtual std::unique_ptr<QUORObjekt> CloneElement() const = 0;

protected:
    // Every kind's constructor runs this first: the title without line
    // ends, the owner, and the base defaults.
    QUORObjekt(const QString& title, QUORObjekt* owner);

    // Copies the fields every clone takes from its source (title,
    // description, identifier, geometry, appearance, typ, fastVidd). The
    // kind's Clone adds what it takes besides.
    void CopyCloneFieldsFrom(const QUORObjekt& source);
    // The appearance every element starts with, at a frame width of `lineSize`.
    static BoxAppearance DefaultAppearance(int lineSize);
    // Sizes the box to its text by the base rule (fixed width, automatic
    // height), measuring `text` (box-text form) in bold.
    void SizeBoxToText(const QString& boxText);
    // The box's text height as last measured (a deviation keeps its second
    // box's beside it).
    MeasuredHeight measuredHeight_;
};

// Removes the line ends (and characters a document file cannot hold) from
// a title, as every element does with the title it is made with.
QString titleWithoutLineEnds(const QString& title);

} // namespace orlev

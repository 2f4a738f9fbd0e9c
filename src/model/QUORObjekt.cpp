/*
 * Holds the state and default behaviour shared by every diagram element: title, description,
 * identifier, box position and size, display flags and appearance. Subclasses override the
 * structure, hit-test and bounds methods, whose base versions treat the element as a lone box with
 * no causes. Box texts depend on the display flags, and sizing measures the box text to set the
 * height, and also the width when it is fixed. Cloning subclasses copy the shared fields through
 * CopyCloneFieldsFrom.
 */
#include "model/QUORObjekt.h"

#include "core/ControlCharacters.h"
#include "core/TextMetrics.h"
#include "model/BoxGeometry.h"
#include "model/BoxText.h"
#include "model/Orsak.h"
#include "model/TranslatedIdentifiers.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace orlev {


namespace {

// New elements start with this many display flags, indices 0 to 4, all false.
constexpr int kBaseFlagCount = 5;

} // namespace

QString titleWithoutLineEnds(const QString& title)
{
    // Any '\n' that the control-character stripping leaves is removed too, so a title stays on one
    // line.
    return StripControlCharacters(title).remove(QLatin1Char('\n'));
}

QUORObjekt::QUORObjekt(const QString& title, QUORObjekt* owner)
    : namn(titleWithoutLineEnds(title)), parent(owner)
{
    // The owner is told while only this base part of the new element has been built.
    if (owner)
        owner->SetChild(this);
    dennaKolumnRitas = QList<bool>(kBaseFlagCount, false);
}

QUORObjekt::~QUORObjekt() = default;

bool QUORObjekt::GetRitas(int index) const
{
    // Negative or out-of-range indices read as false.
    return index >= 0 && index < dennaKolumnRitas.size() && dennaKolumnRitas.at(index);
}

void QUORObjekt::SetRitas(int index, bool value)
{
    if (index < 0)
        return;
    // Example: with 5 flags, SetRitas(7, true) grows the list to 8, so flags 5 and 6 are false.
    while (dennaKolumnRitas.size() <= index)
        dennaKolumnRitas.append(false);
    dennaKolumnRitas[index] = value;
}

// ---- Identifiers and box texts --------------------------------------------

QString QUORObjekt::GetRutText() const
{
    QString text;
    // Built in one allocation, with room for what subclasses add (an
    // analysis's boxes are all rebuilt when a display setting changes).
    text.reserve(namn.size() + beskrivning.size() + IDNRStr.size() + 64);
    // Flag 0 shows the identifier and ": ", then the name if flag 1 is set. Each part that is
    // shown ends with BoxTextSeparator.
    if (GetRitas(0)) {
        text += GetTranslatedIDNR();
        text += QStringLiteral(": ");
        if (GetRitas(1) && !namn.isEmpty())
            text += namn;
        text += BoxTextSeparator;
    } else if (GetRitas(1) && !namn.isEmpty()) {
        text += namn;
        text += BoxTextSeparator;
    }
    if (GetRitas(2) && !beskrivning.isEmpty()) {
        text += beskrivning;
        text += BoxTextSeparator;
    }
    return text;
}

QString QUORObjekt::GetElementType() const
{
    const QString piece = identifierField(IDNRStr, QStringLiteral("-"), 2);
    // With no second "-" field the type is "H"; otherwise it is the field's first character.
    return piece.isEmpty() ? QStringLiteral("H") : piece.left(1);
}

int QUORObjekt::GetTimeIndex() const
{
    // Takes the first "-" field of the identifier, then the second "H" field of that, as a number.
    return identifierNumber(
        identifierField(identifierField(IDNRStr, QStringLiteral("-"), 1), QStringLiteral("H"), 2));
}

int QUORObjekt::GetElementIndex(bool eventWanted) const
{
    if (eventWanted)
        return GetTimeIndex();
    const QString p = identifierField(IDNRStr, QStringLiteral("-"), 2);
    const QString dot = QStringLiteral(".");
    const int pieces = identifierFieldCount(p, dot);
    // A single dot field gives the number after "O"; more fields give the number in the last one.
    if (pieces == 1)
        return identifierNumber(identifierField(p, QStringLiteral("O"), 2));
    return identifierNumber(identifierField(p, dot, pieces));
}

QString QUORObjekt::GetTranslatedIDNR() const
{
    if (const TranslatedIdentifiers* pinned = PinnedIdentifierForms::current())
        return pinned->translate(IDNRStr);
    // When no translation is pinned, a new default translation is built on each call.
    return TranslatedIdentifiers().translate(IDNRStr);
}

// ---- Structure ---------------------------------------------------------------

int QUORObjekt::AddOrsak(std::unique_ptr<Orsak> /*orsak*/)
{
    // The argument is destroyed on return: elements without causes do not keep them.
    return -1;
}

int QUORObjekt::GetAntalOrsaker() const
{
    return 0;
}

int QUORObjekt::GetUppgifterAntal() const
{
    return 0;
}

void QUORObjekt::SetChild(QUORObjekt* /*newChild*/) {}

// ---- Geometry ----------------------------------------------------------------

QUORObjekt* QUORObjekt::PointInsideMe(int x, int y)
{
    return BoxRect{Xpos, Ypos, w, h}.contains(x, y) ? this : nullptr;
}

bool QUORObjekt::PointInsideChangeWidth(int x, int y) const
{
    return BoxRect{Xpos, Ypos, w, h}.widthGrip(x, y);
}

bool QUORObjekt::PointInsideChangeHeight(int x, int y) const
{
    return BoxRect{Xpos, Ypos, w, h}.heightGrip(x, y);
}

bool QUORObjekt::PointInsideChangeSize(int x, int y) const
{
    return BoxRect{Xpos, Ypos, w, h}.cornerGrip(x, y);
}

QPoint QUORObjekt::GetMinPoint() const
{
    return {Xpos, Ypos};
}

QPoint QUORObjekt::GetMaxPoint() const
{
    return {Xpos + w, Ypos + h};
}

bool QUORObjekt::OverlappingMe(const QUORObjekt& other) const
{
    // Strict comparisons: boxes that only touch do not overlap. A box at x 0 that is 100 wide and
    // one at x 100 give 100 < 100, which is false.
    return other.Xpos < Xpos + w && Xpos < other.Xpos + other.w
        && other.Ypos < Ypos + h && Ypos < other.Ypos + other.h;
}

void QUORObjekt::FlyttaMig(int x, int y, bool /*withChildren*/)
{
    Xpos = x;
    Ypos = y;
}

// ---- Sizing and appearance ---------------------------------------------------

void QUORObjekt::SizeBoxToText(const QString& boxText)
{
    const QString text = boxTextToLines(boxText);
    // The width is reset first so that the height is measured at the new width, less the margin.
    if (fastVidd)
        w = minMaxVidd;
    if (autoHojd)
        h = boxSide(measuredHeight_.of(text, rutFont, fontSize, w - kTextMargin), kTextMargin);
}

void QUORObjekt::JusteraMinStorlek()
{
    SizeBoxToText(GetRutText());
}

int QUORObjekt::GetBoxHeight(int width) const
{
    // Measures at the given width and leaves the box unchanged.
    return boxSide(measureTextHeight(boxTextToLines(GetRutText()), rutFont, fontSize, true, width),
                   kTextMargin);
}

void QUORObjekt::ResetMinStorlek()
{
    fastVidd = true;
    autoHojd = true;
    // Both flags are set, so the resize resets the width to minMaxVidd and measures the height.
    JusteraMinStorlek();
}

BoxAppearance QUORObjekt::DefaultAppearance(int lineSize)
{
    BoxAppearance look;
    look.lineSize = lineSize;
    return look;
}

void QUORObjekt::SetDefault()
{
    appearance() = DefaultAppearance(2);
    // The height is kept only if autoHojd is off; JusteraMinStorlek remeasures it otherwise.
    h = kDefaultHeight;
    hornRundning = 0;
    fastVidd = true;
    w = kDefaultWidth;
    JusteraMinStorlek();
}

BoxAppearance QUORObjekt::GetMarkedAppearance() const
{
    return appearance();
}

void QUORObjekt::SetMarkedAppearance(const BoxAppearance& look)
{
    appearance() = look;
}

void QUORObjekt::SetSammaUtseende(const QUORObjekt& other)
{
    SetMarkedAppearance(other.GetMarkedAppearance());
    JusteraMinStorlek();
}

// ---- Drawing -----------------------------------------------------------------

int QUORObjekt::GetPenWidth(double scale) const
{
    // Rounded up: lineSize 1 at scale 0.5 gives 1, and lineSize 0 gives 0, which InitGraphics
    // turns into no pen.
    return static_cast<int>(std::ceil(static_cast<double>(lineSize) * scale));
}

double QUORObjekt::GetTextSize(double scale) const
{
    // Passing through float keeps only float precision.
    return static_cast<double>(static_cast<float>(fontSize * scale));
}

QFont QUORObjekt::GetBoxFont(bool bold) const
{
    return TextMetrics::documentFont(rutFont, fontSize, bold);
}

void QUORObjekt::InitGraphics(QPainter& g, double scale) const
{
    QPen pen = g.pen();
    const int width = GetPenWidth(scale);
    if (width > 0) {
        pen.setWidth(width);
        // A pen that was switched off is turned back on when there is a width to draw with.
        if (pen.style() == Qt::NoPen)
            pen.setStyle(Qt::SolidLine);
    } else {
        pen.setStyle(Qt::NoPen);
    }
    g.setPen(pen);
    // The painter's current boldness is kept.
    g.setFont(GetBoxFont(g.font().bold()));
}

// ---- Copying -----------------------------------------------------------------

void QUORObjekt::CopyCloneFieldsFrom(const QUORObjekt& source)
{
    // The parent is not copied, so the copy keeps its own place in the tree.
    namn = titleWithoutLineEnds(source.namn);
    beskrivning = source.beskrivning;
    IDNRStr = source.IDNRStr;
    Xpos = source.Xpos;
    Ypos = source.Ypos;
    w = source.w;
    h = source.h;
    appearance() = source.appearance();
    hornRundning = source.hornRundning;
    typ = source.typ;
    fastVidd = source.fastVidd;
    // Every kind's clone has its own copy of the flags, the source's length.
    dennaKolumnRitas = source.dennaKolumnRitas;
}

} // namespace orlev

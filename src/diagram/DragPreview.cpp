/*
 * Draws frames in the preview colour while the selected element is dragged, showing where the
 * release will put it. drawDragPreview turns the pointer's travel since the press into document
 * units at the picture's scale. It then passes that travel to the width, height or move preview,
 * chosen by the DragState flags in that order. Each preview works out rectangles in document
 * units, and Preview maps them onto the surface from the given origin.
 */
#include "diagram/DragPreview.h"

#include "core/Rounding.h"
#include "diagram/DrawingTools.h"
#include "diagram/PictureHitTest.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/BoxText.h"
#include "model/Fritext.h"
#include "model/Handelse.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orlev {

using namespace drawing;

namespace {

// Smallest side of a resized outline, in document units.
constexpr int kMinimumSide = 30;
// Pen width in pixels, handed to frameRect without going through mapLength, so the outline's line
// stays as thick at every zoom.
constexpr int kPreviewPen = 3;

// Binds the painter, origin and scale so the previews can give outlines in document units; outline
// maps the corner with mapPoint and the sides with mapLength.
struct Preview {
    QPainter& g;
    int originX;
    int originY;
    double scale;

    void outline(int x, int y, int w, int h) const
    {
        frameRect(g, mapPoint(x, originX, scale), mapPoint(y, originY, scale), mapLength(w, scale),
                  mapLength(h, scale), colourOf(kPreviewColour), kPreviewPen);
    }
};

// Height of a box text in the given font wrapped at `wrapWidth`: plain for a
// barrier label, bold for a box, as each is measured when its size is set.
int textHeightAt(const QString& boxText, const QString& family, int size, bool bold, int wrapWidth)
{
    return measureTextHeight(boxTextToLines(boxText), family, size, bold, wrapWidth);
}

void widthPreview(const Preview& p, QUORObjekt& element, int dx)
{
    // Starts from the element's own box and font; the switch replaces them for kinds whose width
    // grip resizes another rectangle.
    int x = element.Xpos, y = element.Ypos, w = element.w, storedHeight = element.h;
    QString text = element.GetRutText(), family = element.rutFont;
    int size = element.fontSize;
    bool label = false;
    switch (element.kind()) {
    case ElementKind::Deviation: {
        const auto& deviation = static_cast<const Avvikelse&>(element);
        // A deviation's grip resizes its marked box, measured in that box's own font.
        const int marked = deviation.markedBox();
        const BoxRect box = deviation.boxRect(marked);
        const BoxAppearance& look = deviation.boxAppearance(marked);
        x = box.x, y = box.y, w = box.w, storedHeight = box.h;
        text = deviation.boxText(marked), family = look.rutFont, size = look.fontSize;
        break;
    }
    case ElementKind::TextBox: {
        auto& box = static_cast<Fritext&>(element);
        x = box.GetDocumentX(), y = box.GetDocumentY();
        break;
    }
    case ElementKind::Barrier:
        // The label is what a barrier's width grip resizes.
        x = element.textensYtaX, y = element.textensYtaY, w = element.textensYtaW;
        storedHeight = element.textensYtaH;
        label = true;
        break;
    default:
        break;
    }
    // No side shrinks below 30 units: a box 100 wide dragged by -90 shows 30.
    const int newWidth = std::max(w + dx, kMinimumSide);
    // The outline shows the box the release gives: a box's height is then
    // fitted to its text at the new width inside its margins (a text box's
    // always), a label's to its text at the new width.
    const bool fitted = element.autoHojd || element.kind() == ElementKind::TextBox;
    int height = storedHeight;
    // A box that does not fit itself keeps its stored height. A fitted label with empty text gets
    // height 0; otherwise its text is measured plain at the full new width, while a box's text is
    // measured bold inside the margins.
    if (fitted && label)
        height = text.isEmpty() ? 0 : textHeightAt(text, family, size, false, newWidth);
    else if (fitted)
        height = boxSide(textHeightAt(text, family, size, true, newWidth - QUORObjekt::kTextMargin),
                         QUORObjekt::kTextMargin);
    p.outline(x, y, newWidth, height);
}

void heightPreview(const Preview& p, QUORObjekt& element, int dy)
{
    int x = element.Xpos, y = element.Ypos, w = element.w, h = element.h;
    if (element.kind() == ElementKind::Deviation) {
        const auto& deviation = static_cast<const Avvikelse&>(element);
        const BoxRect box = deviation.boxRect(deviation.markedBox());
        x = box.x, y = box.y, w = box.w, h = box.h;
    } else if (element.kind() == ElementKind::TextBox) {
        const auto& box = static_cast<Fritext&>(element);
        x = box.GetDocumentX(), y = box.GetDocumentY();
    }
    // A box 50 high dragged by -40 shows 30, the smallest side allowed.
    p.outline(x, y, w, std::max(h + dy, kMinimumSide));
}

void movePreview(const Preview& p, AnalysisDocument& document, const DragState& state,
                 QUORObjekt& element, int dx, int dy, bool shiftHeld)
{
    int x = 0, y = 0;
    if (element.kind() == ElementKind::TextBox) {
        const auto& box = static_cast<Fritext&>(element);
        x = box.GetDocumentX() + dx;
        y = box.GetDocumentY() + dy;
    } else if (element.kind() == ElementKind::Event) {
        x = element.Xpos + dx;
        y = element.Ypos + dy;
    } else {
        return; // causes, deviations and barriers show no move preview
    }
    if (shiftHeld) {
        const int grid = document.DokumentParametrar.gridSize();
        x = gridSnapped(x, element.w, grid);
        y = gridSnapped(y, element.h, grid);
    }
    // A text box with an owner also outlines that owner, before the moved box is drawn.
    if (element.kind() == ElementKind::TextBox && element.parent) {
        const QUORObjekt& owner = *element.parent;
        p.outline(owner.Xpos, owner.Ypos, owner.w, owner.h);
    }
    p.outline(x, y, element.w, element.h);

    // The pointer, in document units truncated toward zero, finds the element under it; when that
    // element is an event, it is outlined too.
    const int pointerX = truncateTowardZero(state.mPosX / p.scale + p.originX);
    const int pointerY = truncateTowardZero(state.mPosY / p.scale + p.originY);
    const QUORObjekt* target = elementAtPoint(document, pointerX, pointerY);
    if (target && target->kind() == ElementKind::Event)
        p.outline(target->Xpos, target->Ypos, target->w, target->h);
}

} // namespace

int gridSnapped(int position, int size, int grid)
{
    if (grid <= 0)
        return position;
    // Puts the element's centre on the nearest grid line: position 47, size 20 and grid 25 give a
    // centre of 57, and 57/25 = 2.28 rounds to 2, so the result is 50 - 10 = 40.
    return roundHalfAway((position + size / 2.0) / grid) * grid - roundHalfAway(size / 2.0);
}

void drawDragPreview(QPainter& g, AnalysisDocument& document, const DragState& state, int originX,
                     int originY, bool shiftHeld)
{
    if (!state.isDragging)
        return;
    // The zoom as the picture shows it (single precision, like the renderer's).
    const double scale = static_cast<float>(document.DokumentParametrar.bildSkala());
    // This test also stops a NaN scale, which fails the comparison.
    if (!(scale > 0))
        return;
    const Preview preview{g, originX, originY, scale};
    // Pixels become document units: 30 pixels of travel at scale 1.5 give 20.
    const int dx = roundHalfAway((state.mPosX - state.firstX) / scale);
    const int dy = roundHalfAway((state.mPosY - state.firstY) / scale);
    QUORObjekt* selected = document.valtElement();
    if (!selected)
        return;
    // A width drag wins over a height drag; with neither flag set, the element is moved.
    if (state.isChangingWidth)
        widthPreview(preview, *selected, dx);
    else if (state.isChangingHeight)
        heightPreview(preview, *selected, dy);
    else
        movePreview(preview, document, state, *selected, dx, dy, shiftHeld);
}

} // namespace orlev

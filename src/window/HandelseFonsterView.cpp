// View modes, split handles, zoom and scrolling of the document window.
#include "window/HandelseFonster.h"

#include "diagram/Layout.h"

#include "diagram/PictureView.h"
#include "document/AnalysisDocument.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"
#include "window/SplitHandle.h"
#include "window/ZoomSteps.h"
#include "window/chpListbox.h"

#include <QScrollBar>

namespace orlev {

namespace {

// Shared by every window, like the one menu item that shows it.
QString& helSkarmText()
{
    // Set once, on the first call, to the show-table text; ViewHelSkarm_Action overwrites it, and
    // every window reads the same value.
    static QString text = DynStrings::strMenuViewShowTable();
    return text;
}

// Menu numbers: 2 is side by side, 3 is above and under, and any other value, 1 included, is the
// single view.
ViewMode viewModeFrom(int mode)
{
    switch (mode) {
    case 2:
        return ViewMode::SideBySide;
    case 3:
        return ViewMode::AboveUnder;
    default:
        return ViewMode::Single;
    }
}

} // namespace

void HandelseFonster::applyViewGeometry()
{
    // All placement comes from computeViewLayout using the mode, whether the table is shown, the
    // area and both handle positions; the scroll bars show and hide with the picture.
    const ViewLayout layout =
        computeViewLayout(viewMode_, visaTabell, viewArea_->size(), eastWest_, northSouth_);
    huvudtabellen_->setGeometry(layout.table);
    eastwestAdjuster_->setGeometry(layout.eastWestHandle);
    northsouthAdjuster_->setGeometry(layout.northSouthHandle);
    huvudbilden_->setGeometry(layout.picture);
    hScroll_->setGeometry(layout.hScroll);
    vScroll_->setGeometry(layout.vScroll);

    huvudtabellen_->setVisible(layout.tableVisible);
    huvudbilden_->setVisible(layout.pictureVisible);
    hScroll_->setVisible(layout.pictureVisible);
    vScroll_->setVisible(layout.pictureVisible);
    eastwestAdjuster_->setVisible(layout.eastWestVisible);
    northsouthAdjuster_->setVisible(layout.northSouthVisible);
}

void HandelseFonster::SetVy(int mode)
{
    // An open cell editor is closed before the table may be moved or hidden.
    huvudtabellen_->endCellEdit();
    viewMode_ = viewModeFrom(mode);
    // Both split modes always show the table; only the single view honours visaTabell being false.
    if (viewMode_ != ViewMode::Single)
        visaTabell = true;
    applyViewGeometry();
    if (visaTabell)
        huvudtabellen_->setFocus();
    else
        huvudbilden_->setFocus();
    // The picture's size may have changed, so the scroll ranges are computed again.
    SetScrollValues();
}

void HandelseFonster::Event_Resized()
{
    // The controls keep their places relative to the edges they are anchored to.
    applyViewGeometry();
    const QSize area = viewArea_->size();
    // A handle beyond the shrunk area is pulled back to the width minus handleMargin; with width
    // 500 and eastWest_ 600 it becomes 500 - handleMargin, and the views are laid out again only
    // if that handle is showing.
    if (area.width() - ViewMeasures::handleMargin < eastWest_) {
        eastWest_ = area.width() - ViewMeasures::handleMargin;
        if (!eastwestAdjuster_->isHidden())
            SetVy(2);
    }
    if (area.height() - ViewMeasures::handleMargin < northSouth_) {
        northSouth_ = area.height() - ViewMeasures::handleMargin;
        if (!northsouthAdjuster_->isHidden())
            SetVy(3);
    }
    SetScrollValues();
}

void HandelseFonster::eastwestAdjuster_MouseDrag(QPoint pointer)
{
    // The new position is clamped against the area's width, and SetVy(2) lays out the side-by-side
    // views with it.
    eastWest_ = clampHandleToPointer(pointer.x(), viewArea_->width());
    SetVy(2);
}

void HandelseFonster::northsouthAdjuster_MouseDrag(QPoint pointer)
{
    northSouth_ = clampHandleToPointer(pointer.y(), viewArea_->height());
    SetVy(3);
}

bool HandelseFonster::ViewHelSkarm_Action()
{
    // Toggling also returns any split view to the single view; the shared menu text then names the
    // opposite action, and the signal hands it on.
    visaTabell = !visaTabell;
    SetVy(1);
    helSkarmText() = visaTabell ? DynStrings::strMenuViewHideTable() : DynStrings::strMenuViewShowTable();
    emit viewHelSkarmTextChanged(helSkarmText());
    return true;
}

QString HandelseFonster::viewHelSkarmText()
{
    return helSkarmText();
}

bool HandelseFonster::ViewVSplit_Action()
{
    SetVy(2);
    return true;
}

bool HandelseFonster::ViewHSplit_Action()
{
    SetVy(3);
    return true;
}

bool HandelseFonster::toggleDisplayFlag(const QString& key)
{
    DocumentSettings& settings = document_->DokumentParametrar;
    // Inverts one boolean display setting and repaints; like the other view actions it always
    // reports it was handled.
    settings.setBool(key, !settings.boolean(key));
    repaintPicture();
    return true;
}

bool HandelseFonster::ViewShowA_Action() { return toggleDisplayFlag(SettingKey::visaAvvikelser); }
bool HandelseFonster::ViewShowB_Action() { return toggleDisplayFlag(SettingKey::visaBarriarer); }
bool HandelseFonster::ViewShowO_Action() { return toggleDisplayFlag(SettingKey::visaOrsaker); }
bool HandelseFonster::ViewShowT_Action() { return toggleDisplayFlag(SettingKey::visaTextrutor); }

bool HandelseFonster::ViewVisautskriftsyta_Action()
{
    DocumentSettings& settings = document_->DokumentParametrar;
    const bool shown = !settings.visaUtskriftsYta();
    settings.setBool(SettingKey::visaUtskriftsYta, shown);
    // Turning the print area on while the stored printer setting is "nil" runs the printer setup
    // first.
    if (shown && settings.utskriftsInstallning() == QLatin1String("nil"))
        SetupPrinterSetup();
    repaintPicture();
    return true;
}

// ---- Zoom and scrolling ----------------------------------------------------

double HandelseFonster::zoom() const
{
    // The picture draws at the same zoom.
    return usableZoom(document_->DokumentParametrar.bildSkala());
}

void HandelseFonster::setZoom(double value)
{
    // The raw value is stored; zoom() passes it through usableZoom on every read.
    document_->DokumentParametrar.setReal(SettingKey::bildSkala, value);
}

void HandelseFonster::SetScrollValues()
{
    // The document's outermost point is brought up to date first, because the scroll ranges are
    // computed from it.
    orlev::AnpassaPositionSetYtterstaPunkten(*document_);
    applyScrollRanges();
}

void HandelseFonster::applyScrollRanges()
{
    const double z = zoom();
    // Each axis gets its maximum and page step from the outermost point in that direction, the
    // picture's size in that direction and the zoom.
    const ScrollRange across = scrollRangeFor(document_->ytterstaPunkten[0], huvudbilden_->width(), z);
    const ScrollRange down = scrollRangeFor(document_->ytterstaPunkten[1], huvudbilden_->height(), z);
    hScroll_->setMaximum(across.maximum);
    hScroll_->setPageStep(across.pageStep);
    vScroll_->setMaximum(down.maximum);
    vScroll_->setPageStep(down.pageStep);
    repaintPicture();
}

void HandelseFonster::applyZoomStep(const ZoomStep& step)
{
    setZoom(step.zoom);
    // A step that hit the limit still stores its zoom; the beep only tells the user nothing more
    // is possible.
    if (step.hitLimit)
        Platform::instance().beep();
    SetScrollValues();
}

bool HandelseFonster::ViewZoomain_Action()
{
    applyZoomStep(zoomInStep(zoom()));
    return true;
}

bool HandelseFonster::ViewZoomut_Action()
{
    applyZoomStep(zoomOutStep(zoom()));
    return true;
}

bool HandelseFonster::ViewVerkligStorlek_Action()
{
    // The actual size is set directly and never beeps.
    applyZoomStep({Zoom::actualSize, false});
    return true;
}

} // namespace orlev

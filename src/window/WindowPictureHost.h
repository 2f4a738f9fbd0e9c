#pragma once

#include "editing/PictureHost.h"

namespace orlev {

class HandelseFonster;

// The document window as the picture's gesture controller sees it.
class WindowPictureHost : public PictureHost {
public:
    explicit WindowPictureHost(HandelseFonster& window);

    AnalysisDocument& document() override;
    PictureView& picture() override;
    QPoint scrollOrigin() const override;
    QPoint scrollLineSteps() const override;
    void scrollBy(int dx, int dy) override;
    void closeCellEditor() override;
    void showSelectionInTable() override;
    void walkSelection(bool backwards) override;
    void runCommand(PictureCommand command) override;
    bool hasCopiedElement() const override;
    void pasteAppearance() override;
    void finishChange(PictureTail tail) override;

private:
    HandelseFonster& window_;
};

} // namespace orlev

#pragma once

#include "editing/PictureHost.h"

namespace orlev {

class HandelseFonster;

// The document window as the picture's gesture controller sees it: its
// commands run through the window's shared actions, its changes through the
// document's session.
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
    void runCommand(const QString& name) override;
    void popUpCommands(const QStringList& names, QPoint globalPos) override;
    void finishChange(ChangeKind kind) override;

private:
    HandelseFonster& window_;
};

} // namespace orlev

#pragma once

#include "editing/PictureHost.h"

class QScrollBar;

namespace orlev {

class CommandActions;
class DocumentSession;
class EventTable;
class chpListbox;

// The parts of a document window the picture works with.
struct PictureHostParts {
    DocumentSession& session;
    PictureView& picture;
    QScrollBar& hScroll;
    QScrollBar& vScroll;
    chpListbox& table;
    EventTable& eventTable;
    CommandActions& commands;
};

// The document window as the picture's gesture controller sees it: its
// commands run through the window's shared actions, its changes through the
// document's session.
class WindowPictureHost : public PictureHost {
public:
    explicit WindowPictureHost(const PictureHostParts& parts);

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
    DocumentSession& session() override;

private:
    PictureHostParts parts_;
};

} // namespace orlev

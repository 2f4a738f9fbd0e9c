#pragma once

#include "window/EventTableCellPictures.h"
#include "window/EventTablePainting.h"

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>


namespace orlev {

// The event table's item delegate. It paints each cell's background (stripes
// and rules) under the cell's text (drawing a cell that looks as it did from
// its picture, see EventTableCellPictures), and it is the one road by which an
// in-place edit reaches the document: a committed editor text goes to the
// commit handler, never into the table's model, whose cells only ever show
// the document.
//
// The handler runs once the table has closed the editor (when the editor is
// handed back for destruction), because it refills the table, and the table
// must not lose the row of an editor it is still closing.
class EventTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Receives a committed text for the cell (row, column).
    using CommitHandler = std::function<void(int row, int column, const QString& text)>;
    // Gives the colours the table is painted with at this moment.
    using ColoursSource = std::function<EventTablePainting::Colours()>;

    EventTableDelegate(ColoursSource colours, CommitHandler commit, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // Hands the editor's text to the commit handler when it differs from the
    // cell's text; the table's model itself is left as it is.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The in-place editor last opened, while it exists.
    QLineEdit* openEditor() const { return openEditor_; }
    // Each editor opened from now on has its events seen by `filter` first
    // (an event filter of its own, such as the rule of its keys).
    void watchEditorsWith(QObject* filter) { editorFilter_ = filter; }
    // Forgets the pictures of the cells painted, so each is painted afresh.
    void forgetCellPictures() { pictures_.clear(); }

protected:
    // A cell's text as the view lays it out: only the start that the cell
    // can show, so a cell holding a very long text costs what it shows.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    ColoursSource colours_;
    CommitHandler commit_;
    mutable QPointer<QLineEdit> openEditor_;
    QPointer<QObject> editorFilter_;
    mutable EventTableCellPictures pictures_;

    struct Commit {
        int row = 0;
        int column = 0;
        QString text;
    };
    mutable std::optional<Commit> pending_;
};

} // namespace orlev

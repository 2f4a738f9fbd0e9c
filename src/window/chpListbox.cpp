#include "window/chpListbox.h"

#include "core/ValueRanges.h"
#include "platform/Platform.h"
#include "window/EventTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <utility>

namespace orlev {

chpListbox::chpListbox(QWidget* parent) : QTableView(parent), rows_(new EventTableModel(this))
{
    setModel(rows_);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setDragEnabled(false);
    // Tab leaves the table instead of walking its cells; otherwise the focus
    // leaving a hidden table would also move its selection to another row.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setVisible(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont tableFont(QStringLiteral("Calibri"));
    tableFont.setPixelSize(14);
    setFont(tableFont);
    // A column added to the table joins the selected row, without telling
    // anyone of a selection change: the row stays the one selected.
    connect(model(), &QAbstractItemModel::columnsInserted, this, [this] {
        const int row = selectedRow();
        if (row < 0)
            return;
        const bool wasQuiet = std::exchange(quiet_, true);
        selectRow(row);
        quiet_ = wasQuiet;
    });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& cell) { emit cellClicked(cell.row(), cell.column()); });
}

int chpListbox::rowCount() const
{
    return rows_->rowCount();
}

int chpListbox::columnCount() const
{
    return rows_->columnCount();
}

void chpListbox::setColumnCount(int count)
{
    rows_->setColumnCount(count);
}

int chpListbox::selectedRow() const
{
    // Any selected cell names the row: a column added after the row was
    // selected is not part of the selection until the row is selected again.
    // The selection is asked for its ranges, never for each selected cell.
    for (const QItemSelectionRange& range : selectionModel()->selection())
        if (range.isValid())
            return range.top();
    return -1;
}

void chpListbox::setSelectedRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    selectRow(row);
}

QString chpListbox::cellText(int row, int column) const
{
    return rows_->cellText(row, column);
}

void chpListbox::setHeadings(const QStringList& headings)
{
    rows_->setHeadings(headings);
}

QString chpListbox::heading(int column) const
{
    return rows_->heading(column);
}

QString chpListbox::columnWidthsText() const
{
    QStringList widths;
    for (int column = 0; column < columnCount(); ++column)
        widths.append(QString::number(columnWidth(column)));
    return widths.join(QStringLiteral(", "));
}

void chpListbox::setColumnWidthsText(const QString& widths)
{
    setColumnWidths(widthsIn(widths));
}

QList<int> chpListbox::widthsIn(const QString& widths)
{
    QList<int> result;
    for (const QString& entry : widths.split(QLatin1Char(','))) {
        bool ok = false;
        const int width = entry.trimmed().toInt(&ok);
        result.append(ok && width > 0 ? width : 0);
    }
    return result;
}

void chpListbox::setColumnWidths(const QList<int>& widths)
{
    const int count = std::min<int>(widths.size(), columnCount());
    // A heading that repaints as a column is resized finds that column's
    // place, a pass over all columns: with many to resize, the heading
    // repaints once, after the last.
    QHeaderView* header = horizontalHeader();
    bool repaintAfter = false;
    const auto repaint = qScopeGuard([header, &repaintAfter] {
        if (repaintAfter)
            header->setUpdatesEnabled(true);
    });
    for (int column = 0; column < count; ++column) {
        if (widths.at(column) <= 0)
            continue;
        const int width = ValueRanges::clamp(widths.at(column), ValueRanges::kSize);
        if (width == columnWidth(column))
            continue;
        if (!repaintAfter && header->updatesEnabled()) {
            header->setUpdatesEnabled(false);
            repaintAfter = true;
        }
        setColumnWidth(column, width);
    }
}

void chpListbox::editCell(int row, int column)
{
    const QModelIndex cell = rows_->index(row, column);
    if (!cell.isValid())
        return;
    rows_->setEditableCell(cell);
    edit(cell);
}

void chpListbox::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab and Shift+Tab: the view's own move to the next cell would start
    // from its current cell, which a refill by the commit has put back at
    // the start of the row, and could open the cell just committed again
    // (still editable until the editor is gone). It is told instead.
    int step = 0;
    if (hint == QAbstractItemDelegate::EditNextItem)
        step = 1;
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        step = -1;
    const int column = rows_->editableCell().column();
    // The commit may refill the table; no cell stays editable.
    QTableView::closeEditor(editor, step != 0 ? QAbstractItemDelegate::NoHint : hint);
    rows_->setEditableCell(QModelIndex());
    if (step != 0 && column >= 0)
        emit cellEditTabbed(column, step);
}

void chpListbox::endCellEdit()
{
    if (!isEditingCell())
        return;
    QWidget* editor = QApplication::focusWidget();
    if (!editor || !viewport()->isAncestorOf(editor))
        editor = viewport()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void chpListbox::showCell(int row, int column)
{
    const QModelIndex cell = rows_->index(row, column);
    if (!cell.isValid())
        return;
    const QScopedValueRollback<bool> along(sideways_, true);
    scrollTo(cell);
}

void chpListbox::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Selecting a row makes the cell at the left edge current, and a click
    // makes the clicked cell current: bringing either fully into sight
    // would move the columns under the pointer between a press and its
    // release, so the click would open another cell or none.
    if (sideways_) {
        QTableView::scrollTo(index, hint);
        return;
    }
    QScrollBar* bar = horizontalScrollBar();
    const int position = bar->value();
    QTableView::scrollTo(index, hint);
    bar->setValue(position);
}

void chpListbox::keyboardSearch(const QString&)
{
    Platform::instance().beep();
}

void chpListbox::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: {
        const QScopedValueRollback<bool> along(sideways_, true);
        QTableView::keyPressEvent(event);
        return;
    }
    case Qt::Key_Space:
        // A blank is typed text too: the view would select the current
        // cell's row with it, even with no row selected.
        if ((modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
            keyboardSearch(event->text());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex chpListbox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    endCellEdit();
    return QTableView::moveCursor(action, modifiers);
}

void chpListbox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // Only a change of row is told: a column taken away from the selected
    // row changes the selected cells, not the row, and whoever listens may
    // change the columns again while the model is still removing them.
    const int row = selectedRow();
    if (quiet_ || row == toldRow_)
        return;
    toldRow_ = row;
    emit selectedRowChanged();
}

} // namespace orlev

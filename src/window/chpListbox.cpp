#include "window/chpListbox.h"

#include "core/ValueRanges.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <utility>

namespace orlev {

chpListbox::chpListbox(QWidget* parent) : QTableWidget(parent)
{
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
}

int chpListbox::selectedRow() const
{
    // Any selected cell names the row: a column added after the row was
    // selected is not part of the selection until the row is selected again.
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    return cells.isEmpty() ? -1 : cells.first().row();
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
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void chpListbox::setCellText(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    if (QTableWidgetItem* cell = item(row, column)) {
        // Rows added or taken above a cell leave the place its item
        // remembers out of date, and telling the item's change would search
        // the whole table for it. Taken out and put back, it is told at its
        // place directly.
        takeItem(row, column);
        cell->setText(text);
        setItem(row, column, cell);
        return;
    }
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    setItem(row, column, cell);
}

void chpListbox::setHeadings(const QStringList& headings)
{
    const int shown = std::min<int>(headings.size(), columnCount());
    for (int column = 0; column < shown; ++column) {
        QTableWidgetItem* head = horizontalHeaderItem(column);
        if (!head) {
            head = new QTableWidgetItem;
            setHorizontalHeaderItem(column, head);
        }
        head->setText(headings.at(column));
    }
}

QString chpListbox::heading(int column) const
{
    const QTableWidgetItem* head = horizontalHeaderItem(column);
    return head ? head->text() : QString();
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
    for (int column = 0; column < count; ++column) {
        if (widths.at(column) <= 0)
            continue;
        const int width = ValueRanges::clamp(widths.at(column), ValueRanges::kSize);
        if (width != columnWidth(column))
            setColumnWidth(column, width);
    }
}

void chpListbox::editCell(QTableWidgetItem& cell)
{
    cell.setFlags(cell.flags() | Qt::ItemIsEditable);
    editedCell_ = indexFromItem(&cell);
    editItem(&cell);
}

void chpListbox::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The commit may refill the table; the index follows its cell, or is
    // gone with it.
    QTableWidget::closeEditor(editor, hint);
    if (QTableWidgetItem* cell = itemFromIndex(editedCell_))
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    editedCell_ = QPersistentModelIndex();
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

void chpListbox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableWidget::selectionChanged(selected, deselected);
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

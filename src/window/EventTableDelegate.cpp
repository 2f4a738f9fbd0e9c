/*
 * Paints each event-table cell in layers through the cell-picture cache, and sends in-place edits
 * to a commit handler instead of the model. createEditor makes a frameless line edit, hands it the
 * editor filter and remembers it. setModelData only records a pending commit when the text
 * changed. destroyEditor, which the view calls after setModelData, lets the base class destroy the
 * editor and then hands any pending commit to the handler.
 */
#include "window/EventTableDelegate.h"

#include "core/TextMetrics.h"

#include <QLineEdit>
#include <QPainter>

namespace orlev {

EventTableDelegate::EventTableDelegate(ColoursSource colours, CommitHandler commit, QObject* parent)
    : QStyledItemDelegate(parent), colours_(std::move(colours)), commit_(std::move(commit))
{
}

void EventTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    // Asked anew on every paint, so a change of the document's colours shows at the next paint.
    const EventTablePainting::Colours colours = colours_();
    const bool eventRow =
        EventTablePainting::isEventRow(index.siblingAtColumn(0).data(Qt::DisplayRole).toString());
    QStyleOptionViewItem look(option);
    initStyleOption(&look, index);
    const EventTableCellPictures::Extra extra{index.row() % 2, eventRow, colours.light, colours.dark};
    pictures_.draw(*painter, look, extra, [&](QPainter& onto) {
        // The stripe under the text, the text (with the highlight on the
        // selected row), then the rules over both, so they show on the
        // selected row too.
        onto.save();
        // Clipped to the cell so the stripe cannot spill into neighbouring cells.
        onto.setClipRect(option.rect);
        // A selected cell gets no stripe; the base paint fills it with the highlight instead.
        if (!option.state.testFlag(QStyle::State_Selected))
            EventTablePainting::fillCell(onto, option.rect, index.row(), colours);
        onto.restore();
        // The base paint calls the overridden initStyleOption, so the text it draws is already cut
        // to the cell's width.
        QStyledItemDelegate::paint(&onto, option, index);
        onto.save();
        onto.setClipRect(option.rect);
        EventTablePainting::drawRules(onto, option.rect, eventRow, colours);
        onto.restore();
    });
}

void EventTableDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = TextMetrics::partThatCanShow(option->text, option->rect.width());
}

QWidget* EventTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    if (editorFilter_)
        editor->installEventFilter(editorFilter_);
    // Held by a QPointer, so openEditor() gives null once this editor has been destroyed.
    openEditor_ = editor;
    return editor;
}

void EventTableDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                      const QModelIndex& index) const
{
    const auto* lineEdit = qobject_cast<QLineEdit*>(editor);
    if (!lineEdit || !commit_)
        return;
    const QString text = lineEdit->text();
    // Unchanged text leaves nothing pending, so closing the editor commits nothing.
    if (text == index.data(Qt::DisplayRole).toString())
        return;
    pending_ = Commit{index.row(), index.column(), text};
}

void EventTableDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    QStyledItemDelegate::destroyEditor(editor, index);
    if (!pending_)
        return;
    // Copied and cleared before the handler runs, so whatever the handler sets off finds no commit
    // pending.
    const Commit commit = *pending_;
    pending_.reset();
    commit_(commit.row, commit.column, commit.text);
}

} // namespace orlev

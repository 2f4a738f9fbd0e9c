/*
 * Builds and reads the preferences window's event column list in a QTableWidget. setUp configures
 * the table once, appendRow adds rows in order, and the accessors read or set the check boxes by
 * row. A row's index decides its kind: below kAlwaysActiveRows, the name cell has a blank icon
 * where the check box would be, and isActive answers true without looking at the cell. A
 * StripeDelegate, parented to the table, paints the stripe colour under even rows before the usual
 * item painting.
 */
#include "prefs/EventColumnList.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace orlev::EventColumnList {

namespace {

// Column 1 holds only the drawn box and takes whatever width is left, because setUp stretches the
// last section.
constexpr int kNameColumnWidth = 200;
// Rows as high as a check box line of the dialog's controls.
constexpr int kRowHeight = 20;

// Paints the stripe behind every even row; the item itself (check box, text,
// selection highlight) is drawn over it as usual.
class StripeDelegate : public QStyledItemDelegate {
public:
    StripeDelegate(std::function<quint32()> stripe, QObject* parent)
        : QStyledItemDelegate(parent), stripe_(std::move(stripe))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // Rows count from 0, so rows 0, 2, 4 and so on get the stripe. Only the low 24 bits count,
        // and QColor(QRgb) makes the colour opaque: 0x12345678 paints as opaque 0x345678.
        if (index.row() % 2 == 0)
            painter->fillRect(option.rect, QColor(QRgb(stripe_() & 0xFFFFFF)));
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    std::function<quint32()> stripe_;
};

// A blank picture as wide as a check box: it stands where the check box
// would, so the names of the always-active rows line up with the others.
QIcon checkBoxGap(const QTableWidget& list)
{
    const QStyle* style = list.style();
    // Sized by the style's check box indicator, the same size setUp gives the table's icons, so
    // the gap is exactly one box wide.
    QPixmap blank(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &list),
                  style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &list));
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

QTableWidgetItem* checkItem(const QString& text, bool checked)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool checked(const QTableWidget& list, int row, int column)
{
    const QTableWidgetItem* cell = list.item(row, column);
    // A missing cell counts as unchecked, so a row past the end reads false.
    return cell && cell->checkState() == Qt::Checked;
}

} // namespace

void setUp(QTableWidget& list, std::function<quint32()> stripe)
{
    list.setColumnCount(2);
    list.setRowCount(0);
    list.verticalHeader()->hide();
    list.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list.verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = list.horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(true);
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    list.setColumnWidth(0, kNameColumnWidth);
    list.setSortingEnabled(false);
    list.setShowGrid(false);
    list.setWordWrap(false);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setDragDropMode(QAbstractItemView::NoDragDrop);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list.setTabKeyNavigation(false);
    const QStyle* style = list.style();
    // Matches checkBoxGap's pixmap, so the blank icon keeps the width of a check box when it is
    // drawn.
    list.setIconSize(QSize(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &list),
                           style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &list)));
    list.setItemDelegate(new StripeDelegate(std::move(stripe), &list));
}

void appendRow(QTableWidget& list, const QString& name, bool active, bool drawn)
{
    const int row = list.rowCount();
    list.insertRow(row);
    QTableWidgetItem* nameItem = nullptr;
    // The row's position decides this, not `active`: the first three rows appended (indexes 0, 1
    // and 2) get no active box whatever `active` says.
    if (row < kAlwaysActiveRows) {
        nameItem = new QTableWidgetItem(checkBoxGap(list), name);
        nameItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    } else {
        nameItem = checkItem(name, active);
    }
    list.setItem(row, 0, nameItem);
    list.setItem(row, 1, checkItem(QString(), drawn));
}

QString name(const QTableWidget& list, int row)
{
    const QTableWidgetItem* cell = list.item(row, 0);
    return cell ? cell->text() : QString();
}

bool isActive(const QTableWidget& list, int row)
{
    return row < kAlwaysActiveRows || checked(list, row, 0);
}

bool isDrawn(const QTableWidget& list, int row)
{
    return checked(list, row, 1);
}

void setDrawn(QTableWidget& list, int row, bool drawn)
{
    // A row with no cell in column 1 is left as it is.
    if (QTableWidgetItem* cell = list.item(row, 1))
        cell->setCheckState(drawn ? Qt::Checked : Qt::Unchecked);
}

} // namespace orlev::EventColumnList

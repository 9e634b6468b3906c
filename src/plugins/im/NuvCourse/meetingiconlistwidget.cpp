/*
 * Shows people as a wrapping grid of avatar cells and sizes itself to the number of rows.
 * addMeetingItem pairs a list row with a cell widget and keeps both in parallel lists; cell clicks
 * come out as signals of this widget that carry the cell. After adding or clearing, updateHeight
 * has to be called for the height to follow.
 */
#include "meetingiconlistwidget.h"

#include "meetingiconlistwidgetitem.h"

#include "NuvUtils/globalstyle.h"

#include <QPixmap>

MeetingIconListWidget::MeetingIconListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setViewMode(QListView::IconMode);
    setUniformItemSizes(true);
    GlobalStyle::getInstance()->applyCurrentStyle(this, QStringLiteral("QListWidget_NoneBorder"));
    GlobalStyle::getInstance()->disableOsFocusEffect(this);
    setFixedHeight(kRowHeight);
}

MeetingIconListWidget::~MeetingIconListWidget() = default;

MeetingIconListWidgetItem *MeetingIconListWidget::addMeetingItem(const QPixmap &avatar,
                                                                 const QString &name,
                                                                 bool deletable)
{
    const QString shown = name.isEmpty() ? qtTrId("ID_courseutils_Anonymous") : name;
    auto *cell = new MeetingIconListWidgetItem;
    cell->setIconAndName(avatar, shown);
    cell->setDeleteVisible(deletable);
    connect(cell, &MeetingIconListWidgetItem::itemClicked, this,
            [this, cell] { emit meetingItemPressed(cell); });
    connect(cell, &MeetingIconListWidgetItem::itemDeleteClicked, this,
            [this, cell] { emit meetingItemDeletePressed(cell); });
    m_items.append(cell);
    cell->setToolTip(MeetingIconListWidgetItem::toolTipForName(shown));

    auto *row = new QListWidgetItem;
    row->setSizeHint(QSize(MeetingIconListWidgetItem::kWidth, MeetingIconListWidgetItem::kHeight));
    row->setFlags(Qt::NoItemFlags);
    addItem(row);
    m_rows.append(row);
    // The view takes ownership of the cell here, so the cell goes with its row; m_items holds
    // QPointers that turn null then.
    setItemWidget(row, cell);
    return cell;
}

QList<QPointer<MeetingIconListWidgetItem>> MeetingIconListWidget::meetingItems() const
{
    return m_items;
}

int MeetingIconListWidget::indexOfItem(const MeetingIconListWidgetItem *item) const
{
    // Without this check a null argument would match an entry whose cell is already destroyed.
    if (!item)
        return -1;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).data() == item)
            return i;
    }
    return -1;
}

int MeetingIconListWidget::meetingItemCount() const
{
    return m_rows.size();
}

void MeetingIconListWidget::clearMeetingItems()
{
    // Both lists are emptied first, as clear() deletes the rows they point to.
    m_items.clear();
    m_rows.clear();
    clear();
}

void MeetingIconListWidget::updateHeight()
{
    const int cells = m_items.size();
    // Rounds up: 7 cells in 3 columns give 2 + 1 = 3 rows.
    const int rows = cells / m_columns + (cells % m_columns ? 1 : 0);
    // Passing through 0 makes the next call a real change even if the height comes out the same.
    setFixedHeight(0);
    setFixedHeight(rows > 0 ? qMin(rows * kRowHeight, m_maxHeight) : kRowHeight);
}

int MeetingIconListWidget::currentHeight() const
{
    return height();
}

#include "meetingiconlistwidget.h"

#include "meetingiconlistwidgetitem.h"

#include "NuvUtils/globalstyle.h"

#include <QPixmap>
#include <QTimer>

MeetingIconListWidget::MeetingIconListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setViewMode(QListView::IconMode);
    setUniformItemSizes(true);
    // Cells stay where they were added and rewrap with the width; rows of 64 px fill the height.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Nothing in it is selected or typed into; the cells take the presses.
    setFocusPolicy(Qt::NoFocus);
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

    beginRebuild();
    auto *row = new QListWidgetItem;
    row->setSizeHint(QSize(MeetingIconListWidgetItem::kWidth, MeetingIconListWidgetItem::kHeight));
    row->setFlags(Qt::NoItemFlags);
    addItem(row);
    m_rows.append(row);
    setItemWidget(row, cell);
    return cell;
}

QList<QPointer<MeetingIconListWidgetItem>> MeetingIconListWidget::meetingItems() const
{
    return m_items;
}

int MeetingIconListWidget::indexOfItem(const MeetingIconListWidgetItem *item) const
{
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
    return count();
}

void MeetingIconListWidget::clearMeetingItems()
{
    m_items.clear();
    m_rows.clear();
    clear();
}

void MeetingIconListWidget::beginRebuild()
{
    // A shown view lays out every cell again for each row added, which makes a rebuild of
    // hundreds of cells slow; hidden until the rebuild is over (the height is fitted, or the
    // event loop comes back), it lays them out once.
    if (m_rebuilding || !isVisible())
        return;
    m_rebuilding = true;
    hide();
    QTimer::singleShot(0, this, &MeetingIconListWidget::endRebuild);
}

void MeetingIconListWidget::endRebuild()
{
    if (!m_rebuilding)
        return;
    m_rebuilding = false;
    show();
}

void MeetingIconListWidget::updateHeight()
{
    endRebuild();
    const int cells = count();
    const int rows = cells / m_columns + (cells % m_columns ? 1 : 0);
    setFixedHeight(0);
    setFixedHeight(rows > 0 ? qMin(rows * kRowHeight, m_maxHeight) : kRowHeight);
}

int MeetingIconListWidget::currentHeight() const
{
    return height();
}

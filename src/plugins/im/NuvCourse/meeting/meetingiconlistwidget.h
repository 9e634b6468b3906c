#pragma once

#include <QList>
#include <QListWidget>
#include <QPointer>

class MeetingIconListWidgetItem;
class QPixmap;

// An icon-mode list of participant cells. It knows no kinds of cells; its callers put an add cell
// first where they offer one. Cells live as long as their rows: the list keeps guarded pointers,
// so a cell destroyed with its row reads as null, never as a dangling pointer.
class MeetingIconListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit MeetingIconListWidget(QWidget *parent = nullptr);
    ~MeetingIconListWidget() override;

    static constexpr int kColumns = 8;
    static constexpr int kRowHeight = 64;
    static constexpr int kMaxHeight = 250;

    MeetingIconListWidgetItem *addMeetingItem(const QPixmap &avatar, const QString &name,
                                              bool deletable);
    QList<QPointer<MeetingIconListWidgetItem>> meetingItems() const;
    // The cell's position, -1 when the list does not show it (also for a cell already gone).
    int indexOfItem(const MeetingIconListWidgetItem *item) const;
    int meetingItemCount() const;
    void clearMeetingItems();
    // Fixes the height to the rows of cells (8 a row, 64 px each, at most 250; 64 when empty).
    void updateHeight();
    int currentHeight() const;

signals:
    void meetingItemPressed(MeetingIconListWidgetItem *item);
    void meetingItemDeletePressed(MeetingIconListWidgetItem *item);

private:
    void beginRebuild();
    void endRebuild();

    int m_columns = kColumns;
    int m_maxHeight = kMaxHeight;
    QList<QPointer<MeetingIconListWidgetItem>> m_items;
    QList<QListWidgetItem *> m_rows;
    bool m_rebuilding = false;
};

#pragma once

#include "NuvCommonEngine/clusterid.h"
#include "NuvCourseEngine/lessonlistener.h"

#include <QHash>
#include <QPoint>
#include <QWidget>

#include <vector>

class QListWidget;
class QListWidgetItem;

namespace Ui {
class ListenerListWidget;
}

// The popup of a lesson's students: a white panel with a shadow and a small pointer, listing the
// students (lesson role 1) as avatar tiles with their nicknames; nicknames and avatars that
// arrive later fill the tiles in place. A loading text shows until the listeners are handed in,
// a no-students text when there are none. A frameless popup window: a click outside closes it,
// and closing deletes it. GUI thread only.
class ListenerListWidget : public QWidget
{
    Q_OBJECT
public:
    // Where the panel lies against the anchor point.
    enum EnDirection {
        DirectionBelow = 1,
        DirectionAbove = 2,
    };
    static constexpr int TilesPerRow = 7;
    static constexpr int MaxRows = 3;
    static constexpr int RowHeight = 80;

    explicit ListenerListWidget(QWidget *parent = nullptr);
    ~ListenerListWidget() override;

    // The pointer's distance from the panel's left edge.
    int pointerOffset() const { return m_pointerOffset; }
    int direction() const { return m_direction; }

public slots:
    // Shows the students of listeners; an empty map means "still loading".
    void setUserList(quint64 courseId, NuvEngine::LessonListenerMap listeners);
    // Shows the popup with its pointer's tip at the global point: below it (1) or above it (2).
    void showWidget(QPoint pointTo, int direction);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void updateListenerName(const NuvEngine::ClusterID &id, const std::vector<quint64> &members);
    void updateListenerAvatar(const std::vector<quint64> &users);

private:
    void fillData(const QList<QSharedPointer<NuvEngine::LessonListener>> &listeners, QListWidget *listWidget);
    bool nicknameFlag() const;
    QPixmap tilePicture(quint64 uid) const;

    Ui::ListenerListWidget *ui = nullptr;
    quint64 m_courseId = 0;
    QPoint m_pointTo;
    int m_direction = DirectionBelow;
    bool m_empty = false;
    int m_pointerOffset = 120;
    QHash<quint64, QListWidgetItem *> m_tiles;
    QHash<quint64, QListWidgetItem *> m_avatarWaits;
};

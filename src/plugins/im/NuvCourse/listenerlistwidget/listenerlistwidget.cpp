/*
 * Fills a popup with student tiles, then places it beside an anchor point and paints its pointer.
 * setUserList empties the list and has fillData look up nicknames, sort by them and create the
 * tiles. m_tiles maps each uid to its tile for a later nickname, m_avatarWaits does so for
 * listeners whose nickname was still unknown, and an entry is dropped once it has been served.
 * showWidget stores the anchor and side, which resizeEvent uses to move the popup and paintEvent
 * to draw the pointer.
 */
#include "listenerlistwidget.h"

#include "nuvcourselog/nuvcourselog.h"
#include "ui_listenerlistwidget.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvTouchSupport/nuvgesture.h"
#include "NuvUtils/imageop.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/nuvutilswidgets.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <map>

using namespace NuvEngine;

namespace {

// Distance in pixels from the panel's left edge to the pointer's tip, for a panel with only a
// message and for one with tiles.
constexpr int EmptyPointerOffset = 30;
constexpr int ListPointerOffset = 120;
// Half the pointer's base and also its height: the triangle is 14 px wide and 7 px high.
constexpr int PointerHalf = 7;
// The height must stay equal to RowHeight, because fillData sizes the list as a whole number of
// rows.
const QSize TileSize(60, 80);
constexpr int TileNamePixelSize = 12;

// Escaped inside rich text: a nickname is another user's words.
QString nicknameToolTip(const QString &nickname)
{
    return QLatin1String("<qt>") + nickname.toHtmlEscaped() + QLatin1String("</qt>");
}

// Keeps the order of the list; the entries must not be null.
std::vector<quint64> uidsOf(const QList<LessonListenerPtr> &listeners)
{
    std::vector<quint64> uids;
    uids.reserve(size_t(listeners.size()));
    for (const LessonListenerPtr &listener : listeners)
        uids.push_back(listener->uid);
    return uids;
}

} // namespace

ListenerListWidget::ListenerListWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ListenerListWidget)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Popup | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // Leaves the margins around the panel see-through, where the shadow and the pointer are drawn.
    setAttribute(Qt::WA_TranslucentBackground);

    connect(ContactsEngine::instance(), &ContactsEngine::updateClusterMemberNicknames, this,
            &ListenerListWidget::updateListenerName);
    // Queued, so the slot runs from the event loop: a signal raised while fillData is still
    // building tiles is handled after they are entered in the maps.
    connect(AvatarManager::instance(), &AvatarManager::userAvatarChanged, this,
            &ListenerListWidget::updateListenerAvatar, Qt::QueuedConnection);

    QListWidget *list = ui->listWidget_student;
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    NuvGesture::grabScrollAreaScroller(list);
    list->setStyleSheet(QStringLiteral("background-color: white; color: black;"));
    list->setFocusPolicy(Qt::NoFocus);
    // A name wider than its tile goes on to a second line under the avatar rather than being cut:
    // two lines of names fit under the avatar in the names' own size, not the caption's.
    list->setWordWrap(true);
    QFont names = list->font();
    names.setPixelSize(TileNamePixelSize);
    list->setFont(names);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 127));
    shadow->setBlurRadius(24);
    setGraphicsEffect(shadow);
}

ListenerListWidget::~ListenerListWidget()
{
    // The maps do not own the items. Deleting ui frees only the struct of pointers; the list and
    // its items go with the child widgets.
    m_tiles.clear();
    m_avatarWaits.clear();
    delete ui;
}

void ListenerListWidget::setUserList(quint64 courseId, LessonListenerMap listeners)
{
    m_courseId = courseId;
    QList<LessonListenerPtr> students;
    if (listeners) {
        // values(key) answers the newest first; the popup lists them in the map's order.
        for (auto it = listeners->constFind(LessonRoleStudent);
             it != listeners->cend() && it.key() == LessonRoleStudent; ++it) {
            students.append(it.value());
        }
    }
    // clear() deletes the items, so both maps must be emptied before anything looks up a tile
    // again.
    ui->listWidget_student->clear();
    ui->groupBox_student->hide();
    m_tiles.clear();
    m_avatarWaits.clear();

    ui->groupBox_student->setTitle(qtTrId("ID_listenerlist_Student").arg(students.size()));
    m_empty = students.isEmpty();
    ui->label_noMember->setVisible(m_empty);
    // A null or empty map means the listeners have not arrived; a map that holds only other roles
    // means there are no students. With students the label is hidden and its text does not matter.
    if (!listeners || listeners->isEmpty())
        ui->label_noMember->setText(qtTrId("ID_Loading_Load"));
    else if (m_empty)
        ui->label_noMember->setText(qtTrId("ID_listenerlist_NoStudents"));
    fillData(students, ui->listWidget_student);
}

void ListenerListWidget::showWidget(QPoint pointTo, int direction)
{
    // Stored before show(), which brings on the resize event that reads them.
    m_pointTo = pointTo;
    m_direction = direction;
    show();
}

// Used by both nickname lookups, so a name that arrives later is asked for in the same way as the
// first ones. An unknown course gives false.
bool ListenerListWidget::nicknameFlag() const
{
    const CourseInfoPtr course = CourseEngine::instance()->courseInfo(m_courseId);
    if (!course)
        return false;
    const int type = course->classType;
    return type != 1 && type != 7 && type != 8;
}

QPixmap ListenerListWidget::tilePicture(quint64 uid) const
{
    return ImageOp::magicAvatarSvg(AvatarManager::instance()->getUserAvatar(uid),
                                   ui->listWidget_student->iconSize(), NuvUtils::screenDeviceRatio(this));
}

void ListenerListWidget::fillData(const QList<LessonListenerPtr> &listeners, QListWidget *listWidget)
{
    if (listeners.isEmpty()) {
        listWidget->parentWidget()->hide();
        return;
    }
    const std::vector<quint64> uids = uidsOf(listeners);
    qCInfo(nuvCourseLog) << "get cluster member nickname, cid" << m_courseId << "targets:" << uids;
    const ContactsEngine::NicknameMap known = ContactsEngine::instance()->getClusterMemberNicknames(
        ClusterID(m_courseId, 0), uids, {}, false, nicknameFlag(), false, false, false);
    auto nicknameOf = [&known](quint64 uid) {
        const auto found = known.find(uid);
        // Listeners without a nickname yet are compared as empty strings. Their tiles keep that
        // place when the name arrives, as the list is not sorted again.
        return found == known.end() ? QString() : found->second;
    };

    QList<LessonListenerPtr> sorted = listeners;
    std::sort(sorted.begin(), sorted.end(), [&](const LessonListenerPtr &a, const LessonListenerPtr &b) {
        return NuvUtils::localeCompare(nicknameOf(a->uid), nicknameOf(b->uid)) < 0;
    });

    for (const LessonListenerPtr &listener : qAsConst(sorted)) {
        const QString nickname = nicknameOf(listener->uid);
        auto *item = new QListWidgetItem(QIcon(tilePicture(listener->uid)), nickname, listWidget);
        if (!nickname.isEmpty())
            item->setToolTip(nicknameToolTip(nickname));
        item->setSizeHint(TileSize);
        m_tiles.insert(listener->uid, item);
        if (known.find(listener->uid) == known.end())
            m_avatarWaits.insert(listener->uid, item);
    }
    // Rounds up to full rows and stops at MaxRows: 15 students give (15 + 6) / 7 = 3 rows, or 240
    // px, while 30 would need 5 and get 3, with the rest reached by scrolling.
    const int rows = qMin(MaxRows, (listWidget->count() + TilesPerRow - 1) / TilesPerRow);
    listWidget->setFixedHeight(rows * RowHeight);
    listWidget->parentWidget()->show();
}

void ListenerListWidget::updateListenerName(const ClusterID &id, const std::vector<quint64> &members)
{
    // The signal comes for any cluster; only the one of this course, with second id 0, matters
    // here.
    if (!(id == ClusterID(m_courseId, 0)))
        return;
    qCInfo(nuvCourseLog) << "get cluster member nickname, cid" << m_courseId << "members:" << members;
    const ContactsEngine::NicknameMap known = ContactsEngine::instance()->getClusterMemberNicknames(
        id, members, {}, false, nicknameFlag(), false, false, false);
    for (quint64 uid : members) {
        const auto found = known.find(uid);
        const auto tile = m_tiles.find(uid);
        // A uid still without a name keeps its entry and waits for the next signal.
        if (found == known.end() || tile == m_tiles.end())
            continue;
        tile.value()->setText(found->second);
        m_tiles.erase(tile);
    }
}

void ListenerListWidget::updateListenerAvatar(const std::vector<quint64> &users)
{
    // The first signal for a waiting uid sets the picture and ends the wait; later ones for it are
    // passed over.
    for (quint64 uid : users) {
        const auto wait = m_avatarWaits.find(uid);
        if (wait == m_avatarWaits.end())
            continue;
        if (QListWidgetItem *tile = wait.value())
            tile->setIcon(QIcon(tilePicture(uid)));
        m_avatarWaits.erase(wait);
    }
}

void ListenerListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_pointerOffset = m_empty ? EmptyPointerOffset : ListPointerOffset;
    // Puts the popup's bottom edge at the anchor for DirectionAbove and its top edge there for
    // DirectionBelow. With the anchor at (500, 400), a height of 300, a left margin of 10 and
    // offset 120, the popup above goes to (370, 100), and the pointer's tip is at x = 370 + 10 +
    // 120 = 500.
    const int dy = m_direction == DirectionAbove ? -height() : 0;
    move(m_pointTo + QPoint(-m_pointerOffset - layout()->contentsMargins().left(), dy));
}

void ListenerListWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    const QRect r = rect().marginsRemoved(layout()->contentsMargins());
    // The same offset resizeEvent used for the move, which keeps the tip at the anchor's x. The
    // triangle lies outside r, so the top and bottom margins need at least PointerHalf pixels.
    const int x = r.left() + m_pointerOffset;
    QPolygonF triangle;
    if (m_direction == DirectionBelow) {
        triangle << QPointF(x - PointerHalf, r.top()) << QPointF(x, r.top() - PointerHalf)
                 << QPointF(x + PointerHalf, r.top());
    } else if (m_direction == DirectionAbove) {
        triangle << QPointF(x - PointerHalf, r.bottom()) << QPointF(x, r.bottom() + PointerHalf)
                 << QPointF(x + PointerHalf, r.bottom());
    } else {
        // A direction other than the two gets no pointer.
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addPolygon(triangle);
    path.closeSubpath();
    painter.fillPath(path, Qt::white);
}

/*
 * Paints the group and lesson rows of a course tree and turns mouse events on lesson rows into
 * signals. Painting and mouse handling each build a CardGeometry from the same row rectangle,
 * index and button flags, so a button is drawn and hit at the same place. Hover and press state
 * sits in card(), which both sides use, and the QPushButton members lend their style sheets to the
 * drawing. setCourse supplies the ids that decide whether the student count appears, and
 * setParentView ties scrolling to the bubble's remembered position.
 */
#include "coursedetaildelegate.h"

#include "coursedetailmodel/coursedetailmodel.h"
#include "lessoncardinteraction/lessoncardstyle.h"

#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvWidgets/nuvtreeview.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QTreeView>

#include <cmath>

using namespace NuvEngine;
using namespace LessonCardStyle;

namespace {

// Larger than ordinary viewport positions, so that after a withdrawal the check against m_bubbleY
// lets the next row with a bubble through.
constexpr int BubbleWithdrawnY = 100000;

const char *const ForwardPage = "班级课程页面";

const char *const TextButtonStyle
    = "QPushButton {    border: none;    background-color: transparent;    color: #666;}"
      "QPushButton:disabled {    color: #666;}";
const char *const PlaybackButtonStyle
    = "QPushButton {    border: none;    image: url(:/course/images/course/play.svg);}"
      "QPushButton:hover, QPushButton:pressed {    image: url(:/course/images/course/play_press.svg);}";
const char *const StudentButtonStyle
    = "QPushButton {    border: none;    margin: 2px 6px 1px 8px;    image: url(:/course/images/course/person.svg);}"
      "QPushButton:hover, QPushButton:pressed {    image: url(:/course/images/course/person_press.svg);}";
const char *const StudyReportButtonStyle
    = "QPushButton {    image: url(:/course/images/course/study_report.svg);    border: none;}"
      "QPushButton:hover, QPushButton:pressed {    image: url(:/course/images/course/study_report_press.svg);}";
const char *const KeJianBanShuButtonStyle
    = "QPushButton {    image: url(:/course/images/course/KeJianBanShu_normal.svg);    border: none;}"
      "QPushButton:hover, QPushButton:pressed {    image: url(:/course/images/course/KeJianBanShu_hover.svg);}";

const QColor Divider(QStringLiteral("#f0f0f0"));

// The button gets no parent, so the returned pointer is its sole owner.
std::unique_ptr<QPushButton> templateButton(const char *styleSheet)
{
    auto button = std::make_unique<QPushButton>();
    button->setStyleSheet(QString::fromUtf8(styleSheet));
    return button;
}

// Rounds up: a text measuring 40.2 px gets 41. Rounded down, the teacher's name could be elided
// although there was room for it.
int textWidth12(const QString &text)
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    return int(std::ceil(QFontMetricsF(font).size(Qt::TextSingleLine, text).width()));
}

int buttonTypesOf(const QModelIndex &index)
{
    return int(index.data(CourseDetailModel::ButtonTypesRole).value<CourseDetailModel::ButtonTypes>());
}

// The bubble's anchor in viewport coordinates, cut to whole pixels.
QPoint topCentre(const QRectF &rect)
{
    return QPoint(int(rect.center().x()), int(rect.top()));
}

// The enter, prepare and number tab shape: rounded on the right, square on the left.
QPainterPath rightRounded(const QRectF &rect)
{
    // The added rectangle ends 10 px before the right edge and fills the two left corners. On the
    // 28 px number tab it covers 18 px. The right corners stay round as long as CardRadius is no
    // more than 10.
    QPainterPath path;
    path.addRoundedRect(rect, CardRadius, CardRadius);
    QPainterPath square;
    square.addRect(rect.adjusted(0, 0, -10, 0));
    return path.united(square);
}

} // namespace

// Works out every rectangle of a card once, for painting and for hit testing. Text columns are
// measured from the left edge, the action block and the icon slots from the right, and the teacher
// and student columns in between depend on the measured texts. Slots are set for absent buttons
// too; whether a slot is used is up to the caller's flags.
CourseDetailDelegate::CardGeometry::CardGeometry(const QRect &rowRect, const QModelIndex &index,
                                                 int buttonTypes)
{
    // The trim leaves 12 px free on both sides and 10 px below as the gap to the next card. A row
    // spanning x 0 to 399 gives x0 = 12, text from x1 = 59 and a card edge at x17 = 377.
    const QRect r = rowRect.adjusted(12, 0, -12, -10);
    const qreal x0 = r.left();
    const qreal x1 = x0 + 47;
    const qreal x17 = r.right() - 10;
    const qreal x8 = x17;
    const qreal x7 = x8 - ActionColumnWidth;
    const qreal x2 = x7 - 8;
    const qreal x3 = x1;
    // Icon slots are laid out from right to left: x9 to x10 is the first, x15 to x16 the second,
    // x13 to x14 the third.
    const qreal x10 = x17 - IconSlotRightInset;
    const qreal x9 = x10 - IconSlotWidth;
    const qreal x16 = x9 - IconSlotGap;
    const qreal x15 = x16 - IconSlotWidth;
    const qreal x14 = x15 - IconSlotGap;
    const qreal x13 = x14 - IconSlotWidth;
    // With y0 at 0 the name takes 5 to 33, the teacher 29 to 54, and the time starts at 50. The
    // bands overlap by 4 px, which works because each text is centred vertically in its own band.
    const qreal y0 = r.top();
    const qreal y1 = y0 + 5;
    const qreal y2 = y1 + 28;
    const qreal y3 = y2 - 4;
    const qreal y4 = y3 + 25;
    const qreal y5 = y3 - 4;
    const qreal y6 = y4 + 2;
    const qreal y7 = y4 - 4;
    const qreal y8 = r.bottom() - 5;
    const qreal y9 = y0 + 26;
    const qreal y10 = y9 + 28;
    const qreal y11 = r.bottom();

    const int tw = textWidth12(index.data(CourseDetailModel::TeacherNameRole).toString());
    countWidth = textWidth12(studentCountText(index.data(CourseDetailModel::StudentCountRole).toInt()));
    qreal x4, x5, x6;
    // The 36 is the 12 px gap before the student icon plus the icon's 24 px. With x1 = 59, x2 =
    // 300, a name of 180 and a count of 40, the sum is 315. The count then starts at 260, the icon
    // at 236, and the name ends at 224, keeping 165 of its 180 px.
    if (x1 + tw + countWidth + 36 > x2) {
        // The teacher's name gives way so that the count ends before the block.
        x6 = x2 - countWidth;
        x5 = x6 - 24;
        x4 = x5 - 12;
    } else {
        x4 = x3 + tw;
        x5 = x4 + 12;
        x6 = x5 + 24;
    }

    card = QRectF(QPointF(x0, y0), QPointF(x17, y11));
    numberTab = QRectF(QPointF(x0, y0 + 28), QPointF(x0 + 28, y11 - 32));
    nameRight = x2;
    name = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    time = QRectF(QPointF(x1, y7), QPointF(x2, y8));
    teacher = QRectF(QPointF(x3, y3), QPointF(x4, y4));
    students = QRectF(QPointF(x5, y5), QPointF(x6, y6));
    // Wider than the icon by the count's text, so a click on the number works like one on the
    // icon.
    studentsHit = QRectF(QPointF(x5, y5), QPointF(x6 + countWidth, y6));
    block = QRectF(QPointF(x7, y0), QPointF(x8, y11));

    const QRectF slot1(QPointF(x9, y9), QPointF(x10, y10));
    const QRectF slot2(QPointF(x15, y9), QPointF(x16, y10));
    const QRectF slot3(QPointF(x13, y9), QPointF(x14, y10));
    const bool report = buttonTypes & CourseDetailModel::StudyReportButton;
    const bool board = buttonTypes & CourseDetailModel::KeJianBanShuButton;
    // The icons close up towards the right edge: study report first, then the board icon, playback
    // leftmost. With a report and playback but no board, others is 1 and playback takes the second
    // slot; alone it takes the first.
    studyReportSlot = slot1;
    keJianBanShuSlot = report ? slot2 : slot1;
    const int others = int(report) + int(board);
    playbackSlot = others == 2 ? slot3 : (others == 1 ? slot2 : slot1);
}

// The base class receives the role under which a row yields its lesson and a callback for hover
// tips, which is passed on here as the hoverIndex signal.
CourseDetailDelegate::CourseDetailDelegate(QObject *parent)
    : LessonListDelegate(
          CourseDetailModel::SnapshotLessonRole,
          [this](const QModelIndex &index, const QPoint &pos, const QString &text, bool isHide) {
              emit hoverIndex(index, pos, text, isHide);
          },
          parent)
    , m_textButton(templateButton(TextButtonStyle))
    , m_playbackButton(templateButton(PlaybackButtonStyle))
    , m_studentButton(templateButton(StudentButtonStyle))
    , m_studyReportButton(templateButton(StudyReportButtonStyle))
    , m_keJianBanShuButton(templateButton(KeJianBanShuButtonStyle))
{
}

CourseDetailDelegate::~CourseDetailDelegate() = default;

// The count goes in as the translation's plural number. CardGeometry measures this same string, so
// the width it reserves fits what paintLesson draws.
QString CourseDetailDelegate::studentCountText(int count)
{
    return qtTrId("ID_coursedetail_student", count);
}

// canShowClassCount reads these ids during painting and mouse handling. No repaint is requested
// here, so rows already on screen keep their look until they are next painted.
void CourseDetailDelegate::setCourse(quint64 schoolId, quint64 courseId)
{
    m_schoolId = schoolId;
    m_courseId = courseId;
}

void CourseDetailDelegate::setParentView(QTreeView *view)
{
    m_view = view;
    // Scrolling moves the rows away from the remembered bubble position, so that position is
    // dropped. A view of another type is stored without this link.
    if (auto *tree = qobject_cast<NuvTreeView *>(view))
        connect(tree, &NuvTreeView::signalScrolled, this, &CourseDetailDelegate::resetBubbleTipPosition);
}

void CourseDetailDelegate::resetBubbleTipPosition()
{
    m_bubbleY = BubbleYReset;
    // The page may have hidden the bubble: the next paint announces it again, even where it was.
    m_lastBubbleKey.clear();
}

bool CourseDetailDelegate::canShowClassCount() const
{
    return Org::SchoolSettingManager::getInstance()->canShowClassCount(m_schoolId, m_courseId);
}

// A row with a parent is a lesson and a top-level row a group title. LessonRowHeight has to
// include the 10 px that CardGeometry leaves free under the card.
QSize CourseDetailDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option)
    return index.parent().isValid() ? QSize(100, LessonRowHeight) : QSize(100, GroupRowHeight);
}

void CourseDetailDelegate::paintGroup(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    LessonCardInteraction::setPixelSize(painter, 14);
    painter->setPen(GroupTitle);
    painter->drawText(QRectF(option.rect.adjusted(22, 0, -12, 0)), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
}

void CourseDetailDelegate::paintLesson(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    const CardGeometry g(option.rect, index, buttonTypesOf(index));

    painter->setPen(CardBorder);
    painter->setBrush(Qt::white);
    // Smoothing is off for the card's outline, to keep its straight sides crisp, and on again for
    // the curved shapes and texts that follow.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->drawRoundedRect(g.card, CardRadius, CardRadius);

    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(rightRounded(g.numberTab), Accent);
    painter->setPen(Qt::white);
    LessonCardInteraction::setPixelSize(painter, 12);
    painter->drawText(g.numberTab, Qt::AlignCenter, index.data(CourseDetailModel::IndexRole).toString());

    // The learning-management tag takes room from the name.
    const bool lms = index.data(CourseDetailModel::LmsLessonRole).toBool();
    int tagWidth = 0;
    const QString tagText = qtTrId("ID_LMS_Class");
    // The 8 px pad the tag's text and the 4 px separate it from the name: a text of 30 px makes
    // tagWidth 42, and the name has to end 42 px earlier.
    if (lms) {
        QFont tagFont = painter->font();
        tagFont.setPixelSize(11);
        tagWidth = int(QFontMetricsF(tagFont).horizontalAdvance(tagText) + 8 + 4);
    }
    const QRectF nameRect(g.name.topLeft(), QPointF(g.nameRight - tagWidth, g.name.bottom()));
    LessonCardInteraction::setPixelSize(painter, 14);
    painter->setPen(QColor(QStringLiteral("#000")));
    const QString name = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(),
                                                           Qt::ElideRight, int(nameRect.width()));
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (lms) {
        // Measured on the elided name while the 14 px font is still set, so the tag follows the
        // visible text. The name is at most nameRight - tagWidth - left wide, so the tag, being
        // tagWidth - 4 wide after a 4 px gap, ends at nameRight at the latest.
        const qreal x = int(painter->fontMetrics().horizontalAdvance(name)) + g.name.left() + 4;
        const QRectF tag = QRectF(QPointF(x, g.name.top()), QPointF(x + tagWidth - 4, g.name.bottom()))
                               .adjusted(0, 4, 0, -4);
        LessonCardInteraction::drawTag(painter, tag, tagText);
    }

    LessonCardInteraction::setPixelSize(painter, 12);
    painter->setPen(GreyText);
    painter->drawText(g.time, Qt::AlignVCenter,
                      QStringLiteral("%1 %2").arg(index.data(CourseDetailModel::StartTimeRole).toString(),
                                                  index.data(CourseDetailModel::LengthRole).toString()));
    const QString teacher = painter->fontMetrics().elidedText(
        index.data(CourseDetailModel::TeacherNameRole).toString(), Qt::ElideRight, int(g.teacher.width()));
    painter->drawText(g.teacher, Qt::AlignLeft | Qt::AlignVCenter, teacher);

    if (canShowClassCount()) {
        painter->setPen(Divider);
        // The offsets 12 and 36 repeat CardGeometry's steps: 12 px from the name to the icon, then
        // 24 px across it. If those change, these must follow, or the count drifts away from the
        // area that reacts to clicks.
        painter->drawLine(g.teacher.topRight() + QPointF(12, 7), g.teacher.bottomRight() + QPointF(12, -7));
        painter->setPen(GreyText);
        const QRectF count(g.teacher.topRight() + QPointF(36, 0),
                           g.teacher.bottomRight() + QPointF(36 + g.countWidth, 0));
        painter->drawText(count, Qt::AlignLeft | Qt::AlignVCenter,
                          studentCountText(index.data(CourseDetailModel::StudentCountRole).toInt()));
        drawButton(painter, g.students, QString(), true, StudentsHit, m_studentButton.get(), index);
    }

    paintRightArea(painter, g, index);
}

// Fills the block at the right end of the card with one of three things: an enter or prepare
// button, a state text, or up to three icons. The first of these wins whatever the lesson's status
// is.
void CourseDetailDelegate::paintRightArea(QPainter *painter, const CardGeometry &g,
                                          const QModelIndex &index) const
{
    const int flags = buttonTypesOf(index);
    const int status = index.data(CourseDetailModel::LessonStatusRole).toInt();
    const bool enter = flags & CourseDetailModel::EnterButton;
    if (enter || (flags & CourseDetailModel::PrepareButton)) {
        QColor fill = Accent;
        // The press is tested before the hover, because a pressed button usually has the pointer
        // over it and would otherwise show the hover colour.
        if (card().isHoverRow(index)) {
            if (card().pressedArea() == EnterHit || card().pressedArea() == PrepareHit)
                fill = EnterPressed;
            else if (card().hoveredArea() == EnterHit || card().hoveredArea() == PrepareHit)
                fill = EnterHover;
        }
        painter->fillPath(rightRounded(g.block), fill);
        // Enter takes precedence when both flags are set; lessonMouseEvent makes the same choice,
        // so the label matches the signal a click sends.
        const QString label = enter ? qtTrId("ID_datelesson_Enter") : qtTrId("ID_Coursedetail_Prepare");
        LessonCardInteraction::drawEnterLabel(painter, g.block, label,
                                              index.data(CourseDetailModel::TickRole).toString());
        return;
    }

    // An ended lesson goes on to the icons below. A status outside these three leaves the block
    // empty.
    switch (status) {
    case LessonStatusOvertime:
        card().drawStateText(painter, g.block, qtTrId("ID_InProgress"), m_textButton.get(), index);
        return;
    case LessonStatusNotStarted:
        card().drawStateText(painter, g.block, qtTrId("ID_NotStart"), m_textButton.get(), index);
        return;
    case LessonStatusEnded:
        break;
    default:
        return;
    }

    const int icons = CourseDetailModel::StudyReportButton | CourseDetailModel::PlaybackButton
                      | CourseDetailModel::KeJianBanShuButton;
    if ((flags & icons) == 0) {
        card().drawStateText(painter, g.block, qtTrId("ID_Closed"), m_textButton.get(), index);
        return;
    }
    if (flags & CourseDetailModel::StudyReportButton)
        drawButton(painter, g.studyReportSlot, QString(), true, StudyReportHit, m_studyReportButton.get(), index);
    if (flags & CourseDetailModel::KeJianBanShuButton) {
        drawButton(painter, g.keJianBanShuSlot, QString(), true, KeJianBanShuHit, m_keJianBanShuButton.get(),
                   index);
        if (flags & CourseDetailModel::KeJianBanShuBubbleTip) {
            // A row without a lesson counts as not taught by the user, so the pointer is tested
            // before the role is read.
            const SnapshotLessonPtr lesson
                = index.data(CourseDetailModel::SnapshotLessonRole).value<SnapshotLessonPtr>();
            const bool teacherForLesson = lesson && isTeachingRole(lesson->effectiveRole());
            // The slot starts 26 px below the row's top. A row scrolled up to y = -30 therefore
            // passes -4, and the negative value makes announceBubble withdraw the bubble instead
            // of showing it.
            announceBubble(0, card().hoverIndex(), topCentre(g.keJianBanShuSlot),
                           qtTrId("ID_Course_Detail_Kejie_BanShuKeJian_HoverTip"), false, teacherForLesson);
        }
    }
    if (flags & CourseDetailModel::PlaybackButton) {
        drawButton(painter, g.playbackSlot, QString(), true, PlaybackHit, m_playbackButton.get(), index,
                   index.data(CourseDetailModel::LocalRecordRedDotRole).toBool());
        // The watch progress under the icon.
        const qreal y = g.playbackSlot.bottom() - 7;
        const QPointF from(g.playbackSlot.left() + 6, y);
        const QPointF to(g.playbackSlot.right() - 6, y);
        const bool hot = card().isHoverRow(index) && card().hoveredArea() == PlaybackHit;
        QPen pen(hot ? Accent : ProgressIdle);
        pen.setCapStyle(Qt::RoundCap);
        painter->setPen(pen);
        // The whole track is drawn at 20 percent in the same colour as the finished part. The
        // opacity must return to 1 afterwards, or the finished part would be just as faint.
        painter->setOpacity(0.2);
        painter->drawLine(from, to);
        painter->setOpacity(1);
        const int progress = index.data(CourseDetailModel::PlaybackProgressRole).toInt();
        // Rounded to whole pixels: on a 16 px track 50 percent gives 8 and 2 percent gives 0. A
        // zero length is skipped because the round pen cap could still leave a dot.
        const qreal done = std::round(progress / 100.0 * (to.x() - from.x()));
        if (done > 0)
            painter->drawLine(from, QPointF(from.x() + done, y));
    }
}

void CourseDetailDelegate::drawButton(QPainter *painter, const QRectF &rect, const QString &text,
                                      bool enabled, int hitCode, QPushButton *button,
                                      const QModelIndex &index, bool redDot) const
{
    card().drawButton(painter, rect, text, button, enabled, hitCode, index, redDot);
}

// Lets the topmost of several painted rows have the bubble. A row is announced unless it lies
// below the last announced one: after y = 300 and then y = 120, another paint at 300 is ignored. A
// negative y means that the caller's icon has left the viewport at the top, and its key is given
// up.
void CourseDetailDelegate::announceBubble(int callerKey, const QModelIndex &index, const QPoint &pos,
                                          const QString &text, bool isHide, bool teacherForLesson) const
{
    // Painting is const but emitting is not, hence the cast. As the timer's context object, self
    // also cancels the pending call if the delegate is destroyed first.
    auto *self = const_cast<CourseDetailDelegate *>(this);
    // The signal leaves after the paint has returned, and the model may have changed by then; a
    // persistent index follows its row or becomes invalid.
    const QPersistentModelIndex row(index);
    if (pos.y() >= 0) {
        m_bubbleKeys.insert(callerKey);
        // Position and hide flag form the key, so repainting an unmoved row does not announce it
        // again.
        const QString key = QStringLiteral("%1-%2-%3").arg(pos.x()).arg(pos.y()).arg(isHide);
        if (key == m_lastBubbleKey || pos.y() > m_bubbleY)
            return;
        m_bubbleY = pos.y();
        m_lastBubbleKey = key;
        // The page moves a child of the viewport in answer: never from inside the paint.
        QTimer::singleShot(0, self, [self, row, pos, text, isHide, teacherForLesson] {
            emit self->signalShowKeJianBanShuBubbleTip(row, pos, text, isHide, teacherForLesson);
        });
        return;
    }
    // The bubble goes when the last caller key is gone. The signal then carries isHide as true
    // whatever was passed in, and clearing the key lets the same position be announced again
    // later.
    m_bubbleKeys.erase(callerKey);
    if (!m_bubbleKeys.empty())
        return;
    m_lastBubbleKey.clear();
    m_bubbleY = BubbleWithdrawnY;
    QTimer::singleShot(0, self, [self, row, pos, text] {
        emit self->signalShowKeJianBanShuBubbleTip(row, pos, text, true, false);
    });
}

// Describes the clickable parts of the row to card(), which receives the event with them. The list
// is rebuilt for each event from the current flags and geometry, so nothing has to be kept in step
// when the model changes.
void CourseDetailDelegate::lessonMouseEvent(QMouseEvent &event, const SnapshotLessonPtr &lesson,
                                            const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const int flags = buttonTypesOf(index);
    const CardGeometry g(option.rect, index, flags);
    // Called ahead of the signal in the enter and prepare callbacks, so the page name is already
    // recorded when the signal's receivers run.
    const auto fromThisPage = [] {
        NuvTrack::instance()->setEnterClassForwardPage(QString::fromUtf8(ForwardPage));
    };
    using Area = LessonCardInteraction::Area;
    // The callbacks capture locals such as g and fromThisPage by reference, so they may run only
    // until this method returns and must not be stored.
    QVector<Area> areas;
    if (flags & CourseDetailModel::EnterButton) {
        // A disabled enter button still gets its area and passes the flag along, rather than
        // leaving that part of the card without one.
        const bool enabled = index.data(CourseDetailModel::EnterEnabledRole).toBool();
        areas.append(Area(EnterHit, g.block, [&] { fromThisPage(); emit enterClicked(lesson); }, QString(),
                          LessonCardInteraction::KeepHover, enabled));
    } else if (flags & CourseDetailModel::PrepareButton) {
        areas.append(Area(PrepareHit, g.block, [&] { fromThisPage(); emit prepareClicked(lesson); }, QString(),
                          LessonCardInteraction::EndHover));
    }
    if (flags & CourseDetailModel::PlaybackButton) {
        areas.append(Area(PlaybackHit, g.playbackSlot, [&] { emit playbackClicked(lesson); },
                          qtTrId("ID_lesson_RecordVideo"), LessonCardInteraction::EndHover));
    }
    if (flags & CourseDetailModel::StudyReportButton) {
        areas.append(Area(StudyReportHit, g.studyReportSlot, [&] { emit studyReportClicked(lesson); },
                          studyReportTip(*lesson), LessonCardInteraction::EndHover));
    }
    if (flags & CourseDetailModel::KeJianBanShuButton) {
        areas.append(Area(KeJianBanShuHit, g.keJianBanShuSlot, [&] { emit keJianBanShuClicked(lesson); },
                          qtTrId("ID_Course_Detail_Kejie_BanShuKeJian_HoverTip"), LessonCardInteraction::EndHover));
    }
    // The same condition under which paintLesson draws the count, so a hidden count has no
    // clickable area. The signal carries the centre of the icon, not of the wider hit area.
    if (canShowClassCount()) {
        areas.append(Area(StudentsHit, g.studentsHit,
                          [&] { emit studentClicked(lesson, g.students.center().toPoint()); }));
    }
    // The rectangle repeats the trim in CardGeometry, which keeps the side margins and the gap
    // below out of the card; the two must change together.
    card().mouseEvent(event, index, option.rect.adjusted(12, 0, -12, -10), areas,
                      [&] { emit editLessonClicked(lesson); });
}

QString CourseDetailDelegate::studyReportTip(const SnapshotLesson &lesson)
{
    // The course may be unknown, which gives null; the role alone then decides. When the course
    // opens its after-class content to all, the teaching wording is used for every role.
    const CourseInfoPtr course = CourseEngine::instance()->courseInfo(lesson.courseId);
    const bool teaching = readsTeachingReportRole(lesson.effectiveRole()) || (course && course->afterClassOpenToAll);
    return teaching ? qtTrId("ID_ClusterInfoDisplay_TeachingReport")
                    : qtTrId("ID_ClusterInfoDisplay_LearningReport");
}

/*
 * Draws the rows of a two-level lesson list and turns pointer events on a lesson row into signals.
 * Painting and hit testing both build a CardGeometry from the row rectangle and the model's button
 * flags, so an icon takes clicks where it is drawn. The flags and the lesson state decide what the
 * action column holds: one green button, a state text, up to three icons, or nothing. Hover and
 * press state lives in the card() object, which lessonMouseEvent feeds and the paint methods read.
 * Four push buttons that are never shown serve as style sources for the text and the icons.
 */
#include "datelessondelegate.h"

#include "datelessonmodel/datelessonmodel.h"
#include "lessoncardinteraction/lessoncardstyle.h"

#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvtrack.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>

using namespace NuvEngine;
using namespace LessonCardStyle;

namespace {

// Below each card a gap of this height separates it from the next row.
constexpr int CardGap = 10;

// "Course calendar page", given to NuvTrack as the page from which a class is entered. The literal
// is read as UTF-8 bytes, so it has to go through QString::fromUtf8.
const char *const ForwardPage = "课程日历页面";


// Measures on a copy of the font, so text can be sized before the painter itself is switched to
// that pixel size.
qreal advanceAt(const QFont &base, int pixels, const QString &text)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return QFontMetricsF(font).horizontalAdvance(text);
}

// The flags as a plain int, so that callers can test them with & and hand them to CardGeometry.
int buttonTypesOf(const QModelIndex &index)
{
    return int(index.data(DateLessonModel::ButtonTypesRole).value<DateLessonModel::ButtonTypes>());
}

} // namespace

// Works inwards from the right edge: the action column and the icon slots have fixed widths, and
// the texts get what is left between x1 and x2. A change to a slot here moves both the drawing and
// the click area.
DateLessonDelegate::CardGeometry::CardGeometry(const QRect &rowRect, int buttonTypes)
{
    // QRectF's right() and bottom() are left + width and top + height, without the one-pixel
    // shortfall of QRect. A 300 x 90 row at the origin therefore ends at 300 and 90, and its card
    // at 290 and 80.
    const QRectF row(rowRect);
    const qreal x0 = row.left();
    const qreal x1 = x0 + 16;
    const qreal x11 = row.right() - 10;
    const qreal x4 = x11;
    const qreal x3 = x4 - ActionColumnWidth;
    const qreal x2 = x3 - 8;
    // The slots are laid out from right to left: x5..x6 is the first, x7..x8 the second, x9..x10
    // the third.
    const qreal x6 = x11 - IconSlotRightInset;
    const qreal x5 = x6 - IconSlotWidth;
    const qreal x8 = x5 - IconSlotGap;
    const qreal x7 = x8 - IconSlotWidth;
    const qreal x10 = x7 - IconSlotGap;
    const qreal x9 = x10 - IconSlotWidth;

    // For a 90-pixel row at y 0: title 5 to 33, course 29 to 54, time 50 to 75. The text bands
    // overlap by 4 pixels, and each text is centred vertically in its own band. The icons span 26
    // to 54, whose middle, 40, is also the middle of the 80-pixel card.
    const qreal y0 = row.top();
    const qreal y9 = row.bottom() - CardGap;
    const qreal y1 = y0 + 5;
    const qreal y2 = y1 + 28;
    const qreal y3 = y2 - 4;
    const qreal y4 = y3 + 25;
    const qreal y5 = y4 - 4;
    const qreal y6 = y9 - 5;
    const qreal y7 = y0 + 26;
    const qreal y8 = y7 + 28;

    card = QRectF(QPointF(x0, y0), QPointF(x11, y9));
    title = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    course = QRectF(QPointF(x1, y3), QPointF(x2, y4));
    time = QRectF(QPointF(x1, y5), QPointF(x2, y6));
    action = QRectF(QPointF(x3, y0), QPointF(x4, y9));
    iconSlots[0] = QRectF(QPointF(x5, y7), QPointF(x6, y8));
    iconSlots[1] = QRectF(QPointF(x7, y7), QPointF(x8, y8));
    iconSlots[2] = QRectF(QPointF(x9, y7), QPointF(x10, y8));

    // The report keeps slot 1 and the evaluation slot 2; the playback icon takes the first slot
    // the others leave free.
    studyReportSlot = iconSlots[0];
    evaluateSlot = iconSlots[1];
    playbackSlot = iconSlots[2];
    // The order of the two tests matters: slot 1 must win when the report is absent, whether or
    // not there is an evaluation. Report only leaves playback in slot 2, evaluation only puts it
    // in slot 1, and with both it stays in slot 3.
    if (!(buttonTypes & DateLessonModel::EvaluateButton))
        playbackSlot = iconSlots[1];
    if (!(buttonTypes & DateLessonModel::StudyReportButton))
        playbackSlot = iconSlots[0];
}

// The base class gets the role that holds the lesson and a callback for tips, which is passed on
// as the hoverIndex signal.
DateLessonDelegate::DateLessonDelegate(QObject *parent)
    : LessonListDelegate(
          DateLessonModel::SnapshotLessonRole,
          [this](const QModelIndex &index, const QPoint &pos, const QString &text, bool isHide) {
              emit hoverIndex(index, pos, text, isHide);
          },
          parent)
    , m_textButton(std::make_unique<QPushButton>())
    , m_playbackButton(std::make_unique<QPushButton>())
    , m_studyReportButton(std::make_unique<QPushButton>())
    , m_evaluateButton(std::make_unique<QPushButton>())
{
    // The buttons have no parent and belong to their unique_ptr members. The paint methods hand
    // them to card() together with a rectangle, so a look is changed here and not in the paint
    // code.
    m_textButton->setStyleSheet(QStringLiteral(
        "QPushButton {    border: none;    background-color: transparent;    color: #666;}"
        "QPushButton:disabled {    color: #666;}"));
    m_playbackButton->setStyleSheet(QStringLiteral(
        "QPushButton {    border: none;    image: url(:/course/images/course/play.svg);}"
        "QPushButton:hover, QPushButton:pressed {    image: url(:/course/images/course/play_press.svg);}"));
    m_studyReportButton->setStyleSheet(QStringLiteral(
        "QPushButton {    image: url(:/course/images/course/study_report.svg);    border: none;}"
        "QPushButton:hover, QPushButton:pressed {    image: url(:/course/images/course/study_report_press.svg);}"));
    m_evaluateButton->setStyleSheet(QStringLiteral(
        "QPushButton {    border: none;    image: url(:/course/images/course/Evaluate_Normal.svg);}"
        "QPushButton:hover, QPushButton:pressed {    image: url(:/course/images/course/Evaluate_Hover.svg);}"));
    // Never shown: polished now so that their style sheets paint from the first row on.
    m_textButton->ensurePolished();
    m_playbackButton->ensurePolished();
    m_studyReportButton->ensurePolished();
    m_evaluateButton->ensurePolished();
}

// Defined here, where QPushButton is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
DateLessonDelegate::~DateLessonDelegate() = default;

// A row with a parent is a lesson, a top-level row a group title. The lesson height includes
// CardGap, so 90 pixels leave a card of 80.
QSize DateLessonDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option)
    return index.parent().isValid() ? QSize(100, LessonRowHeight) : QSize(100, GroupRowHeight);
}

void DateLessonDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // Set before the base class paints, so that the rounded card corners come out smooth; it is
    // not reset here.
    painter->setRenderHint(QPainter::Antialiasing, true);
    LessonListDelegate::paint(painter, option, index);
}

void DateLessonDelegate::paintGroup(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    painter->fillRect(option.rect, Qt::transparent);
    LessonCardInteraction::setPixelSize(painter, 14);
    painter->setPen(GroupTitle);
    painter->drawText(option.rect.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      index.data(Qt::DisplayRole).toString());
}

void DateLessonDelegate::paintLesson(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const CardGeometry geometry(option.rect, buttonTypesOf(index));
    // Pairs with the restore at the end of this method. paintActionArea has several early returns,
    // so the pen, brush and font are put back here and not there.
    painter->save();

    painter->setPen(CardBorder);
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(geometry.card, CardRadius, CardRadius);

    // Title, shortened by the learning-management tag when there is one.
    const bool lms = index.data(DateLessonModel::LmsLessonRole).toBool();
    const QString tagText = lms ? qtTrId("ID_LMS_Class") : QString();
    // Room for the tag: its text at 11 pixels, 8 for padding inside the tag and 4 for the gap
    // before it. A text 40.6 wide gives int(52.6) = 52. Without a tag it is 0 and the title keeps
    // its whole band.
    const int tagWidth = lms ? int(advanceAt(painter->font(), 11, tagText) + 8 + 4) : 0;
    QRectF titleBand = geometry.title;
    titleBand.setRight(titleBand.right() - tagWidth);
    LessonCardInteraction::setPixelSize(painter, 14);
    painter->setPen(QColor(QStringLiteral("#000")));
    // Taken after the switch to 14 pixels, since both the shortening of the title and the position
    // of the tag depend on the size the title is drawn in.
    const QFontMetricsF titleMetrics(painter->font());
    const QString title = titleMetrics.elidedText(index.data(DateLessonModel::LessonNameRole).toString(),
                                                  Qt::ElideRight, titleBand.width());
    painter->drawText(titleBand, Qt::AlignLeft | Qt::AlignVCenter, title);

    if (lms) {
        // The tag follows the shortened title, not the band's right edge. With a title 100 wide
        // and tagWidth 52 it runs from 104 to 152 past the title's left, which leaves it 48 wide.
        // As the title was cut to the band less tagWidth, the tag cannot pass the end of the band.
        const qreal left = geometry.title.left() + titleMetrics.horizontalAdvance(title) + 4;
        const QRectF tag = QRectF(QPointF(left, geometry.title.top()),
                                  QPointF(left - 4 + tagWidth, geometry.title.bottom()))
                               .adjusted(0, 4, 0, -4);
        LessonCardInteraction::drawTag(painter, tag, tagText);
    }

    LessonCardInteraction::setPixelSize(painter, 12);
    painter->setPen(GreyText);
    painter->drawText(geometry.time, Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("%1 %2").arg(index.data(DateLessonModel::StartTimeTextRole).toString(),
                                                  index.data(DateLessonModel::LengthTextRole).toString()));
    // Measured with the 12-pixel font set above, which the time line shares; only the course name
    // is cut to its band.
    const QString course = QFontMetricsF(painter->font())
                               .elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                           geometry.course.width());
    painter->drawText(geometry.course, Qt::AlignLeft | Qt::AlignVCenter, course);

    paintActionArea(painter, geometry, index);
    painter->restore();
}

// The first match wins: a green button, then the text for a lesson not started, then whatever an
// ended lesson offers. In the remaining states the column stays empty.
void DateLessonDelegate::paintActionArea(QPainter *painter, const CardGeometry &geometry,
                                         const QModelIndex &index) const
{
    const int buttons = buttonTypesOf(index);
    // Enter takes precedence when both flags are set, as it does in lessonMouseEvent; the two must
    // agree, or the label would not match the click.
    if (buttons & (DateLessonModel::EnterButton | DateLessonModel::PrepareButton)) {
        paintGreenButton(painter, geometry, index, buttons & DateLessonModel::EnterButton);
        return;
    }
    const int state = index.data(DateLessonModel::LessonStateRole).toInt();
    if (state == LessonStatusNotStarted) {
        card().drawStateText(painter, geometry.action, qtTrId("ID_NotStart"), m_textButton.get(), index);
        return;
    }
    if (state != LessonStatusEnded)
        return;
    // Only these three flags count as something to offer after class. An ended lesson with none of
    // them gets the closed text, whatever other bits are set.
    const int afterClass = DateLessonModel::StudyReportButton | DateLessonModel::PlaybackButton
                           | DateLessonModel::EvaluateButton;
    if (!(buttons & afterClass)) {
        card().drawStateText(painter, geometry.action, qtTrId("ID_Closed"), m_textButton.get(), index);
        return;
    }
    if (buttons & DateLessonModel::StudyReportButton) {
        card().drawButton(painter, geometry.studyReportSlot, QString(), m_studyReportButton.get(), true,
                          StudyReportPart, index);
    }
    if (buttons & DateLessonModel::EvaluateButton) {
        card().drawButton(painter, geometry.evaluateSlot, QString(), m_evaluateButton.get(), true, EvaluatePart,
                          index);
    }
    if (buttons & DateLessonModel::PlaybackButton) {
        card().drawButton(painter, geometry.playbackSlot, QString(), m_playbackButton.get(), true, PlaybackPart,
                          index, index.data(DateLessonModel::LocalRecordRedDotRole).toBool());
        // Drawn after the icon, so that the line lies on top of it in the same slot.
        paintProgressLine(painter, geometry, index);
    }
}

void DateLessonDelegate::paintGreenButton(QPainter *painter, const CardGeometry &geometry,
                                          const QModelIndex &index, bool enter) const
{
    // Rounded on the right only, where it meets the card's corners.
    QPainterPath shape;
    // The union of a rounded rectangle and a plain one that stops 10 pixels short of the right
    // edge: the plain one fills the left corners, and the right ones stay round. The 10 has to be
    // at least CardRadius, or it would cut into the curves.
    shape.addRoundedRect(geometry.action, CardRadius, CardRadius);
    QPainterPath squareLeft;
    squareLeft.addRect(geometry.action.adjusted(0, 0, -10, 0));
    shape = shape.united(squareLeft);

    QColor fill = Accent;
    // A disabled enter button looks like an enabled one; it only takes no hover colour.
    if (enter && card().isHoverRow(index)) {
        // Pressed is tested before hovered, so the pressed colour wins while the pointer is over
        // the button. Both count only for the row under the pointer; other rows and the prepare
        // button keep Accent.
        if (card().pressedArea() == EnterPart)
            fill = EnterPressed;
        else if (card().hoveredArea() == EnterPart)
            fill = EnterHover;
    }
    painter->fillPath(shape, fill);

    const QString label = enter ? qtTrId("ID_datelesson_Enter") : qtTrId("ID_datelesson_Prepare");
    LessonCardInteraction::drawEnterLabel(painter, geometry.action, label,
                                          index.data(DateLessonModel::TickTextRole).toString());
}

// Draws a faint track across the playback slot, 6 pixels in from each side, and the watched part
// over it in full strength with the same pen.
void DateLessonDelegate::paintProgressLine(QPainter *painter, const CardGeometry &geometry,
                                           const QModelIndex &index) const
{
    const qreal x1 = geometry.playbackSlot.left() + 6;
    const qreal x2 = geometry.playbackSlot.right() - 6;
    const qreal y = geometry.playbackSlot.bottom() - 7;
    const bool hovered = card().isHoverRow(index) && card().hoveredArea() == PlaybackPart;
    QPen pen(hovered ? Accent : ProgressIdle);
    pen.setCapStyle(Qt::RoundCap);
    pen.setWidthF(2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen);
    // The opacity applies to the track alone and must go back to 1 before the progress is drawn;
    // the restore at the end keeps it from reaching later drawing.
    painter->setOpacity(0.2);
    painter->drawLine(QPointF(x1, y), QPointF(x2, y));
    painter->setOpacity(1);
    const int progress = index.data(DateLessonModel::PlaybackProgressRole).toInt();
    // The role is read as a percentage and rounded to whole pixels: 40 on a 16-pixel track is 6.4,
    // drawn as 6. At 2 percent the 0.32 becomes 0 and nothing is drawn, since the round caps would
    // turn even an empty line into a dot.
    const qreal length = std::round(progress * 1.0 / 100.0 * (x2 - x1));
    if (length > 0)
        painter->drawLine(QPointF(x1, y), QPointF(x1 + length, y));
    painter->restore();
}

// The role in the lesson decides first; the course is looked up only when that role does not read
// the teaching report. A course that isn't found counts as not managed and gives the learning
// report text.
QString DateLessonDelegate::studyReportTip(const SnapshotLesson &lesson) const
{
    bool teaching = readsTeachingReportRole(lesson.effectiveRole());
    if (!teaching) {
        const SnapshotCoursePtr course = CourseEngine::instance()->snapshotCourse(lesson.courseId);
        teaching = course && course->isManager;
    }
    return teaching ? qtTrId("ID_ClusterInfoDisplay_TeachingReport")
                    : qtTrId("ID_ClusterInfoDisplay_LearningReport");
}

// Lists the clickable parts of the row with their actions and leaves hit testing, hover and press
// to card(). The lambdas hold lesson by reference, so they may run only while this call lasts.
void DateLessonDelegate::lessonMouseEvent(QMouseEvent &event, const SnapshotLessonPtr &lesson,
                                          const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const int buttons = buttonTypesOf(index);
    const CardGeometry geometry(option.rect, buttons);
    using Area = LessonCardInteraction::Area;
    QVector<Area> areas;
    // Called before the signal is emitted, so that a directly connected slot already finds the
    // forward page set.
    const auto fromThisPage = [] {
        NuvTrack::instance()->setEnterClassForwardPage(QString::fromUtf8(ForwardPage));
    };
    if (buttons & DateLessonModel::EnterButton) {
        // While a start is pending the enter button is disabled: no hover colour, no click.
        const bool enabled = index.data(DateLessonModel::EnterEnabledRole).toBool();
        // The area is the same rectangle that paintGreenButton fills.
        areas << Area(EnterPart, geometry.action, [&] { fromThisPage(); emit enterClicked(lesson); }, QString(),
                      LessonCardInteraction::KeepHover, enabled);
    } else if (buttons & DateLessonModel::PrepareButton) {
        areas << Area(PreparePart, geometry.action, [&] { fromThisPage(); emit prepareClicked(lesson); }, QString(),
                      LessonCardInteraction::EndHover);
    }
    // The icons of an ended lesson, in the order they take the pointer.
    using Clicked = void (DateLessonDelegate::*)(const SnapshotLessonPtr &);
    // One row per icon: its flag, the part reported for hover, its slot, the signal to emit, the
    // tip and what a click does to the hover. The whole table is built on each event, before the
    // flags are looked at, and the report's tip dereferences lesson, so lesson must not be null.
    const struct Icon
    {
        int flag;
        EnPart part;
        QRectF slot;
        Clicked clicked;
        QString tip;
        LessonCardInteraction::EnAfterClick afterClick;
    } icons[] = {
        {DateLessonModel::EvaluateButton, EvaluatePart, geometry.evaluateSlot, &DateLessonDelegate::evaluateClicked,
         qtTrId("ID_datelesson_Evaluation"), LessonCardInteraction::KeepHover},
        {DateLessonModel::PlaybackButton, PlaybackPart, geometry.playbackSlot, &DateLessonDelegate::playbackClicked,
         qtTrId("ID_lesson_RecordVideo"), LessonCardInteraction::EndHover},
        {DateLessonModel::StudyReportButton, StudyReportPart, geometry.studyReportSlot,
         &DateLessonDelegate::studyReportClicked, studyReportTip(*lesson), LessonCardInteraction::EndHover},
    };
    for (const Icon &icon : icons) {
        if (!(buttons & icon.flag))
            continue;
        // A signal is a member function, so it can be stored in the table and called through this,
        // which emits it.
        const Clicked clicked = icon.clicked;
        areas << Area(icon.part, icon.slot, [this, clicked, &lesson] { (this->*clicked)(lesson); }, icon.tip,
                      icon.afterClick);
    }
    // Takes the gap below the card out of the clickable height, 90 down to 80 pixels, to match the
    // painted card. The last argument is the action for the card itself, apart from the areas
    // above.
    card().mouseEvent(event, index, option.rect.adjusted(0, 0, 0, -CardGap), areas,
                      [&] { emit editLessonClicked(lesson); });
}

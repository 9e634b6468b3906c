/*
 * Draws the rows of the course list and turns releases on a group header into a signal. For each
 * row paint asks the model whether it is a group and hands over to paintGroup or paintCourse,
 * which fetch texts and pixmaps through the model's roles and keep nothing between calls. Heights
 * come from sizeHint, and the painting and the hit test in editorEvent rely on the same geometry
 * constants, so a change to one of them has to fit all three.
 */
#include "courselistdelegate.h"

#include "courselistmodel/courselistmodel.h"

#include "NuvCourseEngine/courseenginetypes.h"
#include "NuvUtils/imageop.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

const char kExpandIcon[] = ":/common/images/common/expand.svg";
const char kCollapseIcon[] = ":/common/images/common/collapse.svg";

const QColor kTitleColor(0x23, 0x23, 0x23);
const QColor kGreyText(0x99, 0x99, 0x99);
const QColor kSeparator(0xeb, 0xeb, 0xeb);
const QColor kHoverBackground(0xec, 0xec, 0xec);
const QColor kBadgeOutline(0xd3, 0xd3, 0xd3);

// Font sizes are in pixels, not points, because the text has to fit rows of a fixed pixel height.
const int kTitlePixels = 14;
const int kSchoolPixels = 12;
const int kBadgePixels = 10;
const int kBadgeMinHeight = 14;
const int kBadgeRightMargin = 15;
const int kNameGap = 10;
const int kTagGap = 8;
// Heights of two overlapping bands in a 64 pixel row: the name is centred in the upper one, the
// school in the lower one.
const int kNameHeight = 46;
const int kSchoolHeight = 43;
const int kTitleExtra = 8;

// Call this before building a QFontMetrics from the painter's font: metrics keep the font they
// were made with and do not follow a later change.
void setPixelSize(QPainter *painter, int pixels)
{
    QFont font = painter->font();
    font.setPixelSize(pixels);
    painter->setFont(font);
}

// QRect::bottom() is the last pixel row inside the rectangle, so the line stays within the row.
// The inset moves only the left end; the width shrinks by the same amount to keep the right end in
// place.
void drawBottomLine(QPainter *painter, const QRect &rect, int inset)
{
    painter->fillRect(QRect(rect.left() + inset, rect.bottom(), rect.width() - inset, 1), kSeparator);
}

// An empty result means no badge, and paintCourse then gives its space to the name and the school.
QString badgeText(int classType)
{
    switch (classType) {
    case ServerProxy::ClassTypePublic:
    case ServerProxy::ClassTypeMeeting:
        return qtTrId("ID_courselist_public");
    case ServerProxy::ClassTypeDoubleTeacher:
        return qtTrId("ID_courselist_doubleTeacher");
    default:
        return QString();
    }
}

} // namespace

CourseListDelegate::CourseListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

CourseListDelegate::~CourseListDelegate() = default;

void CourseListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view uses one painter for many rows; without the save and restore, this row's font, pen
    // and brush would leak into the next.
    painter->save();
    if (index.data(CourseListModel::IsGroupRole).toBool())
        paintGroup(painter, option, index);
    else
        paintCourse(painter, option, index);
    painter->restore();
}

void CourseListDelegate::paintGroup(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The second header is 71 high; taking 7 off its top leaves the same 64 as the first one, so
    // the centring with RowHeight below holds for both.
    QRect rect = option.rect;
    if (index.row() != 0)
        rect.setTop(rect.top() + SecondHeaderGap);
    painter->fillRect(rect, Qt::white);
    setPixelSize(painter, kTitlePixels);
    const QFontMetrics metrics(painter->font());

    const QRect indicator(rect.right() - IndicatorRightMargin - IndicatorBox, rect.top() + (RowHeight - IndicatorBox) / 2,
                          IndicatorBox, IndicatorBox);
    const QString title = index.data(Qt::DisplayRole).toString();
    QRect titleRect(QPoint(rect.left() + TitleLeft, rect.top()), QPoint(indicator.left(), rect.bottom()));
    // The right edge set by the indicator is replaced here with the width of the title plus 8, so
    // that the count can start directly behind the title.
    titleRect.setWidth(metrics.horizontalAdvance(title) + kTitleExtra);
    painter->setPen(kTitleColor);
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);

    const int courses = index.model()->rowCount(index);
    const QString count = QStringLiteral("(%1)").arg(courses);
    // Starts at the title's right edge and is as wide as the count needs; with right alignment,
    // the extra 8 pixels of the title rectangle become the gap between the two texts.
    const QRect countRect(titleRect.topRight(), titleRect.bottomRight() + QPoint(metrics.horizontalAdvance(count), 0));
    painter->setPen(kGreyText);
    painter->drawText(countRect, Qt::AlignRight | Qt::AlignVCenter, count);

    const bool open = option.state & QStyle::State_Open;
    QSvgRenderer renderer(QString::fromLatin1(open ? kExpandIcon : kCollapseIcon));
    // Centres the 10 pixel icon in its 16 pixel box: (16 - 10) / 2 = 3 on each side.
    const int inset = (IndicatorBox - IndicatorSize) / 2;
    const QRect icon(indicator.topLeft() + QPoint(inset, inset), QSize(IndicatorSize, IndicatorSize));
    renderer.render(painter, icon);

    // An open group with courses gets the inset line, like the rows that follow it; a closed or
    // empty group ends here and gets a line of full width.
    drawBottomLine(painter, rect, courses > 0 && open ? TextLeft : 0);
}

void CourseListDelegate::paintCourse(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect rect = option.rect;
    const bool highlighted = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
    painter->fillRect(rect, highlighted ? kHoverBackground : QColor(Qt::white));
    // Counts the siblings under the same parent, so each group closes with a full line of its own.
    const bool lastOfGroup = index.row() == index.model()->rowCount(index.parent()) - 1;
    drawBottomLine(painter, rect, lastOfGroup ? 0 : TextLeft);

    // The cover is built for the screen's pixel density but drawn into a rectangle of logical
    // size, which keeps it sharp on scaled displays.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap cover = ImageOp::roundedRectCoursePixmap(index.data(Qt::DecorationRole).value<QPixmap>(),
                                                           QSize(CoverSize, CoverSize), dpr);
    if (!cover.isNull())
        painter->drawPixmap(QRect(rect.left() + CoverLeft, rect.top() + CoverTop, CoverSize, CoverSize), cover);

    // Right limit for name and school; moves left to the badge's edge if there is one.
    qreal nameEnd = rect.right();
    const QString badge = badgeText(index.data(CourseListModel::ClassTypeRole).toInt());
    if (!badge.isEmpty()) {
        setPixelSize(painter, kBadgePixels);
        const QFontMetrics metrics(painter->font());
        const int w = metrics.horizontalAdvance(badge);
        const int h = metrics.height();
        // With a text height of 12 the pill is 14 high and d is (64 - 14) / 2 = 25, so it covers
        // pixel rows 25 to 38. The width adds one pill height to the text, half for each rounded
        // end.
        const int pill = qMax(h, int(kBadgeMinHeight));
        const int d = (rect.height() - pill) / 2;
        const QRect badgeRect(QPoint(rect.right() - kBadgeRightMargin - w - pill, rect.top() + d),
                              QPoint(rect.right() - kBadgeRightMargin, rect.bottom() - d));
        painter->setPen(kGreyText);
        painter->drawText(badgeRect, Qt::AlignCenter, badge);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(kBadgeOutline);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(badgeRect, pill / 2, pill / 2, Qt::AbsoluteSize);
        // Switched off again so that the hint does not carry over to the rest of the row.
        painter->setRenderHint(QPainter::Antialiasing, false);
        nameEnd = badgeRect.left();
    }

    const QRect nameRect(QPoint(rect.left() + TextLeft, rect.top()), QPoint(int(nameEnd) - kNameGap, rect.top() + kNameHeight));
    setPixelSize(painter, kTitlePixels);
    painter->setPen(kTitleColor);
    const QPixmap tag = index.data(CourseListModel::RoleTagRole).value<QPixmap>();
    // Pixmap sizes are in device pixels: a tag 60 wide with ratio 2 takes 30 logical pixels. The
    // source rectangle in drawPixmap stays in device pixels.
    const qreal tagWidth = tag.isNull() ? 0 : tag.width() / tag.devicePixelRatioF();
    const qreal tagHeight = tag.isNull() ? 0 : tag.height() / tag.devicePixelRatioF();
    const int gap = tag.isNull() ? 0 : kTagGap;
    const QFontMetrics nameMetrics(painter->font());
    // Room for the tag and its gap is taken off before eliding, so a long name is cut and the tag
    // still fits behind it.
    const QString name = nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                int(nameRect.width() - gap - tagWidth)).simplified();
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (!tag.isNull()) {
        const int left = nameMetrics.boundingRect(name).width() + gap;
        const int top = int((nameRect.height() - tagHeight) / 2);
        painter->drawPixmap(QRectF(nameRect.left() + left, nameRect.top() + top, tagWidth, tagHeight), tag, tag.rect());
    }

    // Covers rows 20 to 63 while the name covers 0 to 46; centring puts the school near 41 and the
    // name near 23, so the texts sit apart although the rectangles overlap.
    const QRect schoolRect(QPoint(rect.left() + TextLeft, rect.bottom() - kSchoolHeight), QPoint(int(nameEnd) - kNameGap, rect.bottom()));
    setPixelSize(painter, kSchoolPixels);
    painter->setPen(kGreyText);
    const QFontMetrics schoolMetrics(painter->font());
    painter->drawText(schoolRect, Qt::AlignLeft | Qt::AlignVCenter,
                      schoolMetrics.elidedText(index.data(CourseListModel::SchoolNameRole).toString(), Qt::ElideRight,
                                               schoolRect.width()));
}

// The parent check matters: the second course of a group is also row 1, but has a valid parent and
// gets the normal height.
QSize CourseListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option)
    if (!index.parent().isValid() && index.row() == 1)
        return QSize(HintWidth, SecondHeaderHeight);
    return QSize(HintWidth, RowHeight);
}

bool CourseListDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (index.parent().isValid())
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // Both the rectangle and the mouse position are in viewport coordinates. For the second header
    // the top 10 pixels are left out, which includes the unpainted gap of 7.
    QRect hit = option.rect;
    if (index.row() != 0)
        hit.setTop(hit.top() + SecondHeaderDeadZone);
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    // Does not return here: the release still goes to the base class after the signal.
    if (event->type() == QEvent::MouseButtonRelease && hit.contains(static_cast<QMouseEvent *>(event)->pos()))
        emit parentIndicatorClicked(index);
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

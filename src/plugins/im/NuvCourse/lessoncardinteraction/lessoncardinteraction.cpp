/*
 * Turns mouse events on lesson cards into hover, press, click and tip state, and paints card parts
 * that reflect that state. A delegate first asks leavesToBase, then passes each card event with
 * its row and areas to mouseEvent, which updates the hovered and pressed row and area and runs the
 * click callbacks. drawButton later reads the same members to choose a button's look. The area
 * codes are shared by all rows, so they mean something only together with the hovered row.
 */
#include "lessoncardinteraction.h"
#include "lessoncardstyle.h"

#include <QColor>
#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPoint>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <utility>

LessonCardInteraction::Area::Area(int areaCode, const QRectF &areaRect, std::function<void()> onClick,
                                  const QString &tipText, EnAfterClick then, bool isEnabled)
    : code(areaCode)
    , rect(areaRect)
    , click(std::move(onClick))
    , tip(tipText)
    , afterClick(then)
    , enabled(isEnabled)
{
}

LessonCardInteraction::LessonCardInteraction(TipHandler tip)
    : m_tip(std::move(tip))
{
}

LessonCardInteraction::~LessonCardInteraction() = default;

// These four types all arrive as QMouseEvent, which lets a delegate cast the event after this
// test.
bool LessonCardInteraction::isCardMouseEvent(const QEvent *event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
           || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

// A Leave clears the hover and still returns true, so the base class sees it as well.
bool LessonCardInteraction::leavesToBase(const QEvent *event)
{
    if (event->type() == QEvent::Leave)
        clearHover();
    return !isCardMouseEvent(event);
}

// The button passed as style is not painted itself: it lends its style sheet and font data to an
// option whose rectangle, text and state are those of the card's button.
void LessonCardInteraction::drawButton(QPainter *painter, const QRectF &rect, const QString &text,
                                       QPushButton *style, bool enabled, int area, const QModelIndex &index,
                                       bool redDot) const
{
    static const QColor RedDot(QStringLiteral("#ff4a27"));
    constexpr qreal RedDotRadius = 3;
    QStyleOptionButton option;
    option.initFrom(style);
    option.rect = rect.toRect();
    option.text = text;
    // initFrom copied the state of the style button. These bits would show that widget's focus or
    // hover on every card, so they are cleared and set again from the tracked row and area.
    option.state &= ~(QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken
                      | QStyle::State_HasFocus);
    if (enabled) {
        option.state |= QStyle::State_Enabled;
        if (isHoverRow(index)) {
            if (m_pressedArea == area)
                option.state |= QStyle::State_Sunken;
            if (m_hoveredArea == area)
                option.state |= QStyle::State_MouseOver;
        }
    }
    style->style()->drawControl(QStyle::CE_PushButton, &option, painter, style);
    if (redDot) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(RedDot);
        // The dot's centre lies one radius in from both edges: on a button from (0, 0) with width
        // 100 it is (97, 3), so the dot touches the top and right edges without crossing them.
        painter->drawEllipse(QRectF(option.rect).topRight() + QPointF(-RedDotRadius, RedDotRadius), RedDotRadius,
                             RedDotRadius);
        painter->restore();
    }
}

void LessonCardInteraction::drawStateText(QPainter *painter, const QRectF &column, const QString &text,
                                          QPushButton *style, const QModelIndex &index) const
{
    // A push button centres its words (in the painter's font): the button is only as wide as they are.
    const qreal right = column.right() - LessonCardStyle::IconSlotRightInset;
    const qreal width = std::ceil(QFontMetricsF(painter->font()).horizontalAdvance(text));
    // With a column from 0 to 94 the right end is 78: a text 41 wide starts at 37, while one 90
    // wide would start at -12 and is held at 0.
    const QRectF rect(QPointF(qMax(column.left(), right - width), column.top()), QPointF(right, column.bottom()));
    drawButton(painter, rect, text, style, false, NoArea, index);
}

void LessonCardInteraction::setPixelSize(QPainter *painter, int pixels)
{
    QFont font = painter->font();
    font.setPixelSize(pixels);
    painter->setFont(font);
}

// Leaves the painter with a white pen and a changed font, so the caller has to save and restore
// the painter if it draws on.
void LessonCardInteraction::drawEnterLabel(QPainter *painter, const QRectF &block, const QString &label,
                                           const QString &tick)
{
    painter->setPen(Qt::white);
    setPixelSize(painter, 18);
    if (tick.isEmpty()) {
        painter->drawText(block, Qt::AlignCenter, label);
        return;
    }
    // Cutting 18 off the bottom lifts the label's centre by 9, and cutting 20 off the top lowers
    // the tick's centre by 10. In a block 60 high they lie at 21 and 40 instead of both at 30.
    painter->drawText(block.adjusted(0, 0, 0, -18), Qt::AlignCenter, label);
    setPixelSize(painter, 10);
    painter->drawText(block.adjusted(0, 20, 0, 0), Qt::AlignCenter, tick);
}

void LessonCardInteraction::drawTag(QPainter *painter, const QRectF &tag, const QString &text)
{
    static const QColor Accent(QStringLiteral("#009265"));
    constexpr qreal TagRadius = 4;
    painter->save();
    setPixelSize(painter, 11);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Accent);
    // Only the fill is faint; the opacity goes back to 1 before the text is drawn in the same
    // colour.
    painter->setOpacity(0.05);
    painter->drawRoundedRect(tag, TagRadius, TagRadius);
    painter->setOpacity(1);
    painter->setPen(Accent);
    painter->drawText(tag, Qt::AlignCenter, text);
    painter->restore();
}

// Works in a fixed order: decide whether the event is a click, update the hovered row, find the
// area, run its callback or the card's, then clear the press and settle the tip. The click test
// comes first because it needs the pressed row, which a release clears further down.
void LessonCardInteraction::mouseEvent(const QMouseEvent &event, const QModelIndex &index, const QRect &card,
                                       const QVector<Area> &areas, const std::function<void()> &cardClick)
{
    const QPoint pos = event.pos();
    const bool left = event.button() == Qt::LeftButton;
    // Qt sends a double click as press, release, double click, release. Counting the third event
    // as a press makes the last release a click too, since the first release has already cleared
    // the pressed row.
    const bool press = left
                       && (event.type() == QEvent::MouseButtonPress
                           || event.type() == QEvent::MouseButtonDblClick);
    const bool release = event.type() == QEvent::MouseButtonRelease;
    const bool click = release && left && m_pressedIndex.isValid() && m_pressedIndex == index;

    // A press outside the card does not start a click.
    if (card.contains(pos)) {
        m_hoverIndex = index;
        if (press)
            m_pressedIndex = index;
    }

    const auto hit = std::find_if(areas.cbegin(), areas.cend(),
                                  [&pos](const Area &area) { return area.rect.contains(pos); });
    // A disabled area yields null here although hit points at it. The pointer then hovers nothing,
    // and the test of hit below keeps the click from falling through to the card.
    const Area *area = hit != areas.cend() && hit->enabled ? &*hit : nullptr;
    bool endHover = false;
    if (area) {
        m_hoveredArea = area->code;
        if (press)
            m_pressedArea = area->code;
        if (click) {
            m_pressedArea = NoArea;
            area->click();
            endHover = area->afterClick == EndHover;
        }
        if (!area->tip.isEmpty()) {
            const QPoint topCentre(qRound(area->rect.center().x()), qRound(area->rect.top()));
            m_tip(m_hoverIndex, topCentre, area->tip, false);
        }
    } else {
        m_hoveredArea = NoArea;
        m_pressedArea = NoArea;
        if (click && hit == areas.cend())
            cardClick();
    }

    if (release) {
        // Any release ends the press: one released on another row clicks nowhere.
        m_pressedIndex = QPersistentModelIndex();
        m_pressedArea = NoArea;
    }
    // Done only after the tip call above, which still needs m_hoverIndex. A tip shown there is
    // hidden again by the last call when the hover ends.
    if (endHover)
        clearHover();
    if (!area || area->tip.isEmpty() || endHover)
        m_tip(index, QPoint(), QString(), true);
}

void LessonCardInteraction::clearHover()
{
    m_hoverIndex = QPersistentModelIndex();
    m_hoveredArea = NoArea;
    m_pressedArea = NoArea;
}

// The validity test matters because two invalid indexes compare equal: without it an invalid index
// would count as hovered when nothing is.
bool LessonCardInteraction::isHoverRow(const QModelIndex &index) const
{
    return m_hoverIndex.isValid() && m_hoverIndex == index;
}

#pragma once

#include <QPersistentModelIndex>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVector>

#include <functional>

class QEvent;
class QMouseEvent;
class QPainter;
class QPoint;
class QPushButton;

// The pointer on the lesson cards of a list: the row and the card area under it, the area
// pressed, the area's tip, and when a press and a release make a click. Only the left button
// clicks (a right click must never enter a classroom): a left press inside a card and a left
// release on the same row click the area under the release, or the card itself off its areas.
// Other buttons only move the hover. The delegates of the course detail page and of the dated
// list each give the areas of their own cards and what a click on each does. GUI thread only.
class LessonCardInteraction
{
public:
    // The card itself, or no card at all: an area's code is never this.
    static constexpr int NoArea = 0;

    // Shows the tip text at pos (the area's top centre, in the view's coordinates) for the row
    // index, or hides it (isHide): what the delegates' hoverIndex signals carry.
    using TipHandler
        = std::function<void(const QModelIndex &index, const QPoint &pos, const QString &text, bool isHide)>;

    // What a click on an area leaves: the card hovered, or not (the click opened something).
    enum EnAfterClick {
        KeepHover,
        EndHover,
    };

    // An area of a card, in the view's coordinates.
    struct Area
    {
        // A disabled area keeps the pointer from the card behind it, but is neither hovered nor
        // clicked. tip is shown while the pointer is on the area (no tip when empty).
        Area(int code, const QRectF &rect, std::function<void()> click, const QString &tip = QString(),
             EnAfterClick afterClick = KeepHover, bool enabled = true);

        int code = NoArea;
        QRectF rect;
        std::function<void()> click;
        QString tip;
        EnAfterClick afterClick = KeepHover;
        bool enabled = true;
    };

    explicit LessonCardInteraction(TipHandler tip);
    ~LessonCardInteraction();

    // The events a card takes: presses, double clicks, releases and moves.
    static bool isCardMouseEvent(const QEvent *event);
    // Whether a delegate leaves the event to its base class: anything but an event a card takes.
    // A Leave forgets the hover first (the pointer is off the cards).
    bool leavesToBase(const QEvent *event);

    // Paints a push button of the row index's card as style's style sheet draws it: hovered and
    // pressed while the pointer is on area of that row; with the red dot of a new local recording
    // at its top-right corner.
    void drawButton(QPainter *painter, const QRectF &rect, const QString &text, QPushButton *style,
                    bool enabled, int area, const QModelIndex &index, bool redDot = false) const;
    // Paints a lesson's state ("Not started", "Ended") in a card's action column as a disabled
    // button in style's look, its words ending where the icons of an ended lesson end, so that
    // every state text of a list stands flush right under the one before.
    void drawStateText(QPainter *painter, const QRectF &column, const QString &text, QPushButton *style,
                       const QModelIndex &index) const;
    static void setPixelSize(QPainter *painter, int pixels);
    // Paints the label of a card's green enter block in white, with the running time under it
    // when there is one.
    static void drawEnterLabel(QPainter *painter, const QRectF &block, const QString &label, const QString &tick);
    // Paints the small green tag beside a lesson's name (the learning-management tag).
    static void drawTag(QPainter *painter, const QRectF &tag, const QString &text);

    // Takes one of those events on the row index, whose card lies in card: the first of the
    // areas that holds the pointer takes it, and cardClick is what a click elsewhere does.
    void mouseEvent(const QMouseEvent &event, const QModelIndex &index, const QRect &card,
                    const QVector<Area> &areas, const std::function<void()> &cardClick);
    // Nothing is hovered or pressed any more (the pointer left the list).
    void clearHover();

    bool isHoverRow(const QModelIndex &index) const;
    const QPersistentModelIndex &hoverIndex() const { return m_hoverIndex; }
    int hoveredArea() const { return m_hoveredArea; }
    int pressedArea() const { return m_pressedArea; }

private:
    TipHandler m_tip;
    QPersistentModelIndex m_hoverIndex;
    // Persistent: a press before a re-sort of the list cannot click another lesson.
    QPersistentModelIndex m_pressedIndex;
    int m_hoveredArea = NoArea;
    int m_pressedArea = NoArea;
};

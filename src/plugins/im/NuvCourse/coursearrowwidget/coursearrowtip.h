#pragma once

#include <QPointer>

class CourseArrowWidget;
class QPoint;
class QString;
class QWidget;

// The icon tip of a lesson list: one CourseArrowWidget, made when it first shows, as a window
// of its own without a parent, and deleted with its holder. GUI thread only.
class CourseArrowTip
{
public:
    CourseArrowTip() = default;
    ~CourseArrowTip();
    CourseArrowTip(const CourseArrowTip &) = delete;
    CourseArrowTip &operator=(const CourseArrowTip &) = delete;

    // What a row delegate's hoverIndex asks: text above pos (in viewport's coordinates), or
    // the tip hidden (isHide).
    void update(const QWidget *viewport, const QPoint &pos, const QString &text, bool isHide);
    void hide();

private:
    QPointer<CourseArrowWidget> m_widget;
};

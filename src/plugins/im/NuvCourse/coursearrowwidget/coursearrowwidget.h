#pragma once

#include <QString>
#include <QWidget>

class QPaintEvent;
class QPoint;

// A dark tool-tip bubble with a small arrow at its bottom centre, showing one line of text above
// a point. Callers keep one instance, call showTextAt again to move it and hide() to remove it.
class CourseArrowWidget : public QWidget
{
public:
    explicit CourseArrowWidget(QWidget *parent = nullptr);
    ~CourseArrowWidget() override;

    // Sizes the bubble to the text and shows it so that the arrow's tip is 9 px above the global
    // point (the widget's bottom edge sits on the point's row).
    void showTextAt(const QPoint &point, const QString &text);

    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_bodyMargin = 0;
    int m_bottomGap = 7;
};

#pragma once

#include <QColor>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QString>

class QWidget;

// A coloured tool tip shown at a point for a while: the forms' "this value is not accepted" tip.
// The text is plain. One tip at a time; the last call is kept so tests and callers can read what
// was shown and where.
class QCustomToolTip
{
public:
    struct Call
    {
        QPoint pos;
        QString text;
        QPointer<QWidget> widget;
        int msecDisplayTime = 0;
        bool hideOnInput = false;
        QMargins margins;
        QColor textColor;
        QColor backgroundColor;
    };

    // Shows text with its top-left corner at the global pos, for msecDisplayTime milliseconds
    // (0 or less: until hidden). With hideOnInput a click or a key press anywhere hides it first.
    // An empty text hides the tip. widget: the window it belongs to (it goes with it).
    static void showText(const QPoint &pos, const QString &text, QWidget *widget = nullptr,
                         int msecDisplayTime = 3000, bool hideOnInput = true,
                         const QMargins &margins = QMargins(5, 5, 5, 5), const QColor &textColor = Qt::white,
                         const QColor &backgroundColor = QColor(242, 83, 83, 216));
    static void hideText();
    static bool isVisible();
    // The tip's widget while one exists (for pictures), else null.
    static QWidget *tipWidget();

    // The last showText with a text; how many there were since the last reset.
    static Call lastCall();
    static int callCount();
    static void resetRecord();
};

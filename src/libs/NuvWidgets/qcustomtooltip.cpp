/*
 * Shows one tip window for the whole program and remembers the last call. showText stores its
 * arguments in a shared record, creates the label on first use and hands the stored call to it;
 * the label then sizes, places and times itself. Timeout, user input, the end of the owning widget
 * and hideText all lead to hide(), and hideEvent cleans up after each of them.
 */
#include "qcustomtooltip.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace {

// The tip's window: a plain-text label on a rounded coloured background that hides itself after
// its time and, if asked, on the user's next click or key.
class ToolTipLabel : public QLabel
{
public:
    ToolTipLabel()
        : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("QCustomToolTip"));
        setTextFormat(Qt::PlainText);
        setWordWrap(false);
        // The tip must not take activation from the window the user is typing in.
        setAttribute(Qt::WA_ShowWithoutActivating);
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    }

    void showTip(const QCustomToolTip::Call &call)
    {
        setText(call.text);
        setContentsMargins(call.margins);
        setStyleSheet(QStringLiteral("QLabel#QCustomToolTip { color: %1; background-color: rgba(%2, %3, %4, %5);"
                                     " border-radius: 4px; }")
                          .arg(call.textColor.name())
                          .arg(call.backgroundColor.red())
                          .arg(call.backgroundColor.green())
                          .arg(call.backgroundColor.blue())
                          .arg(call.backgroundColor.alpha()));
        m_hideOnInput = call.hideOnInput;
        // Comes after the text, margins and style sheet, since the size depends on them.
        adjustSize();
        move(call.pos);
        show();
        raise();
        // Starting again replaces the time left from an earlier tip; stopping keeps that time from
        // cutting short a tip that is to stay until hidden.
        if (call.msecDisplayTime > 0)
            m_timer.start(call.msecDisplayTime);
        else
            m_timer.stop();
        // Installing the same filter again only moves it to the front, so repeated tips do not
        // pile up filters.
        if (m_hideOnInput)
            qApp->installEventFilter(this);
    }

protected:
    // Receives the events of the whole application while installed on qApp, which is why a click
    // or key anywhere counts.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            hide();
            break;
        default:
            break;
        }
        // The press is not consumed: it hides the tip and still reaches its target.
        return QLabel::eventFilter(watched, event);
    }

    void hideEvent(QHideEvent *event) override
    {
        // Each hide passes through here, so neither the application-wide filter nor the timer
        // outlasts the visible tip.
        qApp->removeEventFilter(this);
        m_timer.stop();
        QLabel::hideEvent(event);
    }

private:
    QTimer m_timer;
    bool m_hideOnInput = false;
};

struct Record
{
    QCustomToolTip::Call last;
    int count = 0;
    // Becomes null if the label is deleted elsewhere; showText then creates a new one.
    QPointer<ToolTipLabel> tip;
};

Record &record()
{
    // Created on first use, so no initialization order between source files matters.
    static Record r;
    return r;
}

} // namespace

void QCustomToolTip::showText(const QPoint &pos, const QString &text, QWidget *widget, int msecDisplayTime,
                              bool hideOnInput, const QMargins &margins, const QColor &textColor,
                              const QColor &backgroundColor)
{
    // An empty text is not recorded, so lastCall and callCount keep describing calls that had a
    // text.
    if (text.isEmpty()) {
        hideText();
        return;
    }
    Record &r = record();
    r.last = Call {pos, text, widget, msecDisplayTime, hideOnInput, margins, textColor, backgroundColor};
    ++r.count;
    if (!r.tip) {
        r.tip = new ToolTipLabel;
        // One window for the life of the program, hidden between tips.
        r.tip->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // UniqueConnection leaves a single connection per widget, however often that widget shows a
    // tip.
    if (widget) {
        // A tip about a window that goes away goes too.
        QObject::connect(widget, &QObject::destroyed, r.tip.data(), &QWidget::hide, Qt::UniqueConnection);
    }
    r.tip->showTip(r.last);
}

void QCustomToolTip::hideText()
{
    if (record().tip)
        record().tip->hide();
}

bool QCustomToolTip::isVisible()
{
    return record().tip && record().tip->isVisible();
}

QWidget *QCustomToolTip::tipWidget()
{
    return record().tip.data();
}

QCustomToolTip::Call QCustomToolTip::lastCall()
{
    // Returns a copy, whose widget pointer becomes null once that widget is destroyed.
    return record().last;
}

int QCustomToolTip::callCount()
{
    return record().count;
}

void QCustomToolTip::resetRecord()
{
    // Clears only what lastCall and callCount report; a tip on the screen stays there.
    record().last = Call();
    record().count = 0;
}

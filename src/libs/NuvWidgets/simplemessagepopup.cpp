/*
 * Creates, places and shows a toast that closes itself. The constructor builds the face and sizes
 * the widget, placeOver then relies on that size, and a single-shot timer ends the display.
 * Closing deletes the popup through the attribute set in NuvToast::buildFace, so a returned
 * pointer must not be used after that.
 */
#include "simplemessagepopup.h"

#include "toastface.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

SimpleMessagePopup *SimpleMessagePopup::popupSimpleMessage(const QString &text, QWidget *parent, int position)
{
    return popupSimpleMessage(text, kDefaultDurationMs, parent, position);
}

// A duration of 0 or less falls back to the default of 2000 ms.
SimpleMessagePopup *SimpleMessagePopup::popupSimpleMessage(const QString &text, int durationMs, QWidget *parent,
                                                           int position)
{
    // Shown inside the parent's window: a child, so it never stays behind as a window of its own.
    auto *popup = new SimpleMessagePopup(text, durationMs > 0 ? durationMs : kDefaultDurationMs,
                                         parent ? parent->window() : nullptr);
    popup->placeOver(position);
    popup->show();
    popup->raise();
    // The popup is the timer's context object, so nothing is called if it is destroyed earlier,
    // for instance together with its parent window.
    QTimer::singleShot(popup->m_durationMs, popup, &QWidget::close);
    return popup;
}

// Without a parent the popup has to be a window itself, hence the frameless tool tip flags.
SimpleMessagePopup::SimpleMessagePopup(const QString &text, int durationMs, QWidget *parent)
    : QWidget(parent, parent ? Qt::WindowFlags() : (Qt::ToolTip | Qt::FramelessWindowHint))
    , m_durationMs(durationMs)
{
    m_label = NuvToast::buildFace(this, QStringLiteral("SimpleMessagePopup"));
    m_label->setWordWrap(true);
    m_label->setText(text);
    adjustSize();
}

QString SimpleMessagePopup::text() const
{
    return m_label->text();
}

int SimpleMessagePopup::durationMs() const
{
    return m_durationMs;
}

void SimpleMessagePopup::placeOver(int position)
{
    // A child is placed in its parent's coordinates, starting at 0, 0; a popup without a parent
    // uses global screen coordinates.
    QRect area;
    if (QWidget *host = parentWidget())
        area = host->rect();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isValid())
        return;
    QRect geometry(QPoint(0, 0), size());
    // Horizontal centring holds for every position; 1 and 2 change only the height. In a host 600
    // high, position 1 puts the top at 100 and position 2 the bottom at 499.
    geometry.moveCenter(area.center());
    if (position == 1)
        geometry.moveTop(area.top() + area.height() / 6);
    else if (position == 2)
        geometry.moveBottom(area.bottom() - area.height() / 6);
    move(geometry.topLeft());
}

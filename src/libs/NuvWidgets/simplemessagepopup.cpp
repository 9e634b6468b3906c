#include "simplemessagepopup.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>

SimpleMessagePopup *SimpleMessagePopup::popupSimpleMessage(const QString &text, QWidget *parent, int position)
{
    return popupSimpleMessage(text, kDefaultDurationMs, parent, position);
}

SimpleMessagePopup *SimpleMessagePopup::popupSimpleMessage(const QString &text, int durationMs, QWidget *parent,
                                                           int position)
{
    // Shown inside the parent's window: a child, so it never stays behind as a window of its own.
    auto *popup = new SimpleMessagePopup(text, durationMs > 0 ? durationMs : kDefaultDurationMs,
                                         parent ? parent->window() : nullptr);
    popup->placeOver(position);
    popup->show();
    popup->raise();
    QTimer::singleShot(popup->m_durationMs, popup, &QWidget::close);
    return popup;
}

SimpleMessagePopup::SimpleMessagePopup(const QString &text, int durationMs, QWidget *parent)
    : QWidget(parent, parent ? Qt::WindowFlags() : (Qt::ToolTip | Qt::FramelessWindowHint))
    , m_durationMs(durationMs)
{
    setObjectName(QStringLiteral("SimpleMessagePopup"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    setAttribute(Qt::WA_StyledBackground, true);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setStyleSheet(QStringLiteral("#SimpleMessagePopup { background: rgba(0, 0, 0, 178); border-radius: 4px; }"
                                 "QLabel { color: white; font-size: 14px; }"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setMaximumWidth(360);
    m_label->setText(text);
    layout->addWidget(m_label);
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
    QRect area;
    if (QWidget *host = parentWidget())
        area = host->rect();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isValid())
        return;
    QRect geometry(QPoint(0, 0), size());
    geometry.moveCenter(area.center());
    if (position == 1)
        geometry.moveTop(area.top() + area.height() / 6);
    else if (position == 2)
        geometry.moveBottom(area.bottom() - area.height() / 6);
    move(geometry.topLeft());
}

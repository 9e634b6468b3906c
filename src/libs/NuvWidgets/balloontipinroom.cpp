/*
 * Shows a toast whose life is driven by its show event: setText fills and sizes it, showing it
 * centres it and starts the timer that closes it. Set the text before showing, because the
 * centring uses the size of that moment.
 */
#include "balloontipinroom.h"

#include "toastface.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

// One string shared by all toasts, created on first use.
QString &lastTextStore()
{
    static QString text;
    return text;
}

} // namespace

BalloonTipInRoom::BalloonTipInRoom(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    m_label = NuvToast::buildFace(this, QStringLiteral("BalloonTipInRoom"));
    setAttribute(Qt::WA_ShowWithoutActivating, true);
}

BalloonTipInRoom::~BalloonTipInRoom() = default;

void BalloonTipInRoom::setText(const QString &text, Qt::TextFormat format, bool wordWrap)
{
    // AutoText is turned into plain text too, because with it the label would guess from the
    // content whether to read markup.
    m_label->setTextFormat(format == Qt::RichText || format == Qt::AutoText ? Qt::PlainText : format);
    m_label->setWordWrap(wordWrap);
    m_label->setText(text);
    lastTextStore() = text;
    adjustSize();
}

QString BalloonTipInRoom::text() const
{
    return m_label->text();
}

void BalloonTipInRoom::setTopmost()
{
    // Changing window flags hides a window already shown, so call this before showing the toast.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

QString BalloonTipInRoom::lastText()
{
    return lastTextStore();
}

void BalloonTipInRoom::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeOverParent();
    // A toast shown again is centred again but gets no second timer: it closes kShowMs after its
    // first showing.
    if (!m_closing) {
        m_closing = true;
        QTimer::singleShot(kShowMs, this, &QWidget::close);
    }
}

void BalloonTipInRoom::placeOverParent()
{
    QRect area;
    if (QWidget *host = parentWidget())
        area = QRect(host->window()->mapToGlobal(QPoint(0, 0)), host->window()->size());
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isValid())
        return;
    QRect geometry(QPoint(0, 0), size());
    geometry.moveCenter(area.center());
    move(geometry.topLeft());
}

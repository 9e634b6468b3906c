/*
 * Turns a left press followed by a left release inside the label into clicked(), with m_pressed
 * carrying the press over to the release.
 */
#include "qcustomclicklabel.h"

#include <QMouseEvent>

QCustomClickLabel::QCustomClickLabel(QWidget *parent)
    : QCustomClickLabel(QString(), parent)
{
}

QCustomClickLabel::QCustomClickLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    // Callers show server words in labels too.
    setTextFormat(Qt::PlainText);
    setText(text);
}

QCustomClickLabel::~QCustomClickLabel() = default;

void QCustomClickLabel::mousePressEvent(QMouseEvent *event)
{
    // Another button's press clears the flag, so left press, right press, left release is no
    // click.
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void QCustomClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    // Emitted last, so that a slot finds the press reset and the base handling done.
    if (click && isEnabled())
        emit clicked();
}

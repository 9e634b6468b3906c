#include "nuvscrollarea.h"

#include <QChildEvent>

NuvScrollArea::NuvScrollArea(QWidget *parent, bool transparentBackground)
    : QScrollArea(parent)
{
    if (transparentBackground)
        setTransparentBackground(true);
}

NuvScrollArea::~NuvScrollArea() = default;

bool NuvScrollArea::isTransparentBackground() const
{
    return m_transparentBackground;
}

void NuvScrollArea::setTransparentBackground(bool transparent)
{
    if (transparent == m_transparentBackground)
        return;
    m_transparentBackground = transparent;
    setFrameShape(transparent ? QFrame::NoFrame : QFrame::StyledPanel);
    viewport()->setAutoFillBackground(!transparent);
    if (widget())
        widget()->setAutoFillBackground(!transparent);
}

bool NuvScrollArea::viewportEvent(QEvent *event)
{
    // QScrollArea::setWidget makes the widget fill its background, which would hide the page
    // behind; the widget is polished after that, before it first shows.
    if (m_transparentBackground && event->type() == QEvent::ChildPolished) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child == widget())
            widget()->setAutoFillBackground(false);
    }
    return QScrollArea::viewportEvent(event);
}

/*
 * Runs QToolButton's own enter and leave handling first, then marks the event ignored, so that
 * mark is the final one.
 */
#include "toolbuttonwraper.h"

#include <QEvent>

ToolButtonWraper::ToolButtonWraper(QWidget *parent)
    : QToolButton(parent)
{
}

ToolButtonWraper::~ToolButtonWraper() = default;

void ToolButtonWraper::enterEvent(QEvent *event)
{
    QToolButton::enterEvent(event);
    event->ignore();
}

void ToolButtonWraper::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    event->ignore();
}

/*
 * A QListWidget whose constructor switches off the frame around it.
 */
#include "nuvlistwidget.h"

NuvListWidget::NuvListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
}

NuvListWidget::~NuvListWidget() = default;

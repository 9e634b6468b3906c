/*
 * Passes the parent on to QWidget and adds nothing else.
 */
#include "cimageselectwidget.h"

CImageSelectWidget::CImageSelectWidget(QWidget *parent)
    : QWidget(parent)
{
}

CImageSelectWidget::~CImageSelectWidget() = default;

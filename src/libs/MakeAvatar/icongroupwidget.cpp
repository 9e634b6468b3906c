/*
 * Names the inherited icon grid; all other behaviour comes from the base class.
 */
#include "icongroupwidget.h"

IconGroupWidget::IconGroupWidget(QWidget *parent)
    : IconGroupPopupWidget(parent)
{
    setObjectName(QStringLiteral("IconGroupWidget"));
}

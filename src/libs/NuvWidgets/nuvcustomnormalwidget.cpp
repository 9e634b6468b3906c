/*
 * Draws the page's background through GlobalStyle and looks up its frame dialog on demand.
 * parentDialog climbs the parent chain on each call, so it follows reparenting, and the nearest
 * dialog wins when frames are nested.
 */
#include "nuvcustomnormalwidget.h"

#include "nuvcustomnormaldialog.h"

#include "NuvUtils/globalstyle.h"

#include <QPainter>

NuvCustomNormalWidget::NuvCustomNormalWidget(QWidget *parent) : QWidget(parent) {}

NuvCustomNormalWidget::~NuvCustomNormalWidget() = default;

NuvCustomNormalDialog *NuvCustomNormalWidget::parentDialog() const
{
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *dialog = qobject_cast<NuvCustomNormalDialog *>(widget))
            return dialog;
    }
    return nullptr;
}

void NuvCustomNormalWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    GlobalStyle::getInstance()->applyWidgetPainter(painter, this);
}

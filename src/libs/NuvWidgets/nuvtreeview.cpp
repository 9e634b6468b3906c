/*
 * Emits signalScrolled() after the base view has scrolled, skipping calls with no movement.
 */
#include "nuvtreeview.h"

NuvTreeView::NuvTreeView(QWidget *parent)
    : QTreeView(parent)
{
}

NuvTreeView::~NuvTreeView() = default;

void NuvTreeView::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    if (dx != 0 || dy != 0)
        emit signalScrolled();
}

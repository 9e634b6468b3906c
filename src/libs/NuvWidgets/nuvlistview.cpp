/*
 * Turns QListView's scroll hook into a signal, sent after the base has scrolled.
 */
#include "nuvlistview.h"

NuvListView::NuvListView(QWidget *parent)
    : QListView(parent)
{
}

NuvListView::~NuvListView() = default;

void NuvListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    if (dx != 0 || dy != 0)
        emit signalScrolled();
}

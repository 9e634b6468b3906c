/*
 * Sizes the hint to its content before centring it over the page, as the offsets need its final
 * size.
 */
#include "demofullscreenhint.h"

#include "fullscreenwindow/fullscreennotification.h"

#include <QWidget>

QWidget *DemoFullScreenHint::open(QWidget *page)
{
    auto *hint = new FullScreenNotification(page);
    hint->adjustSize();
    hint->move((page->width() - hint->width()) / 2, (page->height() - hint->height()) / 2);
    hint->raise();
    hint->show();
    return hint;
}

/*
 * Passes the parent on to QWidget; derived bars supply the rest.
 */
#include "icustomedtitlebar.h"

ICustomedTitleBar::ICustomedTitleBar(QWidget *parent)
    : QWidget(parent)
{
}

ICustomedTitleBar::~ICustomedTitleBar() = default;

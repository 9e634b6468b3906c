#pragma once

#include "NuvWidgets/icongrouppopupwidget.h"

// The icon grid of the cover page: the client's icon library, embedded in the page rather than
// shown as a popup. Selection and signals are those of IconGroupPopupWidget.
class IconGroupWidget : public IconGroupPopupWidget
{
    Q_OBJECT
public:
    explicit IconGroupWidget(QWidget *parent = nullptr);
};

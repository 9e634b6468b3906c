#pragma once

#include "nuvcustomnormaldialog.h"

// A framed dialog around a content widget with a title; the two flags show the minimise and the
// close button of its title bar.
class NuvDialog : public NuvCustomNormalDialog
{
    Q_OBJECT
public:
    NuvDialog(QWidget *content, const QString &title, bool showMinimizeButton = false, bool showCloseButton = true,
              QWidget *parent = nullptr);
    ~NuvDialog() override;
};

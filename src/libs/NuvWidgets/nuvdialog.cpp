/*
 * Builds a titled dialog in one constructor call by handing its arguments to the
 * NuvCustomNormalDialog frame, the content widget last.
 */
#include "nuvdialog.h"

#include <QPushButton>

NuvDialog::NuvDialog(QWidget *content, const QString &title, bool showMinimizeButton, bool showCloseButton,
                     QWidget *parent)
    : NuvCustomNormalDialog(parent)
{
    setTitleText(title);
    setMinimizeBtnVisible(showMinimizeButton);
    closeButton()->setVisible(showCloseButton);
    setCenterWidget(content, true);
}

NuvDialog::~NuvDialog() = default;

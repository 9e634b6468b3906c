#pragma once

#include "qcustomlineedit.h"

// The kit's text field of the forms: a QCustomLineEdit that draws no focus rectangle of the
// operating system's own (the form's frame shows the focus instead).
class NuvCustomLineEdit : public QCustomLineEdit
{
    Q_OBJECT
public:
    explicit NuvCustomLineEdit(QWidget *parent = nullptr);
    ~NuvCustomLineEdit() override;
};

#pragma once

#include "View/CommonCreateClassBuilderView/commoncreateclassbuilderview.h"

class LMSCreateKeJieTopPartView;

// The old-look add and edit lesson form: the old container around the old lesson body. Exported
// for the client's older windows; the module's windows open the new look.
class LMSCreateKeJieView : public CommonCreateClassBuilderView
{
    Q_OBJECT
public:
    explicit LMSCreateKeJieView(QWidget *parent = nullptr);
    ~LMSCreateKeJieView() override;

    // Null once the form is gone.
    LMSCreateKeJieTopPartView *getTopPartView() const;
};

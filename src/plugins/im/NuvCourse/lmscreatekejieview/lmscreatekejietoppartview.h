#pragma once

#include "View/LMSCreateClassView/lmscreateclassleftpartview.h"

// The body of the old-look lesson form: the first-generation class form with the lesson's wording
// (lesson name, lesson length).
class LMSCreateKeJieTopPartView : public LMSCreateClassLeftPartView
{
    Q_OBJECT
public:
    explicit LMSCreateKeJieTopPartView(QWidget *parent = nullptr);
    ~LMSCreateKeJieTopPartView() override;
};

#pragma once

#include "classroommodeselectbase.h"

// The classroom-mode selector of the first design: two ClassroomModeWidget cards 10 px apart.
class ClassroomModeSelectWidget : public ClassroomModeSelectBase
{
    Q_OBJECT
public:
    explicit ClassroomModeSelectWidget(QWidget *parent = nullptr);
    ~ClassroomModeSelectWidget() override;

protected:
    void initUI();
};

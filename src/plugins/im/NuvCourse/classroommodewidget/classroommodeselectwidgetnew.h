#pragma once

#include "classroommodeselectbase.h"

// The classroom-mode selector of the second design: two ClassroomModeWidgetNew cards 8 px apart.
class ClassroomModeSelectWidgetNew : public ClassroomModeSelectBase
{
    Q_OBJECT
public:
    explicit ClassroomModeSelectWidgetNew(QWidget *parent = nullptr);
    ~ClassroomModeSelectWidgetNew() override;

protected:
    void initUI();
};

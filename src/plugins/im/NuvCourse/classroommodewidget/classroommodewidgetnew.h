#pragma once

#include "classroommodecardbase.h"

// The classroom-mode card of the second design: styled by ":/im/qss/NuvCourse/classroommodewidget.qss"
// (also on its "checked" property), one picture per mode in every language, the width its layout gives.
class ClassroomModeWidgetNew : public ClassroomModeCardBase
{
    Q_OBJECT
public:
    explicit ClassroomModeWidgetNew(ClassroomMode mode, QWidget *parent = nullptr);
    ~ClassroomModeWidgetNew() override;

    static QString pictureStyleSheet(ClassroomMode mode);
};

#pragma once

#include "classroommodecardbase.h"

// The classroom-mode card of the first design (168 px wide): the title turns bold while the card
// is selected, the picture is the language's ("zh" and "zh-tw" the plain one, others "_en").
class ClassroomModeWidget : public ClassroomModeCardBase
{
    Q_OBJECT
public:
    explicit ClassroomModeWidget(ClassroomMode mode, QWidget *parent = nullptr);
    ~ClassroomModeWidget() override;

    // The picture's style sheet for the mode in the UI language.
    static QString pictureStyleSheet(ClassroomMode mode, const QString &uiLang);

protected:
    void showCheckedInTitle(bool on) override;
};

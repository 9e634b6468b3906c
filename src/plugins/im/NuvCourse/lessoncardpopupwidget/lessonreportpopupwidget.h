#pragma once

#include "NuvWidgets/nuvpointhandlewidget.h"

class LessonReportPopupInterWidget;
class QTimer;

// The pointer box of a lesson row's study-report button: the report is still being produced, with
// a progress bar and the expected time. It never hides itself: 3000 ms after the last popup it
// emits signal_hide and the owner hides it.
class LessonReportPopupWidget : public NuvPointHandleWidget
{
    Q_OBJECT
public:
    enum { HideDelayMs = 3000, BoxWidth = 218, BoxHeight = 75 };

    // A child widget drawn over the parent, not a window of its own.
    explicit LessonReportPopupWidget(QWidget *parent);
    ~LessonReportPopupWidget() override;

    void setProgress(int value);
    // The point is in the parent's coordinates; restarts the hide timer.
    void popup(const QPoint &point) override;

    LessonReportPopupInterWidget *interWidget() const { return m_interWidget; }

signals:
    void signal_hide();

private slots:
    void slot_hideTimeOut();

private:
    LessonReportPopupInterWidget *m_interWidget = nullptr;
    QTimer *m_hideTimer = nullptr;
};

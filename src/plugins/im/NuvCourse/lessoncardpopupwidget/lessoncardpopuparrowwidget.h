#pragma once

#include "NuvWidgets/nuvpointhandlewidget.h"

class LessonCardPopupArrowInterWidget;
class QTimer;

// The pointer box of a lesson row's playback button: while the playback video is transcoded a
// title, a progress bar and the expected time; otherwise one line with the video's progress.
// It never hides itself: 3000 ms after the last popup it emits signal_hide and the owner hides it.
class LessonCardPopupArrowWidget : public NuvPointHandleWidget
{
    Q_OBJECT
public:
    enum { HideDelayMs = 3000, BoxWidth = 218, TranscodingBoxHeight = 80, ProgressBoxHeight = 40 };

    // A child widget drawn over the parent, not a window of its own.
    explicit LessonCardPopupArrowWidget(QWidget *parent);
    ~LessonCardPopupArrowWidget() override;

    void setProgress(int value);
    // True: the transcoding page in a 218 x 80 box; false: the progress line in 218 x 40.
    void setProgressVisible(bool visible);
    // The point is in the parent's coordinates; restarts the hide timer.
    void popup(const QPoint &point) override;

    LessonCardPopupArrowInterWidget *interWidget() const { return m_interWidget; }

signals:
    void signal_hide();

private slots:
    void slot_hideTimeOut();

private:
    LessonCardPopupArrowInterWidget *m_interWidget = nullptr;
    QTimer *m_hideTimer = nullptr;
};

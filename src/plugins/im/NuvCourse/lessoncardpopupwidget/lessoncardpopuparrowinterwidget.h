#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QStackedWidget;

// The content of the playback popup: page 0 shows the transcoding title, a progress bar and the
// expected time; page 1 one line with the playback video's progress.
class LessonCardPopupArrowInterWidget : public QWidget
{
public:
    enum Page { TranscodingPage = 0, ProgressPage = 1 };

    explicit LessonCardPopupArrowInterWidget(QWidget *parent = nullptr);
    ~LessonCardPopupArrowInterWidget() override;

    void setProgress(int value);
    void setProgressVisible(bool visible);

    QProgressBar *progressBar() const { return m_progressBar; }
    QLabel *expectedTimeLabel() const { return m_expectedTimeLabel; }
    QLabel *progressTextLabel() const { return m_progressTextLabel; }
    QStackedWidget *pageStack() const { return m_pageStack; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStackedWidget *m_pageStack = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_expectedTimeLabel = nullptr;
    QLabel *m_progressTextLabel = nullptr;
};

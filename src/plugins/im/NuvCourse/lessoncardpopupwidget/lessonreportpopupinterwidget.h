#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The content of the study-report popup: the title, a progress bar and the expected time.
class LessonReportPopupInterWidget : public QWidget
{
public:
    explicit LessonReportPopupInterWidget(QWidget *parent = nullptr);
    ~LessonReportPopupInterWidget() override;

    void setProgress(int value);

    QProgressBar *progressBar() const { return m_progressBar; }
    QLabel *expectedTimeLabel() const { return m_expectedTimeLabel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_expectedTimeLabel = nullptr;
    QWidget *m_contentWidget = nullptr;
};

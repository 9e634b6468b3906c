#pragma once

#include "NuvCourseEngine/snapshotlesson.h"

#include <QSharedPointer>
#include <QSize>
#include <QUrl>
#include <QWidget>

namespace Ui {
class LessonReportWidget;
}

class NuvWebView;

// A frameless window showing a report page of the service (a lesson's teaching or learning
// report, or its after-class evaluation) under a title bar of its own: back, page title, share,
// minimise, maximise, close. Its page may ask for file downloads through the "lessonReport" bridge.
// Deleted when closed; closes when the window it was shown over is destroyed.
class LessonReportWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kShowOffset = 20;

    LessonReportWidget(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, QWidget *parent, bool hideShare);
    ~LessonReportWidget() override;

    void loadUrl(const QUrl &url);
    // Centred on the target, 20 px right and below; closes when the target goes.
    void showCentered(QWidget *target);
    // The same at a fixed size, 20 px left and above, without the maximise button.
    void showFixedSizeCentered(QWidget *target, const QSize &size);

    NuvWebView *webView() const;
    // The address given to loadUrl (what sharing sends).
    QUrl loadedUrl() const { return m_loadedUrl; }

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void onShowMaximized();
    void openLink(const QUrl &url);
    void updateMaxButtonIcon(bool isMax);
    void loadFinished(bool ok);
    void onShareLessonReport();

private:
    void updateBackButton();

    Ui::LessonReportWidget *ui = nullptr;
    QSharedPointer<NuvEngine::SnapshotLesson> m_lesson;
    QUrl m_loadedUrl;
};

/*
 * Triggers the course main page's playback action for a recorded lesson and waits for the video
 * window. lessonOf() turns the entry name into a lesson id, and open() hands that lesson to the
 * page. The action returns no window, so open() then polls the shared VideoListDialog instance
 * until it is visible and its first video has settled.
 */
#include "demoplayback.h"
#include "sampledatapod.h"

#include "NuvCourseEngine/courseengine.h"
#include "coursemainwidget/coursemainwidget.h"
#include "videolistdialog/videolistdialog.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// Both limits run on one clock from the click: 20 s for the window to open, and 28 s in all for
// its video to load.
constexpr int OpenLimitMs = 20000;
constexpr int LoadLimitMs = 8000;
constexpr int PollMs = 50;
// The course detail page's source of a playback click.
constexpr int FromCourseDetail = 4;

bool locks(const SampleRecordingPod &recording)
{
    // A missing canPlay counts as 1 and a missing canShow as 0, so a recording without these
    // values is not locked.
    return recording.playbackDetail.value(QStringLiteral("canShow")).toInt() == 1
           && recording.playbackDetail.value(QStringLiteral("canPlay")).toInt(1) == 0;
}

// The first video has loaded once its length shows, or failed once the error page shows.
bool settled(QWidget *window)
{
    auto *duration = window->findChild<QLabel *>(QStringLiteral("label_duration"));
    auto *error = window->findChild<QWidget *>(QStringLiteral("errorWidget"));
    return (duration && duration->text() != QLatin1String("00:00")) || (error && error->isVisible());
}

} // namespace

bool DemoPlayback::isEntry(const QString &name)
{
    return name == QLatin1String("playback") || name == QLatin1String("playback-locked");
}

quint64 DemoPlayback::lessonOf(const QString &name, const SampleDataPod &data)
{
    const bool locked = name == QLatin1String("playback-locked");
    for (const SampleRecordingPod &recording : data.recordings) {
        // Recordings without files are passed over, as there would be nothing to play.
        if (locks(recording) == locked && !recording.files.isEmpty())
            return recording.lessonId;
    }
    return 0;
}

void DemoPlayback::open(quint64 lessonId, QWidget *page, const std::function<void(QWidget *)> &shown)
{
    auto *main = page ? page->findChild<CourseMainWidget *>() : nullptr;
    // findChild() looks only at descendants, so this covers a page that is itself the main page.
    if (!main && page)
        main = qobject_cast<CourseMainWidget *>(page);
    const NuvEngine::SnapshotLessonPtr lesson = NuvEngine::CourseEngine::instance()->snapshotLesson(lessonId);
    if (!main || !lesson) {
        if (shown)
            shown(nullptr);
        return;
    }
    main->onPlaybackClicked(lesson, FromCourseDetail);
    if (!shown)
        return;
    // The window opens once the recording record has come and its first video is chosen.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Owned by the main page: if that is destroyed, polling ends and shown is not called.
    auto *poll = new QTimer(main);
    poll->setInterval(PollMs);
    QObject::connect(poll, &QTimer::timeout, main, [poll, clock, shown] {
        VideoListDialog *window = VideoListDialog::instance();
        const bool open = window && window->isVisible();
        if (!open && clock->elapsed() < OpenLimitMs)
            return;
        // A window that opens at 19 s still has until 28 s to load; after that it is handed over
        // as it is.
        if (open && !settled(window) && clock->elapsed() < OpenLimitMs + LoadLimitMs)
            return;
        // Deleted later because this code runs inside the timer's own signal.
        poll->deleteLater();
        shown(open ? window : nullptr);
    });
    poll->start();
}

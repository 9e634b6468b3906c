// Times the playback window on the scripted player: opening on 50 segments until the first video
// is handed to the player (a fresh resume point in the progress cache; a stale one, which waits for
// the service, answering and silent), one progress record over the 50 segments, and the time a
// protected choice holds the GUI thread (its key pair is made on the worker pool). Prints the
// first and the best of some runs.
// Run: bench_playbackwindow [runs]

#include "recordprogressinfomanager/recordprogressinfomanager.h"
#include "videolistdialog/videolistdialog.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/snapshotlesson.h"
#include "NuvUtils/nuvbaseurls.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/opaquecommonpod.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/fixtures/enginefixture.h"
#include "support/player/scriptedplayer.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace NuvBench;
using NuvEngine::WebProxyEngine::VIDEO_DATA_INFO;

namespace {

constexpr quint64 kSchool = 1;
constexpr quint64 kCourse = 70;
constexpr quint64 kMe = 11;
constexpr int kSegments = 50;
// A silent service makes the opening wait, so this case runs only in the first two passes.
constexpr int kSilentRuns = 2;
const NuvTest::EngineFixture fixture(kSchool);

// Builds ten-minute segments that follow each other without a gap: index 0 starts at start, index
// 30 starts 18000 s later. The file ids run from 9000 to 9049.
QVector<VIDEO_DATA_INFO> segments(const QDateTime &start, bool lastProtected)
{
    QVector<VIDEO_DATA_INFO> videos;
    for (int i = 0; i < kSegments; ++i) {
        VIDEO_DATA_INFO video;
        video.startTime = start.addSecs(600 * i);
        video.duration = 600;
        video.fileId = QString::number(9000 + i);
        video.url = QUrl(QStringLiteral("https://media.test/room/%1.mp4?sig=s").arg(i));
        // Only the last segment gets a protected address, so opening in segment 31 measures an
        // ordinary video and the click on button 50 a protected one.
        if (lastProtected && i == kSegments - 1)
            video.pm3u8 = QUrl(QStringLiteral("rec/%1.m3u8").arg(i));
        videos << video;
    }
    return videos;
}

// Leaves no window behind, so that the next opening starts from nothing; with no window open it
// only flushes pending deletions.
void closeWindow()
{
    if (VideoListDialog::instance())
        VideoListDialog::instance()->close();
    // main never enters the application's event loop, so deferred deletions are carried out here
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens a new window resuming in segment 31, until the player has its first video.
double timeOpening(const NuvEngine::SnapshotLessonPtr &lesson, const QVector<VIDEO_DATA_INFO> &videos,
                   QWidget *anchor, NuvTest::ScriptedPlayers &players)
{
    const int created = players.createdCount();
    QElapsedTimer timer;
    timer.start();
    // Nothing handles events between this call and the reading of the clock, so the figure is the
    // length of the call itself, with any waiting done inside it.
    VideoListDialog::openPlaybackVideo(lesson, videos, false, false, 2, QStringLiteral("1"), anchor, {}, {});
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    g_sink += quint64(players.createdCount() - created);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    const Application app(argc, argv);
    const int runs = app.passes(20);
    signIn(kMe);
    LocalWebService service;
    if (!service.start())
        return 1;
    WebRoutes::registerWebApiRoutes(service);
    WebRoutes::registerM3u8TokenRoute(service);
    // Both bases point at the local service, so the progress and token requests can be answered,
    // held back and counted here.
    NuvBaseUrls::setWebApiBase(service.baseUrl());
    NuvBaseUrls::setWebBase(service.baseUrl());
    fixture.course(kCourse).add();
    const NuvEngine::SnapshotLessonPtr lesson = fixture.lesson(kCourse, 7001).add();
    const QDateTime start = QDateTime::fromString(QStringLiteral("2026-03-01 10:00:00"), Qt::ISODate);
    const QVector<VIDEO_DATA_INFO> videos = segments(start, true);
    // 600 * 30 + 125 = 18125 s after 10:00:00 is 15:02:05, which lies 125 s into index 30, the
    // 31st segment.
    const QDateTime resumeAt = start.addSecs(600 * 30 + 125);
    RecordProgressInfoManager *cache = RecordProgressInfoManager::instance();
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    QWidget anchor;
    anchor.resize(1200, 800);
    NuvTest::ScriptedPlayers players;

    Timing fresh;
    Timing staleAnswered;
    Timing staleSilent;
    Timing record;
    Timing protectedChoice;
    Timing keyPair;
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        // Written again in each pass, because the stale cases of the pass before have moved the
        // server time on; the entry must be new for this opening.
        cache->updatePlaybackInfo(kSchool, kCourse, lesson->lessonId, resumeAt, 10, QString());
        fresh.add(timeOpening(lesson, videos, &anchor, players));

        // One record of the window just opened.
        auto *timer = VideoListDialog::instance()->findChild<QTimer *>(QStringLiteral("playbackSyncTimer"));
        QElapsedTimer clock;
        clock.start();
        // Firing the timer's signal by hand runs its directly connected slots inside this call, so
        // the record is timed without waiting for the interval.
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        record.add(double(clock.nsecsElapsed()) / 1e6);

        // The protected last segment: the choice returns before its key pair exists.
        auto *box = VideoListDialog::instance()->findChild<QGroupBox *>(QStringLiteral("groupBox_videoList"));
        QPushButton *last = nullptr;
        // The button is found by its label, the segment's number counted from 1, so the last one
        // reads 50.
        for (QPushButton *button : box->findChildren<QPushButton *>()) {
            if (button->text() == QString::number(kSegments))
                last = button;
        }
        // Requests of earlier passes stay in the service's list, so the wait below looks for
        // growth: with one token request already there, it needs a second.
        const int tokens = service.requestsFor(WebRoutes::m3u8TokenPath()).size();
        clock.restart();
        // The click is delivered synchronously, so the clock covers what the GUI thread does in
        // its handlers and nothing that a worker does later.
        QTest::mouseClick(last, Qt::LeftButton);
        protectedChoice.add(double(clock.nsecsElapsed()) / 1e6);
        // Its key pair is made before the window goes (and before the program ends).
        if (!QTest::qWaitFor([&] { return service.requestsFor(WebRoutes::m3u8TokenPath()).size() > tokens; }, 10000))
            ++failures;
        closeWindow();

        QByteArray publicKey;
        QByteArray privateKey;
        clock.restart();
        // Made on this thread, to show what the choice would cost if it did not hand the work
        // over. It comes after the wait for the token request, so the worker's own pair is
        // normally finished and does not compete for the processor.
        NuvUtils::generalRSAPair(publicKey, privateKey);
        keyPair.add(double(clock.nsecsElapsed()) / 1e6);
        g_sink += quint64(publicKey.size());

        // Stale: the window waits for the course's progress before it resumes.
        cache->updatePlaybackInfo(kSchool, kCourse, lesson->lessonId, resumeAt, 10, QString());
        // The time moves on after the entry is written; the other way round the entry would carry
        // the new time and still be fresh.
        core->advanceServerTime(61000);
        // Set in each pass, because the silent case below leaves a route that never answers, and
        // the next pass would otherwise inherit it.
        service.setRoute(WebRoutes::webApiPath(), QStringLiteral("getPlaybackData"), WebReply::ok(QJsonArray()));
        staleAnswered.add(timeOpening(lesson, videos, &anchor, players));
        closeWindow();
        if (run < kSilentRuns) {
            // The entry is written and aged anew, so that this opening starts from the same stale
            // state as the answered one, whatever that one left in the cache.
            cache->updatePlaybackInfo(kSchool, kCourse, lesson->lessonId, resumeAt, 10, QString());
            core->advanceServerTime(61000);
            // The request arrives but gets no reply, so the opening has to give up waiting by
            // itself; the limit for that is printed beside the figure as the bound.
            service.setRoute(WebRoutes::webApiPath(), QStringLiteral("getPlaybackData"),
                             WebReply::ok(QJsonArray()).withFault(WebReply::NeverAnswer));
            staleSilent.add(timeOpening(lesson, videos, &anchor, players));
            closeWindow();
        }
    }

    std::printf("playback window, %d runs on %d segments (scripted player):\n", runs, kSegments);
    std::printf("  open until the first video, fresh resume point: first %8.2f ms, best %8.2f ms  (target <= 30 ms)\n",
                fresh.first, fresh.best);
    std::printf("  the same, stale, the service answering:        first %8.2f ms, best %8.2f ms\n", staleAnswered.first,
                staleAnswered.best);
    std::printf("  the same, stale, the service silent (%d runs):  first %8.2f ms, best %8.2f ms  (bound %d ms)\n",
                kSilentRuns, staleSilent.first, staleSilent.best, RecordProgressInfoManager::RefreshWaitLimitMs);
    // Three decimals here, since a record is expected to take a few milliseconds at most.
    std::printf("  one progress record:                           first %8.3f ms, best %8.3f ms  (target <= 2 ms)\n",
                record.first, record.best);
    std::printf("  a protected choice on the GUI thread:          first %8.2f ms, best %8.2f ms  (target <= 16 ms)\n",
                protectedChoice.first, protectedChoice.best);
    std::printf("  one RSA-2048 key pair, for comparison:          first %8.2f ms, best %8.2f ms\n", keyPair.first,
                keyPair.best);
    if (failures)
        std::printf("  protected choices whose token was not asked for within 10 s: %d\n", failures);
    std::printf("(sink %llu)\n", static_cast<unsigned long long>(g_sink));
    // The code reflects only token requests that did not come in time; figures over their targets
    // still end with 0.
    return failures ? 1 : 0;
}

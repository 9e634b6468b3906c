// Times the player form on the generated 10 s clip with the real player: setFilePath until the
// player has loaded, and a seek until it has finished; and, on the scripted player, one status
// report (pod and signal); and a change of segment, the 6 s and the 10 s clip over the local web
// service's media route, from the choice of the next segment until it plays. Prints the first and
// the best of some runs.
// Run: bench_playback [runs]

#include "NuvCamera/nuvavplayer.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/player/scriptedplayer.h"
#include "videoplaybackform/videoplaybackform.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace NuvBench;

namespace {

constexpr int kWaitLimitMs = 5000;
constexpr int kReportsPerRun = 10000;

// Runs the event loop until the signal comes (true) or the limit has passed (false).
template <typename Sender, typename Signal>
bool waitFor(Sender *sender, Signal signal)
{
    QEventLoop loop;
    bool arrived = false;
    const QMetaObject::Connection connection = QObject::connect(sender, signal, &loop, [&] {
        arrived = true;
        loop.quit();
    });
    QTimer::singleShot(kWaitLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return arrived;
}

// The form's current player: the newest child (the one it replaced goes from the event loop).
NuvAVPlayer *playerOf(VideoPlaybackForm &form)
{
    const QList<NuvAVPlayer *> players = form.findChildren<NuvAVPlayer *>(QString(), Qt::FindDirectChildrenOnly);
    return players.isEmpty() ? nullptr : players.last();
}

// Runs the event loop until the form reports the status for the source (true) or the limit has
// passed (false).
bool waitForStatus(VideoPlaybackForm &form, EnPlayStatus wanted, const QString &source)
{
    QEventLoop loop;
    bool arrived = false;
    const QMetaObject::Connection connection = QObject::connect(
        &form, &VideoPlaybackForm::signalStateChanged, &loop,
        [&](EnPlayStatus status, const QSharedPointer<OpaqueCommonPod> &pod) {
            if (status != wanted || pod->value(3).toString() != source)
                return;
            arrived = true;
            loop.quit();
        });
    QTimer::singleShot(kWaitLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return arrived;
}

// A change of segment as the playback window makes it: while one segment plays, the next is
// chosen (setFilePath on the player form) and timed until the form reports it playing. The
// segments are the 6 s and the 10 s clip, read over HTTP as recordings are.
void benchSegmentChange(int runs)
{
    LocalWebService service;
    if (!service.start()) {
        std::printf("segment change: the local web service cannot listen\n");
        return;
    }
    const QFileInfo six(QStringLiteral(NUV_CLIP6));
    WebRoutes::registerMediaRoute(service, six.absolutePath());
    const QString base = service.baseUrl() + WebRoutes::mediaPathPrefix();
    const QString segments[] = {base + six.fileName(), base + QFileInfo(QStringLiteral(NUV_CLIP10)).fileName()};

    VideoPlaybackForm form;
    form.resize(798, 444);
    form.show();
    Timing change;
    int failures = 0;
    form.setFilePath(segments[0], 0, false, nullptr);
    bool playing = waitForStatus(form, PlayStatusPlaying, segments[0]);
    for (int run = 0; run < runs; ++run) {
        const QString next = segments[(run + 1) % 2];
        if (!playing) {
            ++failures;
            form.setFilePath(next, 0, false, nullptr);
            playing = waitForStatus(form, PlayStatusPlaying, next);
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        form.setFilePath(next, 0, false, nullptr);
        playing = waitForStatus(form, PlayStatusPlaying, next);
        if (playing)
            change.add(double(timer.nsecsElapsed()) / 1e6);
        else
            ++failures;
    }
    std::printf("segment change, %d runs between the 6 s and the 10 s clip over HTTP:\n", runs);
    std::printf("  choice until the next plays:  first %7.2f ms, best %7.2f ms  (target <= 150 ms)\n", change.first,
                change.best);
    if (failures)
        std::printf("  changes that did not play within %d ms: %d\n", kWaitLimitMs, failures);
}

} // namespace

int main(int argc, char *argv[])
{
    const Application app(argc, argv);
    const int runs = app.passes(20);

    VideoPlaybackForm form;
    form.resize(798, 444);
    form.show();

    Timing load;
    Timing seek;
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        form.setFilePath(QStringLiteral(NUV_CLIP10), 0, false, nullptr);
        NuvAVPlayer *player = playerOf(form);
        if (!player || !waitFor(player, &NuvAVPlayer::loaded)) {
            ++failures;
            continue;
        }
        load.add(double(timer.nsecsElapsed()) / 1e6);
        // Playing first, so that the seek is one a viewer makes.
        waitFor(player, &NuvAVPlayer::positionChanged);
        timer.restart();
        player->seek(run % 2 ? 2000 : 6000);
        if (!waitFor(player, &NuvAVPlayer::seekFinished)) {
            ++failures;
            continue;
        }
        seek.add(double(timer.nsecsElapsed()) / 1e6);
    }

    Timing report;
    {
        NuvTest::ScriptedPlayers players;
        VideoPlaybackForm scripted;
        int reports = 0;
        QObject::connect(&scripted, &VideoPlaybackForm::signalStateChanged, &scripted,
                         [&reports](EnPlayStatus, const QSharedPointer<OpaqueCommonPod> &pod) {
                             reports += pod->value(1).toLongLong() >= 0 ? 1 : 0;
                         });
        scripted.setFilePath(QStringLiteral("clip.mov"), 0, false, nullptr);
        players.last()->loadWith(10000);
        players.last()->setState(PlayingState);
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < kReportsPerRun; ++i)
                players.last()->setPosition(i % 10000);
            report.add(double(timer.nsecsElapsed()) / 1e6 / kReportsPerRun);
        }
        g_sink += quint64(reports);
    }

    std::printf("player form, %d runs on the 10 s clip:\n", runs);
    std::printf("  setFilePath until loaded:     first %7.2f ms, best %7.2f ms  (target <= 150 ms)\n", load.first,
                load.best);
    std::printf("  seek until finished:          first %7.2f ms, best %7.2f ms  (target <= 60 ms)\n", seek.first,
                seek.best);
    std::printf("  one status report (pod, signal): first %5.2f us, best %5.2f us  (target <= 20 us)\n",
                report.first * 1e3, report.best * 1e3);
    if (failures)
        std::printf("  runs that did not finish within %d ms: %d\n", kWaitLimitMs, failures);
    benchSegmentChange(runs);
    std::printf("(sink %llu)\n", static_cast<unsigned long long>(g_sink));
    return failures ? 1 : 0;
}

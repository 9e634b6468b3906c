// Times the protected HLS recording the build makes on the real player, served by the local web
// service as the host serves it: from the token reply (setFilePath with its M3u8Info) until the
// player form's player has loaded and until its first video frame (a QVideoProbe on the player's
// media object). The key pair and the token request are outside the timing. Prints the first,
// the median and the worst of some runs.
// Run: bench_hlsplayback [runs]

#include "NuvCamera/nuvavplayer.h"
#include "NuvUtils/nuvutils.h"
#include "support/benchapplication.h"
#include "videoplaybackform/videoplaybackform.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMediaPlayer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>
#include <QVideoFrame>
#include <QVideoProbe>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace NuvBench;

namespace {

// The limit holds for one wait, not for a whole run: the token reply and the player each get their
// own 10 s.
constexpr int kWaitLimitMs = 10000;
const QString kPlaylist = QStringLiteral(NUV_HLS_PROTECTED);
const QString kKey = QStringLiteral(NUV_HLS_PROTECTED_KEY);

// Runs the event loop until done() holds or the limit has passed.
template <typename Done>
bool waitUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before any event is handled, so one that already holds returns at
    // once.
    while (!done() && clock.elapsed() < kWaitLimitMs) {
        QEventLoop loop;
        // The 1 ms timer ends each inner loop, so done() is asked again even when no other event
        // comes; without it exec() could block past the limit.
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asked once more, so a condition met during the last turn counts even if the limit passed
    // meanwhile.
    return done();
}

struct Figures
{
    // Kept in the order of the runs, which first() depends on; median() therefore sorts a copy.
    std::vector<double> ms;

    double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        // An even count takes the upper of the two middle values: 20 figures give sorted[10], the
        // eleventh smallest. Without figures it is -1, as in the other two.
        return sorted.empty() ? -1 : sorted[sorted.size() / 2];
    }
    double worst() const { return ms.empty() ? -1 : *std::max_element(ms.begin(), ms.end()); }
    // The first run that finished: if run 0 fails, this is the figure of a later one.
    double first() const { return ms.empty() ? -1 : ms.front(); }
};

} // namespace

int main(int argc, char *argv[])
{
    const Application app(argc, argv);
    const int runs = app.passes(20);

    LocalWebService service;
    if (!service.start())
        return 1;
    // The root is one level above the playlist's own directory: /x/media/rec/a.m3u8 gives
    // /x/media, and relativeFilePath below then gives rec/a.m3u8.
    const QString media = QDir::cleanPath(QFileInfo(kPlaylist).absoluteDir().absoluteFilePath(QStringLiteral("..")));
    const QString keys = QDir::cleanPath(QFileInfo(kKey).absoluteDir().absoluteFilePath(QStringLiteral("..")));
    WebRoutes::registerMediaRoute(service, media, keys);
    WebRoutes::registerM3u8TokenRoute(service);
    // mid(1) drops the leading slash, which address puts back. The token request and the M3u8Info
    // both carry this form without it.
    const QString fileUrl = WebRoutes::mediaPathPrefix().mid(1) + QDir(media).relativeFilePath(kPlaylist);
    const QString address = service.baseUrl() + QLatin1Char('/') + fileUrl;

    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    VideoPlaybackForm form;
    form.resize(798, 444);
    form.show();

    Figures loaded;
    Figures firstFrame;
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        M3u8Info info;
        QByteArray publicKey;
        if (!NuvUtils::generalRSAPair(publicKey, info.privateKey)) {
            ++failures;
            continue;
        }
        QNetworkRequest request(QUrl(service.baseUrl() + WebRoutes::m3u8TokenPath()));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QUrlQuery fields;
        // Encoded before it goes into the query, because QUrlQuery leaves a '+' as it is and a
        // form body reads that as a space; here it travels as %2B.
        fields.addQueryItem(QStringLiteral("publicKey"), QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(publicKey))));
        fields.addQueryItem(QStringLiteral("fileUrl"), QString::fromLatin1(QUrl::toPercentEncoding(fileUrl)));
        QNetworkReply *reply = network.post(request, fields.query(QUrl::FullyEncoded).toUtf8());
        if (!waitUntil([reply] { return reply->isFinished(); })) {
            ++failures;
            continue;
        }
        const QJsonObject data = QJsonDocument::fromJson(reply->readAll()).object().value("data").toObject();
        reply->deleteLater();
        info.fileUrl = fileUrl;
        info.publicKey = QString::fromUtf8(publicKey);
        info.token = data.value("token").toString().toUtf8();
        info.auth = data.value("auth").toString().toUtf8();

        // The token reply is here: from now on it is what the viewer waits for.
        QElapsedTimer timer;
        timer.start();
        // info belongs to this turn of the loop and outlives the wait below, so the pointer stays
        // valid while the player loads.
        form.setFilePath(address, 0, false, &info);
        NuvAVPlayer *player = form.findChild<NuvAVPlayer *>();
        QMediaPlayer *pipeline = player ? player->findChild<QMediaPlayer *>() : nullptr;
        if (!pipeline) {
            ++failures;
            continue;
        }
        double loadedMs = -1;
        double frameMs = -1;
        // Connecting after setFilePath is early enough for a signal that comes from the event
        // loop, since no loop runs before waitUntil.
        QObject::connect(player, &NuvAVPlayer::loaded, player,
                         [&] { loadedMs = double(timer.nsecsElapsed()) / 1e6; });
        QVideoProbe probe;
        // The probe reports frame after frame; the negative start value lets only the first one
        // set the time.
        QObject::connect(&probe, &QVideoProbe::videoFrameProbed, &probe, [&](const QVideoFrame &) {
            if (frameMs < 0)
                frameMs = double(timer.nsecsElapsed()) / 1e6;
        });
        // Both times must be there before a run counts, so the two lists stay equally long. If the
        // probe cannot attach to the player, the run fails without waiting.
        if (!probe.setSource(pipeline) || !waitUntil([&] { return loadedMs >= 0 && frameMs >= 0; })) {
            ++failures;
            continue;
        }
        loaded.ms.push_back(loadedMs);
        firstFrame.ms.push_back(frameMs);
    }

    std::printf("protected HLS recording (10 s, AES-128, over the local web service), %d runs:\n", runs);
    std::printf("  token reply until loaded:      first %7.2f ms, median %7.2f ms, worst %7.2f ms\n", loaded.first(),
                loaded.median(), loaded.worst());
    std::printf("  token reply until first frame: first %7.2f ms, median %7.2f ms, worst %7.2f ms  (target <= 500 ms)\n",
                firstFrame.first(), firstFrame.median(), firstFrame.worst());
    if (failures)
        std::printf("  runs that did not finish within %d ms: %d\n", kWaitLimitMs, failures);
    // Only failed runs change the exit code; a missed target shows in the printed figures alone.
    return failures ? 1 : 0;
}

#include "NuvCamera/multimediabackend.h"
#include "NuvCamera/nuvavplayer.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"
#include "support/player/scriptedplayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMetaType>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>


namespace {

const QString kClip = QStringLiteral(NUV_CLIP10);

QList<int> statesOf(const QSignalSpy &spy)
{
    QList<int> states;
    for (const QList<QVariant> &arguments : spy)
        states.append(arguments.at(0).value<emPlayState>());
    return states;
}

} // namespace

class TestNuvAVPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void formatTime_data();
    void formatTime();
    void convertsStates_data();
    void convertsStates();
    void convertsStatuses_data();
    void convertsStatuses();
    void registersTypesByName();

    void loadsOnceWhenReady_data();
    void loadsOnceWhenReady();
    void seekEndsAtTheFirstPosition();
    void errorDoesNotReportAStop();
    void playingIncludesPaused();
    void forwardsControls();
    void cryptoSourceGoesToTheBackend();
    void logsSourceWithoutQuery();

    void realClipLoadsAndPlays();
    void realSeekFinishesAtTarget_data();
    void realSeekFinishesAtTarget();
    void realDoubleSpeedEndsEarly();
    void realBadSourceFails_data();
    void realBadSourceFails();
    void realCryptoSourceNeedsItsService();
    void realSurfaceOutlivesPlayer();

private:
    QTemporaryDir m_folder;
};

void TestNuvAVPlayer::initTestCase()
{
    QVERIFY2(QFile::exists(kClip), qPrintable(kClip));
    QVERIFY(m_folder.isValid());
}

void TestNuvAVPlayer::cleanup()
{
    NuvTest::clearToleratedMessages();
}

void TestNuvAVPlayer::formatTime_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<bool>("alwaysHours");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << false << "00:00";
    QTest::newRow("below a second") << qint64(999) << false << "00:00";
    QTest::newRow("one second") << qint64(1000) << false << "00:01";
    QTest::newRow("a minute") << qint64(61000) << false << "01:01";
    QTest::newRow("just below an hour") << qint64(3599999) << false << "59:59";
    QTest::newRow("an hour") << qint64(3600000) << false << "1:00:00";
    QTest::newRow("hours") << qint64(10 * 3600000 + 62000) << false << "10:01:02";
    QTest::newRow("negative") << qint64(-5000) << false << "00:00";
    QTest::newRow("hours asked for") << qint64(5000) << true << "0:00:05";
}

void TestNuvAVPlayer::formatTime()
{
    QFETCH(qint64, ms);
    QFETCH(bool, alwaysHours);
    QFETCH(QString, text);
    QCOMPARE(NuvAVPlayer::formatTime(ms, alwaysHours), text);
}

void TestNuvAVPlayer::convertsStates_data()
{
    QTest::addColumn<QMediaPlayer::State>("state");
    QTest::addColumn<int>("converted");
    QTest::newRow("stopped") << QMediaPlayer::StoppedState << int(StoppedState);
    QTest::newRow("playing") << QMediaPlayer::PlayingState << int(PlayingState);
    QTest::newRow("paused") << QMediaPlayer::PausedState << int(PausedState);
}

void TestNuvAVPlayer::convertsStates()
{
    QFETCH(QMediaPlayer::State, state);
    QFETCH(int, converted);
    QCOMPARE(int(MultimediaBackend::convertState(state)), converted);
}

void TestNuvAVPlayer::convertsStatuses_data()
{
    QTest::addColumn<QMediaPlayer::MediaStatus>("status");
    QTest::addColumn<int>("converted");
    QTest::newRow("unknown") << QMediaPlayer::UnknownMediaStatus << 0;
    QTest::newRow("no media") << QMediaPlayer::NoMedia << 1;
    QTest::newRow("loading") << QMediaPlayer::LoadingMedia << 2;
    QTest::newRow("loaded") << QMediaPlayer::LoadedMedia << 3;
    QTest::newRow("stalled") << QMediaPlayer::StalledMedia << 4;
    QTest::newRow("buffering") << QMediaPlayer::BufferingMedia << 5;
    QTest::newRow("buffered") << QMediaPlayer::BufferedMedia << 6;
    QTest::newRow("end") << QMediaPlayer::EndOfMedia << 7;
    QTest::newRow("invalid") << QMediaPlayer::InvalidMedia << 8;
}

void TestNuvAVPlayer::convertsStatuses()
{
    QFETCH(QMediaPlayer::MediaStatus, status);
    QFETCH(int, converted);
    QCOMPARE(int(MultimediaBackend::convertStatus(status)), converted);
}

void TestNuvAVPlayer::registersTypesByName()
{
    NuvTest::ScriptedPlayers scripted;
    NuvAVPlayer player(nullptr, {});
    QCOMPARE(QMetaType::type("NUVAVPlayerError"), qMetaTypeId<NUVAVPlayerError>());
    QCOMPARE(QMetaType::type("emPlayMediaStatus"), qMetaTypeId<emPlayMediaStatus>());
    QCOMPARE(QMetaType::type("emPlayState"), qMetaTypeId<emPlayState>());
}

void TestNuvAVPlayer::loadsOnceWhenReady_data()
{
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<int>("loadedAt");
    // A local file goes from loading straight to buffered.
    QTest::newRow("buffered") << QList<int>{LoadingMedia, BufferedMedia, BufferingMedia, BufferedMedia} << 1;
    QTest::newRow("loaded") << QList<int>{LoadingMedia, LoadedMedia, BufferedMedia, EndOfMedia} << 1;
    QTest::newRow("never ready") << QList<int>{LoadingMedia, StalledMedia, InvalidMedia} << -1;
}

void TestNuvAVPlayer::loadsOnceWhenReady()
{
    QFETCH(QList<int>, statuses);
    QFETCH(int, loadedAt);
    NuvTest::ScriptedPlayers scripted;
    NuvAVPlayer player(nullptr, {});
    QSignalSpy loaded(&player, &NuvAVPlayer::loaded);
    QSignalSpy reported(&player, &NuvAVPlayer::mediaStatusChanged);
    player.setFile(QStringLiteral("/videos/a.mp4"));
    QVERIFY(player.load());
    QCOMPARE(scripted.last()->calls(), QStringList{QStringLiteral("load")});
    QCOMPARE(scripted.last()->file(), QStringLiteral("/videos/a.mp4"));
    for (int i = 0; i < statuses.size(); ++i) {
        scripted.last()->setMediaStatus(static_cast<emPlayMediaStatus>(statuses.at(i)));
        QCOMPARE(loaded.count(), loadedAt >= 0 && i >= loadedAt ? 1 : 0);
        QCOMPARE(player.mediaStatus(), statuses.at(i));
    }
    QCOMPARE(reported.count(), statuses.size());
}

void TestNuvAVPlayer::seekEndsAtTheFirstPosition()
{
    NuvTest::ScriptedPlayers scripted;
    NuvAVPlayer player(nullptr, {});
    QSignalSpy positions(&player, &NuvAVPlayer::positionChanged);
    QSignalSpy seeks(&player, &NuvAVPlayer::seekFinished);
    player.setFile(QStringLiteral("/videos/a.mp4"));
    player.load();
    scripted.last()->loadWith(10000);
    scripted.last()->setPosition(1000);
    QCOMPARE(seeks.count(), 0);

    player.seek(6000);
    QCOMPARE(scripted.last()->seeks(), QVector<qint64>{6000});
    scripted.last()->setPosition(6010);
    scripted.last()->setPosition(7000);
    QCOMPARE(seeks.count(), 1);
    QCOMPARE(seeks.at(0).at(0).toLongLong(), 6010);
    QCOMPARE(positions.count(), 3);
    QCOMPARE(player.position(), 7000);
}

// A failing source stops the player before its error arrives; passed on, that stop would read as
// the end of the video.
void TestNuvAVPlayer::errorDoesNotReportAStop()
{
    NuvTest::ScriptedPlayers scripted;
    NuvAVPlayer player(nullptr, {});
    QSignalSpy states(&player, &NuvAVPlayer::stateChanged);
    QSignalSpy errors(&player, &NuvAVPlayer::error);
    player.setFile(QStringLiteral("/videos/broken.mp4"));
    player.load();
    scripted.last()->setState(PlayingState);
    scripted.last()->fail(PlayFormatError, QStringLiteral("Could not determine type of stream."));

    QCOMPARE(errors.count(), 1);
    const auto error = errors.at(0).at(0).value<NUVAVPlayerError>();
    QCOMPARE(error.error(), int(PlayFormatError));
    QCOMPARE(error.ffmpegErrorString(), QStringLiteral("Could not determine type of stream."));
    QCOMPARE(statesOf(states), QList<int>{PlayingState});
    QCOMPARE(player.state(), StoppedState);
    QVERIFY(!player.isPlaying());
}

void TestNuvAVPlayer::playingIncludesPaused()
{
    NuvTest::ScriptedPlayers scripted;
    NuvAVPlayer player(nullptr, {});
    QSignalSpy states(&player, &NuvAVPlayer::stateChanged);
    const QList<QPair<emPlayState, QPair<bool, bool>>> rows = {
        {PlayingState, {true, false}}, {PausedState, {true, true}}, {StoppedState, {false, false}}};
    for (const auto &row : rows) {
        scripted.last()->setState(row.first);
        QCOMPARE(player.state(), row.first);
        QCOMPARE(player.isPlaying(), row.second.first);
        QCOMPARE(player.isPaused(), row.second.second);
    }
    // The end of a source is a stop like any other.
    QCOMPARE(statesOf(states), (QList<int>{PlayingState, PausedState, StoppedState}));
}

void TestNuvAVPlayer::forwardsControls()
{
    NuvTest::ScriptedPlayers scripted;
    NuvAVPlayer player(nullptr, {});
    QVERIFY(player.widget());
    QCOMPARE(player.widget(), scripted.last()->widget());
    QCOMPARE(scripted.last()->player(), &player);
    player.setVolume(70);
    player.setVolume(130);
    player.setVolume(-4);
    player.setAudioPlaySpeed(1.5f);
    player.play();
    player.pause(true);
    player.pause(false);
    player.stop();
    QCOMPARE(scripted.last()->volumes(), (QVector<int>{70, 100, 0}));
    QCOMPARE(scripted.last()->rates(), QVector<qreal>{1.5});
    QCOMPARE(scripted.last()->calls().mid(4),
             (QStringList{QStringLiteral("play"), QStringLiteral("pause"), QStringLiteral("play"),
                          QStringLiteral("stop")}));
    QVERIFY(!player.usePcmPlayer());
    player.setUsePcmPlayer(true);
    QVERIFY(player.usePcmPlayer());

    // A surface nobody took goes with its player; one that was taken stays with its new parent.
    QPointer<QWidget> untaken;
    QWidget holder;
    QPointer<QWidget> taken;
    {
        NuvAVPlayer first(nullptr, {});
        NuvAVPlayer second(nullptr, {});
        untaken = first.widget();
        taken = second.widget();
        taken->setParent(&holder);
    }
    QVERIFY(!untaken);
    QVERIFY(taken);
}

// The backend readies a protected stream (the real one: tst_hlsplayback); the player hands it
// the key, token and auth and drives it as any other source.
void TestNuvAVPlayer::cryptoSourceGoesToTheBackend()
{
    NuvTest::ScriptedPlayers scripted;
    NuvAVPlayer player(nullptr, {});
    QSignalSpy errors(&player, &NuvAVPlayer::error);
    player.setCryptoMode(true);
    player.setCryptoHlsParam("private", "token", "auth");
    player.setFile(QStringLiteral("https://cdn.example.com/v/a.m3u8"));
    QVERIFY(player.load());
    player.play();
    QCOMPARE(scripted.last()->calls(), (QStringList{QStringLiteral("load"), QStringLiteral("play")}));
    QVERIFY(scripted.last()->cryptoMode());
    QCOMPARE(scripted.last()->privateKey(), QByteArray("private"));
    QCOMPARE(scripted.last()->token(), QByteArray("token"));
    QCOMPARE(scripted.last()->auth(), QByteArray("auth"));
    QCOMPARE(errors.count(), 0);
}

void TestNuvAVPlayer::logsSourceWithoutQuery()
{
    NuvTest::ScriptedPlayers scripted;
    NuvTest::LogCapture log;
    NuvAVPlayer player(nullptr, {});
    player.setFile(QStringLiteral("https://viewer:secret@cdn.example.com:8443/v/a.mp4?u=4711&sign=abc#t=3"));
    player.load();
    player.setFile(QStringLiteral("/videos/local clip.mp4"));
    player.load();
    QVERIFY2(log.text().contains(QLatin1String("https://cdn.example.com/v/a.mp4")), qPrintable(log.text()));
    QVERIFY2(log.text().contains(QLatin1String("file:///videos/local clip.mp4")), qPrintable(log.text()));
    for (const char *secret : {"4711", "sign", "abc", "secret", "viewer", "8443", "t=3"})
        QVERIFY2(!log.text().contains(QLatin1String(secret)), secret);
}

void TestNuvAVPlayer::realClipLoadsAndPlays()
{
    NuvAVPlayer player(nullptr, {});
    QSignalSpy loaded(&player, &NuvAVPlayer::loaded);
    QSignalSpy states(&player, &NuvAVPlayer::stateChanged);
    player.setFile(kClip);
    QVERIFY(player.load());
    QVERIFY(loaded.wait(10000));
    QVERIFY2(qAbs(player.duration() - 10000) <= 50, QByteArray::number(player.duration()));
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 1000, 10000);
    QCOMPARE(statesOf(states), QList<int>{PlayingState});
    QCOMPARE(loaded.count(), 1);
    // The surface shows the test pattern.
    player.widget()->resize(320, 240);
    NuvTest::saveScreenshot(player.widget(), QStringLiteral("nuvavplayer-playing"));
}

void TestNuvAVPlayer::realSeekFinishesAtTarget_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("playing") << false;
    QTest::newRow("paused") << true;
}

void TestNuvAVPlayer::realSeekFinishesAtTarget()
{
    QFETCH(bool, paused);
    NuvAVPlayer player(nullptr, {});
    QSignalSpy loaded(&player, &NuvAVPlayer::loaded);
    QSignalSpy seeks(&player, &NuvAVPlayer::seekFinished);
    player.setFile(kClip);
    player.load();
    QVERIFY(loaded.wait(10000));
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.state() == PlayingState, 10000);
    if (paused) {
        player.pause(true);
        QTRY_VERIFY_WITH_TIMEOUT(player.isPaused(), 10000);
    }
    QElapsedTimer clock;
    clock.start();
    player.seek(6000);
    QVERIFY(seeks.count() == 1 || seeks.wait(5000));
    const qint64 took = clock.elapsed();
    QVERIFY2(took <= 250, QByteArray::number(took));
    QVERIFY2(seeks.at(0).at(0).toLongLong() >= 6000, QByteArray::number(seeks.at(0).at(0).toLongLong()));
}

void TestNuvAVPlayer::realDoubleSpeedEndsEarly()
{
    NuvAVPlayer player(nullptr, {});
    QSignalSpy loaded(&player, &NuvAVPlayer::loaded);
    QSignalSpy statuses(&player, &NuvAVPlayer::mediaStatusChanged);
    QSignalSpy states(&player, &NuvAVPlayer::stateChanged);
    // As the playback form does: the speed is set before the source loads.
    player.setAudioPlaySpeed(2.0f);
    player.setFile(kClip);
    player.load();
    QVERIFY(loaded.wait(10000));
    QElapsedTimer clock;
    clock.start();
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.mediaStatus() == EndOfMedia, 15000);
    const qint64 took = clock.elapsed();
    QVERIFY2(took < 6000, QByteArray::number(took));
    QTRY_COMPARE_WITH_TIMEOUT(statesOf(states), (QList<int>{PlayingState, StoppedState}), 5000);
}

void TestNuvAVPlayer::realBadSourceFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("warnings");
    QByteArray noise(2000, Qt::Uninitialized);
    quint32 seed = 12345;
    for (char &byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = char(seed >> 16);
    }
    QTest::newRow("random bytes") << "noise.mov" << noise << "Could not determine type of stream."
                                  << QStringList{QStringLiteral("^Error: \"Could not determine type of stream.\"$")};
    QTest::newRow("missing file") << "missing.mov" << QByteArray() << "Resource not found."
                                  << QStringList{QStringLiteral("^Error: \"Resource not found.\"$")};
}

// Started at once, as the playback form's player may be: a failing source then reports playing,
// invalid media and a stop before its error.
void TestNuvAVPlayer::realBadSourceFails()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    QFETCH(QStringList, warnings);
    const QString path = m_folder.filePath(name);
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    for (const QString &warning : warnings)
        NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    // Whether GStreamer also says it could not pause or play depends on how far the pipeline got
    // when the error came.
    NuvTest::tolerateMessages(QtWarningMsg, QRegularExpression(QStringLiteral("^GStreamer; Unable to (pause|play) - ")));
    NuvAVPlayer player(nullptr, {});
    QSignalSpy errors(&player, &NuvAVPlayer::error);
    QSignalSpy states(&player, &NuvAVPlayer::stateChanged);
    QSignalSpy loaded(&player, &NuvAVPlayer::loaded);
    player.setFile(path);
    player.load();
    player.play();
    QVERIFY(errors.count() == 1 || errors.wait(10000));
    const auto error = errors.at(0).at(0).value<NUVAVPlayerError>();
    QCOMPARE(error.error(), int(PlayResourceError));
    QCOMPARE(error.ffmpegErrorString(), text);
    QVERIFY2(!statesOf(states).contains(StoppedState), qPrintable(QString::number(states.count())));
    QCOMPARE(player.state(), StoppedState);
    QCOMPARE(loaded.count(), 0);
}

// A protected stream's playlist and key come from its service with the token: a file that plays
// as it is never plays in crypto mode.
void TestNuvAVPlayer::realCryptoSourceNeedsItsService()
{
    NuvAVPlayer player(nullptr, {});
    QSignalSpy errors(&player, &NuvAVPlayer::error);
    QSignalSpy states(&player, &NuvAVPlayer::stateChanged);
    QSignalSpy loaded(&player, &NuvAVPlayer::loaded);
    player.setCryptoMode(true);
    player.setCryptoHlsParam("private", "token", "auth");
    player.setFile(kClip);
    player.load();
    player.play();
    QVERIFY(errors.wait(5000));
    const auto error = errors.at(0).at(0).value<NUVAVPlayerError>();
    QCOMPARE(error.error(), int(PlayResourceError));
    QCOMPARE(error.ffmpegErrorString(), qtTrId("ID_NuvAVPlayer_StreamNotOnService"));
    QCOMPARE(player.state(), StoppedState);
    QCOMPARE(player.mediaStatus(), InvalidMedia);
    QCOMPARE(states.count(), 0);
    QCOMPARE(loaded.count(), 0);
}

// The playback form keeps the surface in its layout and drops it later than the player: after a
// handover (deleteLater, then the player) and when the form itself goes.
void TestNuvAVPlayer::realSurfaceOutlivesPlayer()
{
    QWidget container;
    container.resize(320, 240);
    container.show();
    QPointer<QWidget> surfaces[2];
    for (QPointer<QWidget> &surface : surfaces) {
        auto *player = new NuvAVPlayer(nullptr, {});
        QSignalSpy loaded(player, &NuvAVPlayer::loaded);
        surface = player->widget();
        surface->setParent(&container);
        surface->show();
        player->setFile(kClip);
        player->load();
        QVERIFY(loaded.wait(10000));
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0, 10000);
        player->stop();
        if (&surface == &surfaces[0])
            surface->deleteLater();
        delete player;
        QVERIFY(surface);
        surface->update();
    }
    QTRY_VERIFY(!surfaces[0]);
    QVERIFY(surfaces[1]);
}

NUV_TEST_MAIN(TestNuvAVPlayer)
#include "tst_nuvavplayer.moc"

/*
 * Runs the video playback form against a scripted player and checks the reports it emits, the
 * state of its controls and the calls it makes to the player. Before each test init() builds a new
 * set of scripted players, a window, a form and the signal spies, and cleanup() takes them down in
 * an order that keeps each object alive while others still use it. Most tests pass run() a list of
 * text steps that play the part of the backend or the mouse, then compare the reports, turned into
 * short strings, with the expected ones. The last two tests drop the scripted players first and go
 * through a real player with files on disk.
 */
#include "SpeedPlayMenu/speedplaymenu.h"
#include "videoplaybackform/videoplaybackform.h"

#include "NuvWidgets/errorwidget.h"
#include "NuvWidgets/simplemessagepopup.h"
#include "NuvWidgets/waitingspinnerwidget.h"
#include "support/catalogue.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"
#include "support/player/scriptedplayer.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// One report as "status:position:duration:path".
QString reportText(const QList<QVariant> &arguments)
{
    const auto status = arguments.at(0).value<EnPlayStatus>();
    // Entries 1, 2 and 3 of the pod are the position, the duration and the path, both times in
    // milliseconds. A report made before there was a source reads "4:0:0:", with nothing after the
    // last colon.
    const auto pod = arguments.at(1).value<QSharedPointer<OpaqueCommonPod>>();
    return QStringLiteral("%1:%2:%3:%4")
        .arg(int(status))
        .arg(pod->value(1).toLongLong())
        .arg(pod->value(2).toLongLong())
        .arg(pod->value(3).toString());
}

} // namespace

class TestVideoPlaybackForm : public QObject
{
    Q_OBJECT

private slots:
    // init() and cleanup() run around each test, and in a test with a data table around each of
    // its rows, so a row starts with a new form and empty spies.
    void initTestCase();
    void init();
    void cleanup();

    void statusReports_data();
    void statusReports();
    void startPosition_data();
    void startPosition();
    void playPosition_data();
    void playPosition();
    void nextSourceFromTheStopReport();
    void resumeReportsKeepTheStart();
    void loadIsBounded();
    void unplayableSource();
    void sourceLog();
    void encryptedSource_data();
    void encryptedSource();
    void lockedControls_data();
    void lockedControls();
    void unlockAfterError();
    void jumps_data();
    void jumps();
    void muteFade_data();
    void muteFade();
    void videoClicks_data();
    void videoClicks();
    void fullscreenRequest_data();
    void fullscreenRequest();
    void speed();
    void speedMenuPlacement();
    void spinner_data();
    void spinner();

    void realClipPlays();
    void nonMediaFileShowsErrorPage();

private:
    // Runs the steps of a script: "file <path> <start>", "load <duration>", "state <n>",
    // "status <n>", "pos <ms>", "fail <code> <text>", "press <percent>", "move <percent>",
    // "release" (the mouse on the progress bar), "clear" (forget the reports so far).
    void run(const QStringList &steps);
    QStringList reports() const;
    // The player created last. After a second "file" step the following steps therefore act on the
    // new source's player; a test that needs the earlier one asks m_players->at(0).
    NuvTest::ScriptedPlayer *backend() const { return m_players->last(); }
    template <typename T>
    T *child(const char *name) const
    {
        // Null when no child has this name and type, so a renamed control in the form shows up
        // here first. The callers use the result without a check.
        return m_form->findChild<T *>(QLatin1String(name));
    }
    QPoint sliderPoint(int percent) const;
    // The out-of-views messages shown so far (each lives a moment only, so they are collected).
    int popupsShown();

    std::unique_ptr<NuvTest::ScriptedPlayers> m_players;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window, which deletes it as a child. cleanup() sets it to null after the window
    // has gone.
    VideoPlaybackForm *m_form = nullptr;
    std::unique_ptr<QSignalSpy> m_reports;
    std::unique_ptr<QSignalSpy> m_stopped;
    std::unique_ptr<QSignalSpy> m_fullscreen;
    // The pointers serve as identities and are not followed, since a popup may have gone by the
    // next count.
    QSet<SimpleMessagePopup *> m_seenPopups;
};

void TestVideoPlaybackForm::initTestCase()
{
    // The error text is filled with .arg: without its words Qt warns of the missing place holders.
    QVERIFY(NuvTest::installCatalogue());
}

void TestVideoPlaybackForm::init()
{
    // Made before the form, so that the first source set on it already gets a scripted player.
    m_players = std::make_unique<NuvTest::ScriptedPlayers>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(798, 444);
    m_form = new VideoPlaybackForm(m_window.get());
    m_form->resize(798, 444);
    // The spies are attached before any source is set, so they also catch the report made for the
    // first one.
    m_reports = std::make_unique<QSignalSpy>(m_form, &VideoPlaybackForm::signalStateChanged);
    m_stopped = std::make_unique<QSignalSpy>(m_form, &VideoPlaybackForm::playStopped);
    m_fullscreen = std::make_unique<QSignalSpy>(m_form, &VideoPlaybackForm::toggleFullscreen);
    m_seenPopups.clear();
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // The key presses and the full-screen shortcut need an active window to reach the form.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestVideoPlaybackForm::cleanup()
{
    NuvTest::clearToleratedMessages();
    // The spies go before the form they watch, and the window takes the form with it. The scripted
    // players go last, so they are still there while the form lets go of its player. For tests
    // that have dropped them already, the last reset does nothing.
    m_reports.reset();
    m_stopped.reset();
    m_fullscreen.reset();
    m_window.reset();
    m_form = nullptr;
    m_players.reset();
}

QPoint TestVideoPlaybackForm::sliderPoint(int percent) const
{
    auto *slider = child<QSlider>("horizontalSlider");
    // Multiplied before divided: with a slider 400 wide, 75 per cent gives x 300, while 75 / 100
    // in whole numbers would give 0.
    return QPoint(slider->width() * percent / 100, slider->height() / 2);
}

void TestVideoPlaybackForm::run(const QStringList &steps)
{
    auto *slider = child<QSlider>("horizontalSlider");
    for (const QString &step : steps) {
        // Split at each single space, so a path in a script cannot contain one. The text of a
        // "fail" step can, as its words are joined again below.
        const QStringList words = step.split(QLatin1Char(' '));
        const QString &verb = words.first();
        if (verb == QLatin1String("file")) {
            // The start position is required in a "file" step, even when it is 0. The step creates
            // the player that the later steps talk to, so it has to come before them.
            m_form->setFilePath(words.at(1), words.at(2).toLongLong(), false, nullptr);
        } else if (verb == QLatin1String("load")) {
            backend()->loadWith(words.at(1).toLongLong());
        } else if (verb == QLatin1String("state")) {
            backend()->setState(emPlayState(words.at(1).toInt()));
        } else if (verb == QLatin1String("status")) {
            backend()->setMediaStatus(emPlayMediaStatus(words.at(1).toInt()));
        } else if (verb == QLatin1String("pos")) {
            backend()->setPosition(words.at(1).toLongLong());
        } else if (verb == QLatin1String("fail")) {
            const QString text = words.mid(2).join(QLatin1Char(' '));
            // Registered before fail() is called, because the form's warning comes during that
            // call. The text is escaped so that its full stops match only full stops.
            NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(text)));
            backend()->fail(words.at(1).toInt(), text);
        } else if (verb == QLatin1String("press")) {
            QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, sliderPoint(words.at(1).toInt()));
        } else if (verb == QLatin1String("move")) {
            // A move within a drag names no newly pressed button but lists the left one as still
            // held; that is what tells it from a plain hover.
            QMouseEvent move(QEvent::MouseMove, sliderPoint(words.at(1).toInt()), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(slider, &move);
        } else if (verb == QLatin1String("release")) {
            // The release point is the real cursor position mapped into the slider, not the point
            // of the last "move" step, whose event does not move the cursor.
            QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, slider->mapFromGlobal(QCursor::pos()));
        } else if (verb == QLatin1String("clear")) {
            // Clears the reports and the stop signals only. The backend's recorded calls and the
            // popups seen so far stay, so tests compare those with the totals.
            m_reports->clear();
            m_stopped->clear();
        } else {
            // Leaves run() and marks the test as failed; the steps after the unknown one are not
            // run.
            QFAIL(qPrintable(QStringLiteral("unknown step: ") + step));
        }
    }
}

QStringList TestVideoPlaybackForm::reports() const
{
    QStringList texts;
    for (const QList<QVariant> &arguments : *m_reports)
        texts << reportText(arguments);
    return texts;
}

int TestVideoPlaybackForm::popupsShown()
{
    // Only popups alive at this moment are found, so the count has to be taken while one is on
    // show; QTRY_COMPARE does that by asking repeatedly. The result is a running total: a test
    // expects 1 after the first message and 2 after the second.
    for (SimpleMessagePopup *popup : m_window->findChildren<SimpleMessagePopup *>()) {
        if (popup->text() == qtTrId("ID_VideoPlayback_OutOfWatchedTimes"))
            m_seenPopups.insert(popup);
    }
    return m_seenPopups.size();
}

void TestVideoPlaybackForm::statusReports_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("stops");
    QTest::addColumn<bool>("errorPage");

    const QStringList playingA{"file a 0", "load 10000", "state 1", "pos 1000"};
    // Setting the first source makes a report although nothing played before it, hence zeros and
    // an empty path.
    QTest::newRow("first source") << QStringList{"file a 3000"} << QStringList{"4:0:0:"} << 0 << false;
    // The report made when b is set is about the source being left: path a, at 4200, its last
    // position.
    QTest::newRow("second source")
        << QStringList{"file a 3000", "load 10000", "state 1", "pos 4200", "clear", "file b 0"}
        << QStringList{"4:4200:10000:a"} << 0 << false;
    // Once b is set, reports carry b's path and its requested start of 2500. The duration is still
    // the 10000 of a, as b has not loaded yet.
    QTest::newRow("before the new source loaded")
        << QStringList{"file a 0", "load 10000", "state 1", "pos 4200", "file b 2500", "clear", "state 2"}
        << QStringList{"2:2500:10000:b"} << 0 << false;
    // Both seeking reports, for the press and the move, still carry 1000, the position at which
    // the press came. From the release on they carry 7500, which is 75 per cent of 10000, and
    // ordinary progress goes on at 8000.
    QTest::newRow("seek while playing")
        << (playingA + QStringList{"clear", "press 50", "move 75", "release", "pos 7500", "pos 8000"})
        << QStringList{"3:1000:10000:a", "3:1000:10000:a", "1:7500:10000:a", "5:7500:10000:a", "1:7500:10000:a",
                       "5:8000:10000:a"}
        << 0 << false;
    // The player is paused before the press, so the seek ends in a 2 report instead of a 1. No
    // progress report comes for 7500; the next one follows when playing has resumed.
    QTest::newRow("seek while paused")
        << (playingA + QStringList{"state 2", "clear", "press 50", "move 75", "release", "pos 7500", "state 1",
                                   "pos 8000"})
        << QStringList{"3:1000:10000:a", "3:1000:10000:a", "2:7500:10000:a", "1:7500:10000:a", "5:8000:10000:a"}
        << 0 << false;
    // The end gives one report and one stop signal, although the backend announces it twice, as a
    // media status and as a state. The report keeps the last position heard, 9000, not the
    // duration.
    QTest::newRow("end of media")
        << (playingA + QStringList{"pos 9000", "clear", "status 7", "state 0"})
        << QStringList{"0:9000:10000:a"} << 1 << false;
    // A source set after the end reports 0 for a, not 9000, unlike the row that changes the source
    // in the middle of playing.
    QTest::newRow("next source after the end")
        << (playingA + QStringList{"pos 9000", "status 7", "state 0", "clear", "file b 0"})
        << QStringList{"4:0:10000:a"} << 0 << false;
    // A failure adds no report and no stop signal. Whoever listens for the end of a video to pick
    // the next one is therefore not called after an error.
    QTest::newRow("error while loading")
        << QStringList{"file a 0", "clear", "fail 2 Could not determine type of stream."} << QStringList{} << 0
        << true;
    QTest::newRow("error while playing")
        << (playingA + QStringList{"clear", "fail 1 Resource not found."}) << QStringList{} << 0 << true;
}

void TestVideoPlaybackForm::statusReports()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(int, stops);
    QFETCH(bool, errorPage);

    run(steps);
    QCOMPARE(reports(), expected);
    QCOMPARE(m_stopped->count(), stops);
    auto *slider = child<QSlider>("horizontalSlider");
    // At the end the bar jumps to its right edge, even though the stop report says 9000 of 10000.
    if (stops > 0)
        QCOMPARE(slider->value(), slider->maximum());
    auto *errorWidget = child<ErrorWidget>("errorWidget");
    QCOMPARE(errorWidget->isVisible(), errorPage);
    if (errorPage) {
        // Fields from the third on form the text and the second is the code, so "fail 1 Resource
        // not found." gives code 1 and text "Resource not found.", the two parts of the expected
        // hint.
        const QString text = steps.last().section(QLatin1Char(' '), 2);
        const QString code = steps.last().section(QLatin1Char(' '), 1, 1);
        QCOMPARE(errorWidget->errorHint(),
                 QStringLiteral("The video cannot be played. Error %1: %2").arg(code, text));
        QVERIFY(!child<QPushButton>("btn_play")->isEnabled());
        QVERIFY(!slider->isEnabled());
        NuvTest::saveScreenshot(m_form, QStringLiteral("videoplaybackform-error-scripted"));
    }
}

void TestVideoPlaybackForm::startPosition_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QVector<qint64>>("seeks");
    QTest::newRow("inside") << qint64(3000) << QVector<qint64>{3000};
    QTest::newRow("zero") << qint64(0) << QVector<qint64>{};
    // A start of 12000 lies past the 10000 of the source, so it is dropped and the video plays
    // from its beginning, as with a start of 0.
    QTest::newRow("beyond the end") << qint64(12000) << QVector<qint64>{};
}

void TestVideoPlaybackForm::startPosition()
{
    QFETCH(qint64, start);
    QFETCH(QVector<qint64>, seeks);
    // The two statuses after the load are there to provoke a second seek or play: each may happen
    // once for a source, however many statuses follow.
    run({QStringLiteral("file a %1").arg(start), "load 10000", "state 1", "status 3", "status 6"});
    QCOMPARE(backend()->seeks(), seeks);
    QCOMPARE(backend()->count(QStringLiteral("play")), 1);
}

void TestVideoPlaybackForm::playPosition_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<qint64>("position");
    QTest::newRow("no player") << QStringList{} << false << qint64(0);
    // While loading, the answer is the start position that was asked for, since the backend has no
    // useful one yet.
    QTest::newRow("loading") << QStringList{"file a 125000"} << false << qint64(125000);
    QTest::newRow("playing") << QStringList{"file a 0", "load 10000", "state 1", "pos 4200"} << false << qint64(4200);
    // At the end the answer is the full duration, 10000, and not the last tick at 9900, so the
    // video counts as watched to its end.
    QTest::newRow("end of media") << QStringList{"file a 0", "load 10000", "state 1", "pos 9900", "status 7", "state 0"}
                                  << true << qint64(10000);
    // After an error the start position is kept, so a place to resume from is not lost to a source
    // that failed.
    QTest::newRow("error") << QStringList{"file a 3000", "fail 2 Could not determine type of stream."} << false
                           << qint64(3000);
}

void TestVideoPlaybackForm::playPosition()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, ended);
    QFETCH(qint64, position);
    run(steps);
    // Starts at -1, a value no row expects, so an answer that was left unset is noticed.
    qint64 answer = -1;
    QCOMPARE(m_form->getPlayPosition(&answer), ended);
    QCOMPARE(answer, position);
}

void TestVideoPlaybackForm::nextSourceFromTheStopReport()
{
    // As the playback window does: the end of one video chooses the next, from inside the
    // player's own report (the scripted player goes on working after it, as GStreamer does).
    connect(m_form, &VideoPlaybackForm::playStopped, m_form,
            [this] { m_form->setFilePath(QStringLiteral("b"), 3000, false, nullptr); });
    run({"file a 0", "load 10000", "state 1", "pos 9000", "clear", "status 7", "state 0"});
    // The first report closes a at 9000. The second comes from the nested setFilePath() and has
    // position 0, since a had already ended by then.
    QCOMPARE(reports(), (QStringList{"0:9000:10000:a", "4:0:10000:a"}));
    QCOMPARE(m_stopped->count(), 1);
    // The first player is still alive here and is asked for its widget below. Deleting it at once
    // would destroy it while its own call is still on the stack.
    QCOMPARE(m_players->createdCount(), 2);
    // The player that ended goes from the event loop, its surface with it.
    QPointer<QWidget> oldSurface = m_players->at(0)->widget();
    QTRY_VERIFY(!m_players->at(0));
    QTRY_VERIFY(oldSurface.isNull());
    // The next video keeps the start position it was given until it reports its own.
    qint64 position = -1;
    QVERIFY(!m_form->getPlayPosition(&position));
    QCOMPARE(position, qint64(3000));
    // With no tick from b so far, even a change of state reports the start it was given, 3000.
    run({"clear", "state 2"});
    QCOMPARE(reports(), QStringList{"2:3000:10000:b"});
}

void TestVideoPlaybackForm::resumeReportsKeepTheStart()
{
    // The backend resets to 0 while it loads, and ticks before the seek to the start has landed.
    run({"file a 6000", "pos 0", "load 10000"});
    QCOMPARE(backend()->seeks(), QVector<qint64>{6000});
    const QStringList calls = backend()->calls();
    // The seek has to come first, or the video would begin at its start and then jump. The seeks()
    // check above matters for this one: indexOf() gives -1 for a missing entry, which would pass
    // as smaller.
    QVERIFY2(calls.indexOf(QStringLiteral("seek 6000")) < calls.indexOf(QStringLiteral("play")),
             qPrintable(calls.join(QLatin1Char(','))));
    qint64 position = -1;
    QVERIFY(!m_form->getPlayPosition(&position));
    QCOMPARE(position, qint64(6000));
    // The bar stands at the start position as well, although the backend's last tick said 0.
    QCOMPARE(child<QSlider>("horizontalSlider")->value(), 6000);
    run({"state 1"});
    // The first report is the one for setting the source. The second carries 6000, not the 0 that
    // the backend last sent.
    QCOMPARE(reports(), (QStringList{"4:0:0:", "1:6000:10000:a"}));
    // The seek lands; from then on the player's positions count.
    run({"clear", "pos 6010", "pos 6400"});
    // The tick at 6010 shows that the seek has landed. It yields a progress report still at 6000
    // and a playing report at 6010, and the tick at 6400 is then reported as it is.
    QCOMPARE(reports(), (QStringList{"5:6000:10000:a", "1:6010:10000:a", "5:6400:10000:a"}));
    QVERIFY(!m_form->getPlayPosition(&position));
    QCOMPARE(position, qint64(6400));
}

void TestVideoPlaybackForm::loadIsBounded()
{
    // A source that never answers: the error page, as for a broken file, once the bound is over.
    const QString hint = QStringLiteral("The video cannot be played. Error 3: the source did not answer in time");
    // Registered before the source is set, since the warning appears while the test waits.
    NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(hint)));
    QElapsedTimer clock;
    clock.start();
    run({"file a 0", "status 2"});
    auto *errorWidget = child<ErrorWidget>("errorWidget");
    auto *spinner = m_form->findChild<WaitingSpinnerWidget *>();
    QVERIFY(spinner->isSpinning());
    // The extra 15 s allow for a slow machine; the lower bound is checked separately below.
    QTRY_VERIFY_WITH_TIMEOUT(errorWidget->isVisible(), NuvAVPlayer::LoadLimitMs + 15000);
    // Not before the bound (a coarse timer may come a few per cent early).
    QVERIFY2(clock.elapsed() >= NuvAVPlayer::LoadLimitMs * 9 / 10, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(errorWidget->errorHint(), hint);
    QVERIFY(!spinner->isSpinning());
    // The backend is told to stop, so a source that answers after the bound is not left loading
    // behind the error page.
    QVERIFY(backend()->calls().contains(QStringLiteral("stop")));
    QVERIFY(!child<QPushButton>("btn_play")->isEnabled());
    QCOMPARE(m_stopped->count(), 0);
}

void TestVideoPlaybackForm::unplayableSource()
{
    run({"file a 0", "load 10000", "state 1", "pos 4200", "clear"});
    // The markup in the reason is deliberate: the hint must hold the text as it was passed, tags
    // included.
    m_form->showUnplayable(QStringLiteral("p"), 2000, QStringLiteral("This recording cannot be played. <b>no</b>"));
    // The video left is reported, then nothing plays: no player, the reason on the error page.
    QCOMPARE(reports(), QStringList{"4:4200:10000:a"});
    // Polled, because the player is deleted from the event loop and not within the call.
    QTRY_VERIFY(!m_players->last());
    auto *errorWidget = child<ErrorWidget>("errorWidget");
    QVERIFY(errorWidget->isVisible());
    QCOMPARE(errorWidget->errorHint(), QStringLiteral("This recording cannot be played. <b>no</b>"));
    QVERIFY(!child<QPushButton>("btn_play")->isEnabled());
    QVERIFY(!child<QPushButton>("btn_bigPlay")->isVisible());
    qint64 position = -1;
    QVERIFY(!m_form->getPlayPosition(&position));
    // The position passed to showUnplayable() is what the form answers later, so a saved place
    // survives a recording that cannot be opened.
    QCOMPARE(position, qint64(2000));
    NuvTest::saveScreenshot(m_form, QStringLiteral("videoplaybackform-unplayable"));
    // The next source brings the video page back.
    run({"file b 0", "load 10000", "state 1"});
    // The error page and the disabled controls belong to the source that failed; the next one that
    // loads clears both.
    QVERIFY(!errorWidget->isVisible());
    QVERIFY(child<QPushButton>("btn_play")->isEnabled());
}

void TestVideoPlaybackForm::sourceLog()
{
    NuvTest::LogCapture log;
    m_form->setFilePath(QStringLiteral("https://cdn.example.test/rec/v.m3u8?u=424242&sign=s3cr3t"), 0, false, nullptr);
    // The logged address ends before the question mark. What follows can grant access to the
    // recording, so neither value from it may appear anywhere in the log.
    QVERIFY2(log.text().contains(QLatin1String("filepath \"https://cdn.example.test/rec/v.m3u8\"")),
             qPrintable(log.text()));
    QVERIFY(!log.text().contains(QLatin1String("424242")));
    QVERIFY(!log.text().contains(QLatin1String("s3cr3t")));
}

void TestVideoPlaybackForm::encryptedSource_data()
{
    QTest::addColumn<bool>("record");
    QTest::addColumn<QString>("fileUrl");
    QTest::addColumn<bool>("crypto");
    QTest::newRow("no record") << false << QString() << false;
    // A record without an address does not switch decryption on; the source is then loaded as a
    // plain one.
    QTest::newRow("record without address") << true << QString() << false;
    QTest::newRow("encrypted stream") << true << "https://cdn.example.test/rec/v.m3u8" << true;
}

void TestVideoPlaybackForm::encryptedSource()
{
    QFETCH(bool, record);
    QFETCH(QString, fileUrl);
    QFETCH(bool, crypto);
    // Lives to the end of the test, so the pointer passed to the form stays good during the
    // checks, whether or not the form keeps it.
    M3u8Info info{fileUrl, QStringLiteral("public"), "private-key", "token", "auth"};
    const QString source = QStringLiteral("https://cdn.example.test/rec/v.m3u8");
    m_form->setFilePath(source, 0, false, record ? &info : nullptr);
    QCOMPARE(backend()->file(), source);
    QCOMPARE(backend()->cryptoMode(), crypto);
    // The player readies a protected stream itself (the real one is played in tst_hlsplayback):
    // the form loads it as any other, with its key, token and auth.
    QCOMPARE(backend()->count(QStringLiteral("load")), 1);
    QVERIFY(!child<ErrorWidget>("errorWidget")->isVisible());
    // The key, token and auth are compared in the encrypted row alone; the other two rows end
    // here.
    if (!crypto)
        return;
    QCOMPARE(backend()->privateKey(), QByteArray("private-key"));
    QCOMPARE(backend()->token(), QByteArray("token"));
    QCOMPARE(backend()->auth(), QByteArray("auth"));
}

void TestVideoPlaybackForm::lockedControls_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("release on the play button") << "btn_play";
    QTest::newRow("release on the big play button") << "btn_bigPlay";
    QTest::newRow("press on the progress bar") << "horizontalSlider";
    QTest::newRow("space") << "space";
    QTest::newRow("left") << "left";
    QTest::newRow("right") << "right";
}

void TestVideoPlaybackForm::lockedControls()
{
    QFETCH(QString, input);
    // Locked before a source is set, the order in which the lock has to outlast the loading of a
    // video.
    m_form->setPlayEnabled(false);
    run({"file a 0", "load 10000"});
    // The source loads all the same; the message comes once the player is attached.
    QCOMPARE(backend()->count(QStringLiteral("play")), 1);
    QTRY_COMPARE(popupsShown(), 1);
    run({"state 1"});
    // The lock works by pausing: when the backend reports playing, the form pauses it straight
    // away. It does so every time and not just once, as the second round of states shows with a
    // count of 2.
    QCOMPARE(backend()->count(QStringLiteral("pause")), 1);
    run({"state 2", "state 1"});
    QCOMPARE(backend()->count(QStringLiteral("pause")), 2);

    auto *play = child<QPushButton>("btn_play");
    auto *bigPlay = child<QPushButton>("btn_bigPlay");
    auto *slider = child<QSlider>("horizontalSlider");
    QVERIFY(!play->isEnabled());
    QVERIFY(!bigPlay->isEnabled());
    QVERIFY(!slider->isEnabled());
    // The "class" property has to follow the enabled state on both buttons.
    QCOMPARE(play->property("class").toString(), QStringLiteral("disabled"));
    QCOMPARE(bigPlay->property("class").toString(), QStringLiteral("disabled"));

    // A copy of all the calls so far. After the input the list must be the same, so any call to
    // the backend, not just play or pause, fails the test.
    const QStringList callsBefore = backend()->calls();
    run({"clear"});
    if (input == QLatin1String("space"))
        QTest::keyClick(m_form, Qt::Key_Space);
    else if (input == QLatin1String("left"))
        QTest::keyClick(m_form, Qt::Key_Left);
    else if (input == QLatin1String("right"))
        QTest::keyClick(m_form, Qt::Key_Right);
    else if (input == QLatin1String("horizontalSlider"))
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, sliderPoint(50));
    else
        QTest::mouseClick(m_form->findChild<QWidget *>(input), Qt::LeftButton);
    // The first message was counted earlier, so 2 means that this input brought exactly one more.
    // It is checked without waiting: the message is created while the input is handled.
    QCOMPARE(popupsShown(), 2);
    QCOMPARE(backend()->calls(), callsBefore);
    QVERIFY(m_reports->isEmpty()); // no seek either
}

void TestVideoPlaybackForm::unlockAfterError()
{
    run({"file a 0", "fail 2 Could not determine type of stream."});
    // Unlocking enables the controls without regard to the error, and it does not take the error
    // page away.
    m_form->setPlayEnabled(true);
    QVERIFY(child<QPushButton>("btn_play")->isEnabled());
    QVERIFY(child<QPushButton>("btn_bigPlay")->isEnabled());
    QVERIFY(child<QSlider>("horizontalSlider")->isEnabled());
    QVERIFY(child<ErrorWidget>("errorWidget")->isVisible());
}

void TestVideoPlaybackForm::jumps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("key");
    QTest::addColumn<QVector<qint64>>("seeks");
    const QStringList playing{"file a 0", "load 10000", "state 1"};
    // A jump is 5000 and is held within the video: 7000 + 5000 is cut to 10000, 3000 - 5000 is
    // raised to 0, and 4000 + 5000 gives 9000 untouched. The first seek in each list goes to the
    // current position, and the target then follows twice.
    QTest::newRow("right near the end") << (playing + QStringList{"pos 7000"}) << int(Qt::Key_Right)
                                        << QVector<qint64>{7000, 10000, 10000};
    QTest::newRow("left near the start") << (playing + QStringList{"pos 3000"}) << int(Qt::Key_Left)
                                         << QVector<qint64>{3000, 0, 0};
    QTest::newRow("right in the middle") << (playing + QStringList{"pos 4000"}) << int(Qt::Key_Right)
                                         << QVector<qint64>{4000, 9000, 9000};
    // The source is still set but has stopped, and then the key does nothing: no seek is sent.
    QTest::newRow("right while stopped") << (playing + QStringList{"pos 3000", "state 0"}) << int(Qt::Key_Right)
                                         << QVector<qint64>{};
    QTest::newRow("left before a source") << QStringList{} << int(Qt::Key_Left) << QVector<qint64>{};
}

void TestVideoPlaybackForm::jumps()
{
    QFETCH(QStringList, steps);
    QFETCH(int, key);
    QFETCH(QVector<qint64>, seeks);
    run(steps);
    run({"clear"});
    QTest::keyClick(m_form, Qt::Key(key));
    // With no source there is no player to ask, so this row checks that the key creates none and
    // reports nothing, then ends.
    if (steps.isEmpty()) {
        QCOMPARE(m_players->createdCount(), 0);
        QVERIFY(m_reports->isEmpty());
        return;
    }
    QCOMPARE(backend()->seeks(), seeks);
    if (!seeks.isEmpty()) {
        // The bar and the time label follow the target at once, without waiting for a tick from
        // the backend.
        QCOMPARE(child<QSlider>("horizontalSlider")->value(), int(seeks.last()));
        QCOMPARE(child<QLabel>("label_position")->text(), NuvAVPlayer::formatTime(seeks.last(), false));
        QCOMPARE(reports().size(), 2); // seeking at the press and at the move
    }
}

void TestVideoPlaybackForm::muteFade_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("clickDuringFade");
    QTest::newRow("mute at 70") << 70 << 0 << false;
    // Unmuting from 0 goes to 40, since there is no earlier volume above 0 to return to.
    QTest::newRow("unmute at 0") << 0 << 40 << false;
    // The second click turns the fade round before it reaches 40, so the volume ends at 0 again.
    QTest::newRow("click while unmuting") << 0 << 0 << true;
}

void TestVideoPlaybackForm::muteFade()
{
    QFETCH(int, volume);
    QFETCH(int, target);
    QFETCH(bool, clickDuringFade);
    run({"file a 0", "load 10000", "state 1"});
    auto *slider = child<QSlider>("horizontalSlider_volume");
    auto *mute = child<QPushButton>("btn_mute");
    slider->setValue(volume);
    // The slider passes its value on to the player at once; the fade therefore starts from a
    // volume that the player has heard.
    QCOMPARE(backend()->volumes().last(), volume);

    QElapsedTimer clock;
    clock.start();
    int turnedAt = -1;
    if (clickDuringFade) {
        // The second click follows the fade's first step, whatever the load: a poll for a value
        // inside a 100 ms fade can miss it altogether. (Clicked from the event loop, not inside
        // the time line's own signal, as a user's click comes.)
        auto turn = std::make_shared<QMetaObject::Connection>();
        *turn = connect(slider, &QSlider::valueChanged, this, [&turnedAt, turn, mute, slider](int value) {
            // A change to 0 or below is not yet a step of the rising fade, so the link stays in
            // place for the next one.
            if (value <= 0)
                return;
            // Cut after the first step, so the second click comes once. The Connection is held in
            // a shared pointer because it gets its value only after connect() has taken the
            // lambda.
            disconnect(*turn);
            QTimer::singleShot(0, mute, [&turnedAt, mute, slider] {
                // Read when the click is made, as the fade may have moved on since the step that
                // queued it.
                turnedAt = slider->value();
                QTest::mouseClick(mute, Qt::LeftButton);
            });
        });
    }
    QTest::mouseClick(mute, Qt::LeftButton);
    if (clickDuringFade)
        QTRY_VERIFY(turnedAt > 0);
    QTRY_COMPARE(slider->value(), target);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(backend()->volumes().last(), target);
    QCOMPARE(mute->property("mute").toBool(), target == 0);
    // A fade, not a jump: the player heard volumes between the two ends.
    const QVector<int> heard = backend()->volumes();
    // The first volume heard is skipped. The upper bound is the louder end of the fade: muting
    // from 70 needs a value from 1 to 69, unmuting from 0 one from 1 to 39.
    QVERIFY(std::any_of(heard.begin() + 1, heard.end(), [&](int v) { return v > 0 && v < qMax(volume, 40); }));
    if (clickDuringFade) {
        // Looks for the last time the player heard the volume at which the fade turned. From there
        // on nothing may be louder, so the fade went down at once and did not rise again.
        const int after = heard.lastIndexOf(turnedAt);
        QVERIFY(after >= 0);
        QVERIFY(std::all_of(heard.begin() + after, heard.end(), [&](int v) { return v <= turnedAt; }));
    }
}

void TestVideoPlaybackForm::videoClicks_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("pauses");
    QTest::addColumn<int>("fullscreens");
    // A single click pauses only after the double-click interval, because until then it could be
    // the first half of a double click.
    QTest::newRow("one left click") << 1 << int(Qt::LeftButton) << 1 << 0;
    // The pair asks for full screen and must cancel the waiting pause, so the video does not stop
    // on the way.
    QTest::newRow("two left clicks") << 2 << int(Qt::LeftButton) << 0 << 1;
    QTest::newRow("one right click") << 1 << int(Qt::RightButton) << 0 << 0;
    QTest::newRow("one middle click") << 1 << int(Qt::MiddleButton) << 0 << 0;
}

void TestVideoPlaybackForm::videoClicks()
{
    QFETCH(int, clicks);
    QFETCH(int, button);
    QFETCH(int, pauses);
    QFETCH(int, fullscreens);
    run({"file a 0", "load 10000", "state 1"});
    QWidget *video = backend()->widget();
    QVERIFY(video->isVisible());
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(video, Qt::MouseButton(button));
    // Nothing before the double-click interval has passed.
    QCOMPARE(backend()->count(QStringLiteral("pause")), 0);
    if (pauses) {
        QTRY_COMPARE(backend()->count(QStringLiteral("pause")), pauses);
    } else {
        // What must not happen could only happen once the interval is over.
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        QCOMPARE(backend()->count(QStringLiteral("pause")), 0);
    }
    QCOMPARE(m_fullscreen->count(), fullscreens);
    // The form starts out windowed, so the double click asks to enter full screen.
    if (fullscreens)
        QCOMPARE(m_fullscreen->first().first().toBool(), true);
}

void TestVideoPlaybackForm::fullscreenRequest_data()
{
    // An int and not a bool, so that a row can leave setFullscreenState() uncalled and test the
    // form's initial state.
    QTest::addColumn<int>("state"); // -1 unset, 0 false, 1 true
    QTest::addColumn<bool>("shortcut");
    QTest::addColumn<bool>("request");
    QTest::newRow("button, unset") << -1 << false << true;
    QTest::newRow("button, windowed") << 0 << false << true;
    QTest::newRow("button, full screen") << 1 << false << false;
    QTest::newRow("shortcut, unset") << -1 << true << true;
    QTest::newRow("shortcut, full screen") << 1 << true << false;
}

void TestVideoPlaybackForm::fullscreenRequest()
{
    QFETCH(int, state);
    QFETCH(bool, shortcut);
    QFETCH(bool, request);
    auto *button = child<QPushButton>("btn_max");
    if (state >= 0)
        m_form->setFullscreenState(state == 1);
    if (shortcut) {
        const QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::FullScreen);
        // keyBindings() depends on the platform and may be empty, in which case there is no key to
        // press.
        if (keys.isEmpty())
            QSKIP("the platform has no full-screen key");
        QTest::keySequence(m_form, keys.first());
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(m_fullscreen->count(), 1);
    // The request is the opposite of the state last set, and an unset state counts as windowed.
    // The signal carries the wanted state, so a receiver need not keep track of it.
    QCOMPARE(m_fullscreen->first().first().toBool(), request);
}

void TestVideoPlaybackForm::speed()
{
    auto *speedButton = child<QPushButton>("btn_Speed");
    // Before the first source the button shows a word; a number appears once a player exists that
    // has a rate.
    QCOMPARE(speedButton->text(), qtTrId("ID_videoplayback_DoubleSpeed"));
    run({"file a 0"});
    QCOMPARE(speedButton->text(), QStringLiteral("x1.0"));
    QCOMPARE(backend()->rates(), QVector<qreal>{1.0});
    run({"load 10000", "state 1"});

    auto *menu = m_form->findChild<SpeedPlayMenu *>();
    QTest::mouseClick(speedButton, Qt::LeftButton);
    QVERIFY(menu->isVisible());
    QAction *choice = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == QLatin1String("x1.5"))
            choice = action;
    }
    QVERIFY(choice);
    // Triggered directly, so this test does not depend on where the item lies in the menu.
    choice->trigger();
    QCOMPARE(speedButton->text(), QStringLiteral("x1.5"));
    QCOMPARE(backend()->rates().last(), 1.5);
    QVERIFY(!menu->isVisible());

    run({"file b 0"});
    QCOMPARE(speedButton->text(), QStringLiteral("x1.5"));
    // backend() is now the player of b, and its list holds one rate: it was given 1.5 from the
    // start, without a moment at 1.0.
    QCOMPARE(backend()->rates(), QVector<qreal>{1.5});
}

void TestVideoPlaybackForm::speedMenuPlacement()
{
    auto *speedButton = child<QPushButton>("btn_Speed");
    auto *menu = m_form->findChild<SpeedPlayMenu *>();
    QVERIFY(!menu->isVisible());
    QTest::mouseClick(speedButton, Qt::LeftButton);
    QVERIFY(menu->isVisible());
    // Mapped into the form, because the button may sit inside nested widgets while the menu's
    // geometry is compared in the form's coordinates.
    const QPoint topCentre = speedButton->mapTo(m_form, QPoint(speedButton->width() / 2, 0));
    QCOMPARE(menu->geometry().left() + menu->width() / 2, topCentre.x());
    // The menu stands above the button with a gap of 22: for a button top at y 400 and a menu 172
    // high, the menu starts at y 206.
    QCOMPARE(menu->geometry().top() + menu->height() + 22, topCentre.y());
    NuvTest::saveScreenshot(m_form, QStringLiteral("videoplaybackform-speed-menu"));
    // With the cursor away from it, the check 3 s later hides it.
    QCursor::setPos(m_window->mapToGlobal(QPoint(5, 5)));
    QTest::qWait(1000);
    // One second is well within the delay, so the menu must still be there; this rules out a menu
    // that hides as soon as the cursor is elsewhere.
    QVERIFY(menu->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 5000);
}

void TestVideoPlaybackForm::spinner_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("spinning");
    QTest::newRow("loading") << QStringList{"file a 0"} << true;
    QTest::newRow("loaded") << QStringList{"file a 0", "load 10000", "state 1"} << false;
    QTest::newRow("buffering while playing") << QStringList{"file a 0", "load 10000", "state 1", "status 5"} << true;
    // The same status as in the row above, but paused: nobody is waiting for the next picture, so
    // no spinner is shown.
    QTest::newRow("buffering while paused") << QStringList{"file a 0", "load 10000", "state 1", "state 2", "status 5"}
                                            << false;
    // Status 6 ends the wait that status 5 began, without a new change of state.
    QTest::newRow("buffered again") << QStringList{"file a 0", "load 10000", "state 1", "status 5", "status 6"}
                                    << false;
    QTest::newRow("error") << QStringList{"file a 0", "fail 2 Could not determine type of stream."} << false;
}

void TestVideoPlaybackForm::spinner()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, spinning);
    run(steps);
    auto *spinner = m_form->findChild<WaitingSpinnerWidget *>();
    QVERIFY(spinner);
    QCOMPARE(spinner->isSpinning(), spinning);
}

void TestVideoPlaybackForm::realClipPlays()
{
    // Dropped before the source is set, so the form creates a real player instead of a scripted
    // one. backend() cannot be used in the rest of this test.
    m_players.reset();
    m_form->setFilePath(QStringLiteral(NUV_CLIP10), 0, false, nullptr);
    auto *duration = child<QLabel>("label_duration");
    QTRY_COMPARE_WITH_TIMEOUT(duration->text(), QStringLiteral("00:10"), 10000);
    // Progress reports once it has loaded carry the clip's duration.
    const QRegularExpression loadedTick(QStringLiteral("5:\\d+:[1-9]\\d*:.*"));
    QTRY_VERIFY_WITH_TIMEOUT(reports().indexOf(loadedTick) >= 0, 10000);
    QVERIFY(child<QPushButton>("btn_play")->isEnabled());
    QVERIFY(child<QPushButton>("btn_play")->property("showPause").toBool());
    // The third field is the duration. It stands before the path, so colons in the path do no
    // harm.
    const qint64 reported = reports().at(reports().indexOf(loadedTick)).section(QLatin1Char(':'), 2, 2).toLongLong();
    // A real decoder may count the length slightly differently, so 50 ms either way are accepted.
    QVERIFY2(std::abs(reported - 10000) <= 50, qPrintable(QString::number(reported)));
    // A second in, the picture shows the clip's frames.
    QTRY_VERIFY_WITH_TIMEOUT(child<QSlider>("horizontalSlider")->value() >= 1000, 5000);
    NuvTest::saveScreenshot(m_form, QStringLiteral("videoplaybackform-playing"));

    QTest::mouseClick(child<QPushButton>("btn_play"), Qt::LeftButton);
    // The pause is known to be done when the newest report has status 2; with a real player that
    // takes some turns of the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(reports().last().startsWith(QLatin1String("2:")), 5000);
    QTRY_VERIFY(child<QPushButton>("btn_bigPlay")->isVisible());
    NuvTest::saveScreenshot(m_form, QStringLiteral("videoplaybackform-paused"));
    QCOMPARE(m_stopped->count(), 0);
}

void TestVideoPlaybackForm::nonMediaFileShowsErrorPage()
{
    m_players.reset();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("not-a-video.mov"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Starts without set contents, as the loop below writes every byte. The generator's fixed seed
    // makes the file the same on each run, so the player's verdict does not vary.
    QByteArray noise(2000, Qt::Uninitialized);
    QRandomGenerator generator(20261227);
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    file.write(noise);
    // Closed before the player opens it, so that all the bytes have been written to disk.
    file.close();

    const QRegularExpression hint(QStringLiteral("^The video cannot be played\\. Error \\d+: .+$"));
    NuvTest::ignoreMessage(QtWarningMsg, hint);
    // Qt Multimedia's own line about the stream, and GStreamer's when the pipeline had got further.
    NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: \".+\"$")));
    // This message depends on how far the pipeline got, so it is tolerated rather than expected;
    // cleanup() clears the allowance for the next test.
    NuvTest::tolerateMessages(QtWarningMsg, QRegularExpression(QStringLiteral("^GStreamer; Unable to (pause|play) - ")));
    m_form->setFilePath(path, 0, false, nullptr);
    auto *errorWidget = child<ErrorWidget>("errorWidget");
    QTRY_VERIFY_WITH_TIMEOUT(errorWidget->isVisible(), 10000);
    QVERIFY2(hint.match(errorWidget->errorHint()).hasMatch(), qPrintable(errorWidget->errorHint()));
    // The pattern accepts any number, so a code of 0 is ruled out separately.
    QVERIFY(!errorWidget->errorHint().contains(QLatin1String("Error 0:")));
    // Gives a late stop signal time to arrive; without the wait the check below could pass too
    // early.
    QTest::qWait(300);
    QCOMPARE(m_stopped->count(), 0);
    QVERIFY(!child<QPushButton>("btn_play")->isEnabled());
    NuvTest::saveScreenshot(m_form, QStringLiteral("videoplaybackform-error"));
}

NUV_TEST_MAIN(TestVideoPlaybackForm)
#include "tst_videoplaybackform.moc"

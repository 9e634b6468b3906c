#include "recordprogressinfomanager/recordprogressinfomanager.h"
#include "videolistdialog/videolistdialog.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/snapshotlesson.h"
#include "NuvUtils/nuvnetworktask.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvUtils/windisplayaffinity.h"
#include "NuvWidgets/animatedwatermark.h"
#include "NuvWidgets/errorwidget.h"
#include "NuvWidgets/framelessmanager.h"
#include "NuvWidgets/maxtwolinelabelwithiconwidget.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "WebProxyEngine/reportplaybackwatchstatusmodel.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/logcapture.h"
#include "support/nuvtest.h"
#include "support/player/scriptedplayer.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include "NuvCamera/nuvavplayer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <openssl/bio.h>
#include <openssl/pem.h>

#include <memory>

using namespace NuvEngine;
using NuvEngine::WebProxyEngine::ReportPlaybackWatchStatusModel;
using NuvEngine::WebProxyEngine::VIDEO_DATA_INFO;

namespace {

constexpr quint64 School = 1;
constexpr quint64 Course = 70;
constexpr quint64 Me = 11;
constexpr quint64 Teacher = 21;
const NuvTest::EngineFixture fixture(School);

const QString Day = QStringLiteral("2026-03-01 ");

QDateTime at(const QString &time)
{
    return QDateTime::fromString(Day + time, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// "c 10:00:00 600" a classroom segment, "k ..." a camera segment; a fourth word is the
// segment's playlist (a protected video).
VIDEO_DATA_INFO segment(const QString &description)
{
    const QStringList words = description.split(QLatin1Char(' '));
    const bool camera = words.at(0) == QLatin1String("k");
    QString name = words.at(1);
    name.remove(QLatin1Char(':'));
    VIDEO_DATA_INFO video;
    video.startTime = at(words.at(1));
    video.duration = words.at(2).toInt();
    video.fileId = (camera ? QStringLiteral("cam-") : QStringLiteral("room-")) + name;
    video.url = QUrl(QStringLiteral("https://media.test/%1/%2.mp4?sig=secret").arg(camera ? "cam" : "room", name));
    if (words.size() > 3)
        video.pm3u8 = QUrl(words.at(3));
    if (camera)
        video.cidExt = QStringLiteral("camera.3");
    return video;
}

QVector<VIDEO_DATA_INFO> segments(const QStringList &descriptions)
{
    QVector<VIDEO_DATA_INFO> videos;
    for (const QString &description : descriptions)
        videos << segment(description);
    return videos;
}

QString classroomAddress(const VIDEO_DATA_INFO &video)
{
    return video.url.toString() + QStringLiteral("&u=%1").arg(Me);
}

// One call of the watch-status reporter as a line.
QString callText(const ReportPlaybackWatchStatusModel::Call &call)
{
    switch (call.kind) {
    case ReportPlaybackWatchStatusModel::SetUrlToContextInfoCall:
        return QStringLiteral("url %1 %2 %3 %4").arg(call.url).arg(call.index).arg(call.lessonId).arg(call.fileId);
    case ReportPlaybackWatchStatusModel::ReportDataCall:
        return QStringLiteral("left %1 %2").arg(call.url, call.flag ? "true" : "false");
    case ReportPlaybackWatchStatusModel::PlayerStateChangedCall:
        if (call.state == 6)
            return QStringLiteral("state 6 %1 %2")
                .arg(call.pod->value(2).toLongLong())
                .arg(call.pod->value(3).toString());
        return QStringLiteral("state %1").arg(call.state);
    case ReportPlaybackWatchStatusModel::SetRecordInfoCall:
        return QStringLiteral("record %1 %2 %3 %4")
            .arg(call.record.topProcess)
            .arg(call.record.playNewTime.toString(QStringLiteral("hh:mm:ss")))
            .arg(call.record.videoSumTime)
            .arg(call.record.channel.isEmpty() ? QStringLiteral("-") : call.record.channel);
    }
    return QString();
}

// The player form's play button shows its pause look: the video plays.
bool formButtonShowsPause(QWidget *window)
{
    const auto *play = window->findChild<QPushButton *>(QStringLiteral("btn_play"));
    return play && play->property("showPause").toBool();
}

QList<NuvTrackEventPod> eventsNamed(const QString &name)
{
    QList<NuvTrackEventPod> found;
    for (const NuvTrackEventPod &event : NuvTrack::instance()->events()) {
        if (event.event == name)
            found << event;
    }
    return found;
}

// The public key that a PEM private key belongs to, as PEM text.
QByteArray publicKeyOf(const QByteArray &privatePem)
{
    BIO *in = BIO_new_mem_buf(privatePem.constData(), int(privatePem.size()));
    EVP_PKEY *key = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
    BIO_free(in);
    if (!key)
        return QByteArray();
    BIO *out = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(out, key);
    char *data = nullptr;
    const long size = BIO_get_mem_data(out, &data);
    const QByteArray pem(data, int(size));
    BIO_free(out);
    EVP_PKEY_free(key);
    return pem;
}

} // namespace

class TestPlaybackWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openingReusesTheWindow();
    void openingStylesTheTreeOnce();
    void anchorGoesWithTheWindow();
    void viewPlaybackKeys_data();
    void viewPlaybackKeys();
    void resume_data();
    void resume();
    void addressesAndGoingOn();
    void serverTextIsPlain();
    void progressRecord_data();
    void progressRecord();
    void pausedPlayerStillRecords();
    void tokenAtTheWire();
    void refusedTokenLeavesTheChoice();
    void resumedRefusedVideoSaysWhy();
    void tokenAfterCloseIsDropped();
    void lateTokenIsDropped();
    void resumedProtectedVideo();
    void keyPairOffTheGuiThread();
    void watchRule_data();
    void watchRule();
    void ruleBubble();
    void maximiseAndFullScreen();
    void watermarkAndCaptureExclusion();
    void nothingToPlay();
    void realPlayerOverHttp();
    void realPlayerGoesOnAndSwitchesDuringASeek();
    void realStalledSourcesFailInBoundedTime();

private:
    VideoListDialog *open(const QStringList &descriptions, QSharedPointer<LessonRecordInfoPod> record = {},
                          bool watermark = false, int userType = 2, const QString &lessonType = QStringLiteral("1"));
    ReportPlaybackWatchStatusModel *reporter() const;
    QStringList calls(const QString &prefix = QString()) const;
    QList<QPushButton *> buttons(const char *group) const;
    // The checked button of a list, -1 when none.
    int checked(const char *group) const;
    NuvTest::ScriptedPlayer *backend() const { return m_players->last(); }
    void storeProgress(const QString &channel, const QString &time, int progress);
    // Runs one progress record now and answers it.
    QString recordNow();
    QPushButton *formButton(const char *name) const;
    // The player form shows its error page (the refusal of an encrypted stream comes later).
    bool errorShown() const;
    QString errorHint() const;

    LocalWebService m_service;
    QTemporaryDir m_config;
    std::unique_ptr<NuvTest::ScriptedPlayers> m_players;
    std::unique_ptr<QWidget> m_anchor;
    std::unique_ptr<NuvModalTestResponder> m_responder;
    SnapshotLessonPtr m_lesson;
    // The progress cache lives for the process: each test has a lesson of its own.
    quint64 m_lessonId = 7000;
};

void TestPlaybackWindow::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("NUVCOURSE_CONFIG_DIR", m_config.path().toUtf8());
    CoreEngine::registerMetaTypes();
    ContactsEngine::registerMetaTypes();
    qRegisterMetaType<QSharedPointer<OpaqueCommonPod>>();
    QVERIFY(m_service.start());
    NuvTest::pointEnginesAt(m_service, NuvTest::AllBaseUrls);
    // The rule line is filled with .arg: without its words Qt warns of the missing place holders.
    QVERIFY(NuvTest::installCatalogue());
}

void TestPlaybackWindow::init()
{
    CourseEngine::instance()->clear();
    ContactsEngine::instance()->reset();
    CoreEngine::instance()->reset();
    NuvTest::EngineFixture::signIn(Me);
    NuvTest::CourseBuilder course = fixture.course(Course);
    course.name(QStringLiteral("Physics"));
    course.detail().issue = QStringLiteral("Light, lenses and the eye: six lessons of optics.");
    course.add();
    fixture.cluster(Course).member(Teacher, QStringLiteral("Ms Lin")).add();
    m_lesson = fixture.lesson(Course, ++m_lessonId).name(QStringLiteral("Optics 1")).teacher(Teacher).add();
    m_service.clearRoutes();
    WebRoutes::registerWebApiRoutes(m_service);
    WebRoutes::registerM3u8TokenRoute(m_service);
    m_service.clearRequests();
    NuvTrack::instance()->clear();
    m_players = std::make_unique<NuvTest::ScriptedPlayers>();
    m_responder = std::make_unique<NuvModalTestResponder>();
    m_anchor = std::make_unique<QWidget>();
    m_anchor->resize(1200, 800);
    m_anchor->show();
}

void TestPlaybackWindow::cleanup()
{
    if (VideoListDialog::instance())
        VideoListDialog::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!VideoListDialog::instance());
    m_anchor.reset();
    m_responder.reset();
    m_players.reset();
    m_lesson.reset();
}

VideoListDialog *TestPlaybackWindow::open(const QStringList &descriptions, QSharedPointer<LessonRecordInfoPod> record,
                                          bool watermark, int userType, const QString &lessonType)
{
    VideoListDialog::openPlaybackVideo(m_lesson, segments(descriptions), watermark, false, userType, lessonType,
                                       m_anchor.get(), QSharedPointer<OpaqueCommonPod>(), record);
    return VideoListDialog::instance();
}

ReportPlaybackWatchStatusModel *TestPlaybackWindow::reporter() const
{
    return VideoListDialog::instance()->findChild<ReportPlaybackWatchStatusModel *>();
}

QStringList TestPlaybackWindow::calls(const QString &prefix) const
{
    QStringList texts;
    for (const ReportPlaybackWatchStatusModel::Call &call : reporter()->calls()) {
        const QString text = callText(call);
        if (text.startsWith(prefix))
            texts << text;
    }
    return texts;
}

QList<QPushButton *> TestPlaybackWindow::buttons(const char *group) const
{
    auto *box = VideoListDialog::instance()->findChild<QGroupBox *>(QLatin1String(group));
    QList<QPushButton *> found = box->findChildren<QPushButton *>();
    std::sort(found.begin(), found.end(),
              [](QPushButton *a, QPushButton *b) { return a->text().toInt() < b->text().toInt(); });
    return found;
}

int TestPlaybackWindow::checked(const char *group) const
{
    const QList<QPushButton *> list = buttons(group);
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i)->isChecked())
            return i;
    }
    return -1;
}

void TestPlaybackWindow::storeProgress(const QString &channel, const QString &time, int progress)
{
    RecordProgressInfoManager::instance()->updatePlaybackInfo(School, Course, m_lesson->lessonId, at(time), progress,
                                                              channel);
}

QString TestPlaybackWindow::recordNow()
{
    auto *timer = VideoListDialog::instance()->findChild<QTimer *>(QStringLiteral("playbackSyncTimer"));
    if (!timer || !timer->isActive())
        return QStringLiteral("no progress timer running");
    reporter()->clearCalls();
    timer->setInterval(5);
    if (!QTest::qWaitFor([this] { return !calls(QStringLiteral("record")).isEmpty(); }, 5000))
        return QStringLiteral("no record");
    timer->stop();
    return calls(QStringLiteral("record")).first();
}

QPushButton *TestPlaybackWindow::formButton(const char *name) const
{
    return VideoListDialog::instance()->findChild<QPushButton *>(QLatin1String(name));
}

bool TestPlaybackWindow::errorShown() const
{
    const auto *page = VideoListDialog::instance()->findChild<QWidget *>(QStringLiteral("errorWidget"));
    return page && page->isVisible();
}

QString TestPlaybackWindow::errorHint() const
{
    const auto *page = VideoListDialog::instance()->findChild<ErrorWidget *>(QStringLiteral("errorWidget"));
    return page ? page->errorHint() : QString();
}

// Opening ---------------------------------------------------------------------------------------

void TestPlaybackWindow::openingReusesTheWindow()
{
    VideoListDialog *window = open({"c 10:00:00 600", "c 10:10:00 600"});
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(m_responder->shownWindows().size(), 1);
    QCOMPARE(window->parentWidget(), nullptr);
    // Frameless, moved by its 48 px title bar.
    QVERIFY(FramelessManager::hasWindow(window->windowHandle()));
    QCOMPARE(FramelessManager::options(window->windowHandle()).titleBarHeight, 48);
    // Centred on the anchor's window.
    QCOMPARE(window->geometry().center(), m_anchor->geometry().center());
    window->resize(1000, 560);
    window->move(40, 30);
    const QRect geometry = window->geometry();
    const QString playing = classroomAddress(segment("c 10:00:00 600"));
    reporter()->clearCalls();

    QCOMPARE(open({"c 11:00:00 300"}), window);

    QCOMPARE(calls().first(), QStringLiteral("left %1 true").arg(playing));
    QCOMPARE(window->geometry(), geometry);
    QCOMPARE(buttons("groupBox_videoList").size(), 1);
    QCOMPARE(backend()->file(), classroomAddress(segment("c 11:00:00 300")));
    QCOMPARE(m_responder->shownWindows().size(), 1);
    const QList<NuvTrackEventPod> browsed = eventsNamed(QStringLiteral("BrowseCourseSchedulePageView"));
    QCOMPARE(browsed.size(), 2);
    for (const NuvTrackEventPod &event : browsed)
        QCOMPARE(event.params, (QMap<QString, QVariant>{{"page_name", QStringLiteral("回放视频")}}));
    QVERIFY(eventsNamed(QStringLiteral("ViewPlayback")).isEmpty());
}

// Each pass of the style sheets over the window's tree costs a good part of its opening time: a
// widget is styled as it is made and when it moves into the tree, not once more for the window.
void TestPlaybackWindow::openingStylesTheTreeOnce()
{
    struct StyleChanges : QObject
    {
        QHash<QObject *, int> counts;
        bool eventFilter(QObject *object, QEvent *event) override
        {
            if (event->type() == QEvent::StyleChange)
                ++counts[object];
            return false;
        }
    } changes;
    qApp->installEventFilter(&changes);
    VideoListDialog *window = open({"c 10:00:00 600", "c 10:10:00 600", "c 10:20:00 600"});
    qApp->removeEventFilter(&changes);
    QVERIFY(window);
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    int passes = 0;
    for (QWidget *widget : widgets)
        passes += changes.counts.value(widget);
    QVERIFY2(passes <= 2 * widgets.size(),
             qPrintable(QStringLiteral("%1 style passes over %2 widgets").arg(passes).arg(widgets.size())));
}

void TestPlaybackWindow::anchorGoesWithTheWindow()
{
    QPointer<VideoListDialog> window = open({"c 10:00:00 600"});
    QTRY_VERIFY(window->isVisible());
    m_anchor.reset();
    QTRY_VERIFY(window.isNull());
    QVERIFY(!VideoListDialog::instance());
    QCOMPARE(eventsNamed(QStringLiteral("ViewPlayback")).size(), 1);
}

void TestPlaybackWindow::viewPlaybackKeys_data()
{
    QTest::addColumn<QString>("lessonType");
    QTest::addColumn<int>("userType");
    QTest::addColumn<QVariant>("lessonTypeValue");
    QTest::addColumn<QVariant>("userTypeValue");
    QTest::addColumn<bool>("reopened");

    QTest::newRow("standard lesson, student, opened twice")
        << "1" << 1 << QVariant(QStringLiteral("标准课")) << QVariant(QStringLiteral("学生")) << true;
    QTest::newRow("public lesson, teacher") << "2" << 2 << QVariant(QStringLiteral("公开课"))
                                            << QVariant(QStringLiteral("老师")) << false;
    QTest::newRow("type 7, assistant") << "7" << 3 << QVariant() << QVariant(QStringLiteral("助教")) << false;
    QTest::newRow("head teacher") << "1" << 4 << QVariant(QStringLiteral("标准课")) << QVariant(QStringLiteral("班主任"))
                                  << false;
    QTest::newRow("user type 0") << "2" << 0 << QVariant(QStringLiteral("公开课")) << QVariant() << false;
    QTest::newRow("user type 5") << "1" << 5 << QVariant(QStringLiteral("标准课")) << QVariant() << false;
}

void TestPlaybackWindow::viewPlaybackKeys()
{
    QFETCH(QString, lessonType);
    QFETCH(int, userType);
    QFETCH(QVariant, lessonTypeValue);
    QFETCH(QVariant, userTypeValue);
    QFETCH(bool, reopened);
    // An id beyond 53 bits stays exact.
    m_lesson = fixture.lesson(Course, 0x8000000000001234ULL).teacher(Teacher).add();
    QPointer<VideoListDialog> window = open({"c 10:00:00 600"}, {}, false, userType, lessonType);
    if (reopened) {
        // The duration counts from the last opening.
        QTest::qWait(2100);
        open({"c 10:00:00 600"}, {}, false, userType, lessonType);
    }
    window->close();
    QTRY_VERIFY(window.isNull());

    const QList<NuvTrackEventPod> viewed = eventsNamed(QStringLiteral("ViewPlayback"));
    QCOMPARE(viewed.size(), 1);
    const QMap<QString, QVariant> params = viewed.first().params;
    QCOMPARE(params.value("lesson_id").toULongLong(), 0x8000000000001234ULL);
    QCOMPARE(params.value("lesson_type"), lessonTypeValue);
    QCOMPARE(params.value("user_type"), userTypeValue);
    QCOMPARE(params.contains("lesson_type"), lessonTypeValue.isValid());
    QCOMPARE(params.contains("user_type"), userTypeValue.isValid());
    QVERIFY(params.contains("event_duration"));
    QVERIFY2(params.value("event_duration").toUInt() <= 1, qPrintable(params.value("event_duration").toString()));
}

// Lists and choice ------------------------------------------------------------------------------

void TestPlaybackWindow::resume_data()
{
    QTest::addColumn<QStringList>("videos");
    QTest::addColumn<QString>("cache"); // "channel|time", empty for none
    QTest::addColumn<int>("classroomChecked");
    QTest::addColumn<int>("cameraChecked");
    QTest::addColumn<int>("played"); // index in the videos given
    QTest::addColumn<qint64>("startMs");
    QTest::addColumn<int>("openingStatuses");

    const QStringList mixed{"c 10:00:00 600", "c 10:10:00 600", "c 10:20:00 600", "k 10:00:00 600", "k 10:10:00 600"};
    const QStringList three{"c 10:00:00 600", "c 10:10:00 600", "c 10:20:00 900"};
    QTest::newRow("3 classroom + 2 camera, no progress") << mixed << QString() << 0 << -1 << 0 << qint64(0) << 1;
    QTest::newRow("2 camera only, no progress")
        << QStringList{"k 10:00:00 600", "k 10:10:00 600"} << QString() << -1 << 0 << 0 << qint64(0) << 1;
    QTest::newRow("saved in the third segment") << three << "|10:22:05" << 2 << -1 << 2 << qint64(125000) << 1;
    QTest::newRow("saved beyond the third segment") << three << "|10:40:00" << 0 << -1 << 0 << qint64(0) << 1;
    QTest::newRow("saved before every segment") << three << "|09:00:00" << 0 << -1 << 0 << qint64(0) << 1;
    QTest::newRow("saved in camera 2") << mixed << "camera.3|10:12:00" << -1 << 1 << 4 << qint64(120000) << 0;
    QTest::newRow("camera only, saved in the classroom list (mend)")
        << QStringList{"k 10:00:00 600", "k 10:10:00 600"} << "|10:12:00" << -1 << 0 << 0 << qint64(0) << 1;
}

void TestPlaybackWindow::resume()
{
    QFETCH(QStringList, videos);
    QFETCH(QString, cache);
    QFETCH(int, classroomChecked);
    QFETCH(int, cameraChecked);
    QFETCH(int, played);
    QFETCH(qint64, startMs);
    QFETCH(int, openingStatuses);
    if (!cache.isEmpty())
        storeProgress(cache.section(QLatin1Char('|'), 0, 0), cache.section(QLatin1Char('|'), 1), 0);

    VideoListDialog *window = open(videos);

    QVERIFY(window->isVisible());
    QCOMPARE(checked("groupBox_videoList"), classroomChecked);
    QCOMPARE(checked("groupBox_camVideoList"), cameraChecked);
    const VIDEO_DATA_INFO video = segment(videos.at(played));
    const QString address = video.cidExt.isEmpty() ? classroomAddress(video) : video.url.toString();
    QCOMPARE(backend()->file(), address);
    backend()->loadWith(video.duration * 1000);
    QCOMPARE(backend()->seeks(), startMs > 0 ? QVector<qint64>{startMs} : QVector<qint64>());
    QCOMPARE(calls(QStringLiteral("state 6")).size(), openingStatuses);
    if (openingStatuses)
        QCOMPARE(calls(QStringLiteral("state 6")).first(),
                 QStringLiteral("state 6 %1 %2").arg(video.duration).arg(address));
    NuvTest::saveScreenshot(window, QStringLiteral("playbackwindow-resume-") + QTest::currentDataTag());

    // A later choice starts at the beginning.
    const char *list = video.cidExt.isEmpty() ? "groupBox_videoList" : "groupBox_camVideoList";
    const int other = played == 0 ? 1 : 0;
    QTest::mouseClick(buttons(list).at(other), Qt::LeftButton);
    backend()->loadWith(600000);
    QVERIFY(backend()->seeks().isEmpty());
}

void TestPlaybackWindow::addressesAndGoingOn()
{
    const QStringList videos{"c 10:00:00 600", "c 10:10:00 600", "k 10:00:00 600", "k 10:10:00 600"};
    const VIDEO_DATA_INFO first = segment(videos.at(0));
    const VIDEO_DATA_INFO second = segment(videos.at(1));
    open(videos);
    QCOMPARE(backend()->file(), first.url.toString() + QStringLiteral("&u=11"));
    QCOMPARE(calls(QStringLiteral("url")),
             (QStringList{QStringLiteral("url %1 0 %2 cam-100000").arg(segment(videos.at(2)).url.toString()).arg(m_lesson->lessonId),
                          QStringLiteral("url %1 0 %2 room-100000").arg(classroomAddress(first)).arg(m_lesson->lessonId)}));
    // The player's statuses reach the reporter as they are.
    backend()->loadWith(600000);
    backend()->setState(PlayingState);
    QCOMPARE(calls(QStringLiteral("state 1")).size(), 1);

    // The button of the playing video does nothing.
    const int created = m_players->createdCount();
    reporter()->clearCalls();
    QTest::mouseClick(buttons("groupBox_videoList").at(0), Qt::LeftButton);
    QCOMPARE(m_players->createdCount(), created);
    QVERIFY(calls(QStringLiteral("left")).isEmpty());

    // A stop goes on to the next of the same list, and reports the one left.
    backend()->setState(StoppedState);
    QCOMPARE(m_players->createdCount(), created + 1);
    QCOMPARE(backend()->file(), classroomAddress(second));
    QCOMPARE(calls(QStringLiteral("left")), QStringList{QStringLiteral("left %1 false").arg(classroomAddress(first))});
    QCOMPARE(checked("groupBox_videoList"), 1);
    // After the last one nothing follows, not even the camera list.
    backend()->loadWith(600000);
    backend()->setState(PlayingState);
    backend()->setState(StoppedState);
    QCOMPARE(m_players->createdCount(), created + 1);

    // A camera video plays without the user's id; going on stays in the camera list.
    QTest::mouseClick(buttons("groupBox_camVideoList").at(0), Qt::LeftButton);
    QCOMPARE(backend()->file(), segment(videos.at(2)).url.toString());
    QCOMPARE(checked("groupBox_videoList"), -1);
    backend()->loadWith(600000);
    backend()->setState(PlayingState);
    backend()->setState(StoppedState);
    QCOMPARE(backend()->file(), segment(videos.at(3)).url.toString());
    QCOMPARE(checked("groupBox_camVideoList"), 1);
}

void TestPlaybackWindow::serverTextIsPlain()
{
    m_lesson = fixture.lesson(Course, ++m_lessonId).name(QStringLiteral("<b>Optics</b>")).teacher(Teacher).add();
    ContactsEngine::instance()->setMemberNickname(ClusterID(Course, 0), Teacher, QStringLiteral("<i>Lin</i>"));
    VideoListDialog *window = open({"c 10:00:00 600"});
    auto *title = window->findChild<QLabel *>(QStringLiteral("label_title"));
    auto *teacher = window->findChild<QLabel *>(QStringLiteral("label_teacherName"));
    auto *info = window->findChild<QLabel *>(QStringLiteral("label_courseInfo"));
    QTRY_COMPARE(title->text(), QStringLiteral("<b>Optics</b>"));
    QTRY_COMPARE(teacher->text(), QStringLiteral("<i>Lin</i>"));
    QTRY_COMPARE(info->text(), QStringLiteral("Light, lenses and the eye: six lessons of optics."));
    QCOMPARE(window->windowTitle(), QStringLiteral("<b>Optics</b>"));
    for (QLabel *label : {title, teacher, info})
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

// Watch progress --------------------------------------------------------------------------------

void TestPlaybackWindow::progressRecord_data()
{
    QTest::addColumn<QStringList>("videos");
    QTest::addColumn<QString>("cache"); // "channel|time|progress", empty for none
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("record");

    const QStringList two{"c 10:00:00 600", "c 10:10:00 1200"};
    QTest::newRow("90 s into the second segment")
        << two << QString() << QStringList{"click c 1", "load 1200000", "pos 90000"}
        << "record 38 10:11:30 1800 -";
    QTest::newRow("camera list") << QStringList{"k 10:00:00 600", "k 10:10:00 1200"} << QString()
                                 << QStringList{"click k 1", "load 1200000", "pos 90000"}
                                 << "record 38 10:11:30 1800 camera.3";
    QTest::newRow("durations summing to 0")
        << QStringList{"c 10:00:00 0"} << QString() << QStringList{"load 10000"} << "record 100 10:00:00 1 -";
    QTest::newRow("the cache holds more") << two << "|10:00:00|60" << QStringList{"load 600000", "pos 90000"}
                                          << "record 60 10:01:30 1800 -";
    QTest::newRow("the last segment ended: its first start")
        << two << QString() << QStringList{"click c 1", "load 1200000", "end"} << "record 100 10:00:00 1800 -";
    QTest::newRow("an earlier one ended: the next start")
        << two << QString() << QStringList{"load 600000", "end"} << "record 33 10:10:00 1800 -";
    QTest::newRow("while the resumed source loads: its start")
        << QStringList{"c 10:00:00 600", "c 10:10:00 600", "c 10:20:00 900"} << "|10:22:05|0" << QStringList()
        << "record 63 10:22:05 2100 -";
}

void TestPlaybackWindow::progressRecord()
{
    QFETCH(QStringList, videos);
    QFETCH(QString, cache);
    QFETCH(QStringList, steps);
    QFETCH(QString, record);
    if (!cache.isEmpty())
        storeProgress(cache.section('|', 0, 0), cache.section('|', 1, 1), cache.section('|', 2, 2).toInt());
    open(videos);
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words.at(0) == QLatin1String("click"))
            QTest::mouseClick(buttons(words.at(1) == QLatin1String("c") ? "groupBox_videoList" : "groupBox_camVideoList")
                                  .at(words.at(2).toInt()),
                              Qt::LeftButton);
        else if (words.at(0) == QLatin1String("load"))
            backend()->loadWith(words.at(1).toLongLong());
        else if (words.at(0) == QLatin1String("pos"))
            backend()->setPosition(words.at(1).toLongLong());
        else if (words.at(0) == QLatin1String("end"))
            backend()->setMediaStatus(EndOfMedia);
    }

    QCOMPARE(recordNow(), record);

    RecordProgressInfo stored;
    QVERIFY(RecordProgressInfoManager::instance()->getPlaybackInfo(School, m_lesson->lessonId, stored, false));
    const QStringList words = record.split(QLatin1Char(' '));
    QCOMPARE(stored.topProcess, words.at(1).toInt());
    QCOMPARE(stored.playNewTime, at(words.at(2)));
    QCOMPARE(stored.channel, words.at(4) == QLatin1String("-") ? QString() : words.at(4));
    // The module itself posts no progress.
    QVERIFY(m_service.requestsFor(WebRoutes::webApiPath(), QStringLiteral("recordPlaybackData")).isEmpty());
}

void TestPlaybackWindow::pausedPlayerStillRecords()
{
    open({"c 10:00:00 600"});
    backend()->loadWith(600000);
    backend()->setPosition(30000);
    backend()->setState(PausedState);
    reporter()->clearCalls();
    // Every 3 s, playing or not, with the seconds since the last record.
    QTRY_VERIFY_WITH_TIMEOUT(calls(QStringLiteral("record")).size() >= 2, 8000);
    const QList<ReportPlaybackWatchStatusModel::Call> all = reporter()->calls();
    QList<qint64> playTimes;
    for (const ReportPlaybackWatchStatusModel::Call &call : all) {
        if (call.kind == ReportPlaybackWatchStatusModel::SetRecordInfoCall)
            playTimes << call.record.playTime;
    }
    for (qint64 seconds : playTimes)
        QVERIFY2(seconds >= 2 && seconds <= 4, qPrintable(QString::number(seconds)));
    QCOMPARE(calls(QStringLiteral("record")).last(), QStringLiteral("record 5 10:00:30 600 -"));
}

// Protected streams -----------------------------------------------------------------------------

void TestPlaybackWindow::tokenAtTheWire()
{
    NuvTest::LogCapture log;
    const QStringList videos{"c 10:00:00 600", "c 10:10:00 600 rec/7/index.m3u8"};
    open(videos);
    const int created = m_players->createdCount();
    reporter()->clearCalls();
    QTest::mouseClick(buttons("groupBox_videoList").at(1), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_players->createdCount(), created + 1, 10000);

    const QList<WebRequestRecord> sent = m_service.requestsFor(WebRoutes::m3u8TokenPath());
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().method, QStringLiteral("POST"));
    QVERIFY(sent.first().headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
    QCOMPARE(sent.first().fields.keys(), (QStringList{"fileUrl", "publicKey"}));
    QCOMPARE(sent.first().fields.value("fileUrl"), QStringLiteral("rec/7/index.m3u8"));
    const QByteArray publicKey = sent.first().fields.value("publicKey").toUtf8();
    QVERIFY(publicKey.startsWith("-----BEGIN PUBLIC KEY-----"));

    const QString full = m_service.baseUrl() + QStringLiteral("/rec/7/index.m3u8");
    QCOMPARE(backend()->file(), full);
    QVERIFY(backend()->cryptoMode());
    // The service's token is random; its auth names the playlist.
    const QByteArray firstToken = backend()->token();
    const QByteArray firstAuth = backend()->auth();
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(QString::fromLatin1(firstToken)).hasMatch());
    QVERIFY(firstAuth.startsWith("rec/7/index.m3u8."));
    QVERIFY(backend()->privateKey().startsWith("-----BEGIN PRIVATE KEY-----"));
    QCOMPARE(publicKeyOf(backend()->privateKey()), publicKey);
    QCOMPARE(calls(QStringLiteral("url")),
             QStringList{QStringLiteral("url %1 1 %2 room-101000").arg(full).arg(m_lesson->lessonId)});
    QCOMPARE(calls(QStringLiteral("left")),
             QStringList{QStringLiteral("left %1 false").arg(classroomAddress(segment(videos.at(0))))});

    // The address now playing is the full one.
    reporter()->clearCalls();
    open(videos);
    QCOMPARE(calls().first(), QStringLiteral("left %1 true").arg(full));
    // A second request has a key pair of its own.
    QTRY_COMPARE_WITH_TIMEOUT(m_service.requestsFor(WebRoutes::m3u8TokenPath()).size(), 1, 100);
    QTest::mouseClick(buttons("groupBox_videoList").at(1), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_service.requestsFor(WebRoutes::m3u8TokenPath()).size(), 2, 10000);
    QVERIFY(m_service.requestsFor(WebRoutes::m3u8TokenPath()).last().fields.value("publicKey").toUtf8() != publicKey);
    QTRY_VERIFY_WITH_TIMEOUT(backend()->cryptoMode() && !backend()->token().isEmpty(), 10000);
    QVERIFY(backend()->token() != firstToken);

    // No key, token or query in the log.
    const QString text = log.text();
    QVERIFY(!text.isEmpty());
    const QByteArray keyLine = publicKey.split('\n').value(1);
    for (const QString &secret : {QStringLiteral("sig=secret"), QStringLiteral("u=11"), QString::fromLatin1(firstToken),
                                  QString::fromLatin1(firstAuth), QStringLiteral("PRIVATE KEY"), QStringLiteral("PUBLIC KEY"),
                                  QString::fromLatin1(keyLine)})
        QVERIFY2(!text.contains(secret), qPrintable(secret));
}

void TestPlaybackWindow::refusedTokenLeavesTheChoice()
{
    NuvTest::LogCapture log;
    m_service.setRoute(WebRoutes::m3u8TokenPath(), QString(),
                       WebReply::error(40300, QStringLiteral("no")).delayed(1500));
    const QStringList videos{"c 10:00:00 600", "c 10:10:00 600 rec/7/index.m3u8"};
    VideoListDialog *window = open(videos);
    QPointer<NuvTest::ScriptedPlayer> first = backend();
    first->loadWith(600000);
    first->setState(PlayingState);
    first->setPosition(61000);
    const int created = m_players->createdCount();
    QTest::mouseClick(buttons("groupBox_videoList").at(1), Qt::LeftButton);
    QCOMPARE(checked("groupBox_videoList"), 1);
    // While the token is asked for, the first video plays on: its own progress is recorded, not
    // its position on the chosen segment's clock.
    QCOMPARE(recordNow(), QStringLiteral("record 5 10:01:01 1200 -"));
    QVERIFY(!errorShown());
    reporter()->clearCalls();

    QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(QLatin1String("playlist token refused")), 10000);
    QCOMPARE(m_service.requestsFor(WebRoutes::m3u8TokenPath()).size(), 1);
    QCOMPARE(m_players->createdCount(), created);
    // The first video stops; the viewer reads why the chosen one does not play, and may choose
    // another.
    QTRY_VERIFY(first.isNull());
    QVERIFY(errorShown());
    QCOMPARE(errorHint(), QStringLiteral("The service refused this recording: no\n"
                                         "The other recordings of the list can still be chosen."));
    QCOMPARE(checked("groupBox_videoList"), 1);
    QVERIFY(buttons("groupBox_videoList").at(0)->isEnabled());
    QVERIFY(calls(QStringLiteral("url")).isEmpty());
    QVERIFY(calls(QStringLiteral("state 6")).isEmpty());
    window->resize(924, 500);
    NuvTest::saveScreenshot(window, QStringLiteral("playbackwindow-token-refused"));

    // Nothing plays: no progress is recorded, and the cache keeps where the viewer was.
    auto *timer = window->findChild<QTimer *>(QStringLiteral("playbackSyncTimer"));
    QSignalSpy ticks(timer, &QTimer::timeout);
    timer->start(5);
    QTRY_VERIFY(ticks.count() >= 3);
    timer->stop();
    QVERIFY(calls(QStringLiteral("record")).isEmpty());
    RecordProgressInfo stored;
    QVERIFY(RecordProgressInfoManager::instance()->getPlaybackInfo(School, m_lesson->lessonId, stored, false));
    QCOMPARE(stored.topProcess, 5);
    QCOMPARE(stored.playNewTime, at(QStringLiteral("10:01:01")));

    // Opening again resumes the first video where it was.
    open(videos);
    QCOMPARE(checked("groupBox_videoList"), 0);
    QCOMPARE(backend()->file(), classroomAddress(segment(videos.at(0))));
    backend()->loadWith(600000);
    QCOMPARE(backend()->seeks(), QVector<qint64>{61000});
}

void TestPlaybackWindow::resumedRefusedVideoSaysWhy()
{
    m_service.setRoute(WebRoutes::m3u8TokenPath(), QString(), WebReply::error(40300, QStringLiteral("locked")));
    const QStringList videos{"c 10:00:00 600", "c 10:10:00 600 rec/7/index.m3u8"};
    // The resume point is in the refused segment: the window opens on it and says why it does not
    // play, instead of an empty video area.
    storeProgress(QString(), QStringLiteral("10:10:30"), 50);
    open(videos);
    QCOMPARE(checked("groupBox_videoList"), 1);
    QTRY_VERIFY_WITH_TIMEOUT(errorShown(), 10000);
    QCOMPARE(m_players->createdCount(), 0);
    QCOMPARE(errorHint(), QStringLiteral("The service refused this recording: locked\n"
                                         "The other recordings of the list can still be chosen."));
    QVERIFY(calls(QStringLiteral("record")).isEmpty());
    // The other segment plays when chosen.
    QTest::mouseClick(buttons("groupBox_videoList").at(0), Qt::LeftButton);
    QCOMPARE(m_players->createdCount(), 1);
    QCOMPARE(backend()->file(), classroomAddress(segment(videos.at(0))));
    backend()->loadWith(600000);
    QVERIFY(!errorShown());
}

void TestPlaybackWindow::tokenAfterCloseIsDropped()
{
    m_service.setRoute(WebRoutes::m3u8TokenPath(), QString(),
                       WebReply::ok(QJsonObject{{"token", "late"}, {"auth", "late"}}).delayed(300));
    QPointer<VideoListDialog> window = open({"c 10:00:00 600 rec/7/index.m3u8"});
    const int created = m_players->createdCount();
    QTRY_COMPARE_WITH_TIMEOUT(m_service.requestsFor(WebRoutes::m3u8TokenPath()).size(), 1, 10000);
    window->close();
    QTRY_VERIFY(window.isNull());
    // A request of the same delay sent after it is answered after it.
    QObject probe;
    bool answered = false;
    const QUrl url(m_service.baseUrl() + WebRoutes::m3u8TokenPath());
    NuvNetworkUtil::instance()
        ->getPostByUrlEncodeTask(url, {{"publicKey", "k"}, {"fileUrl", "rec/7/index.m3u8"}})
        ->run(QPointer<QObject>(&probe), [&answered](NuvNetworkTask::ResultPtr) { answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QCOMPARE(m_players->createdCount(), created);
}

void TestPlaybackWindow::lateTokenIsDropped()
{
    NuvTest::LogCapture log;
    m_service.setRouteHandler(WebRoutes::m3u8TokenPath(), QString(), [](const WebRequestRecord &request) {
        const QString file = request.fields.value(QStringLiteral("fileUrl"));
        const WebReply reply = WebReply::ok(QJsonObject{{"token", "t-" + file}, {"auth", "a"}});
        return file == QLatin1String("rec/slow.m3u8") ? reply.delayed(2000) : reply;
    });
    open({"c 10:00:00 600 rec/slow.m3u8", "c 10:10:00 600 rec/fast.m3u8"});
    QTRY_COMPARE_WITH_TIMEOUT(m_service.requestsFor(WebRoutes::m3u8TokenPath()).size(), 1, 10000);
    QTest::mouseClick(buttons("groupBox_videoList").at(1), Qt::LeftButton);
    const QString fast = m_service.baseUrl() + QStringLiteral("/rec/fast.m3u8");
    QTRY_COMPARE_WITH_TIMEOUT(backend() ? backend()->file() : QString(), fast, 10000);
    // The slow reply comes last: dropped, or (without the choice serial) played over the fast one.
    QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(QLatin1String("earlier choice dropped"))
                                 || backend()->file() != fast,
                             10000);
    QCOMPARE(backend()->file(), fast);
    QCOMPARE(backend()->token(), QByteArray("t-rec/fast.m3u8"));
    QCOMPARE(checked("groupBox_videoList"), 1);
    QVERIFY(backend()->cryptoMode());
}

void TestPlaybackWindow::resumedProtectedVideo()
{
    storeProgress(QString(), QStringLiteral("10:22:05"), 0);
    open({"c 10:00:00 600", "c 10:10:00 600", "c 10:20:00 900 rec/third.m3u8"});
    QCOMPARE(checked("groupBox_videoList"), 2);
    QTRY_COMPARE_WITH_TIMEOUT(backend() ? backend()->file() : QString(),
                              m_service.baseUrl() + QStringLiteral("/rec/third.m3u8"), 10000);
    QVERIFY(backend()->cryptoMode());
    QCOMPARE(calls(QStringLiteral("state 6")),
             QStringList{QStringLiteral("state 6 900 %1/rec/third.m3u8").arg(m_service.baseUrl())});
    // The player was given the resumed position: the record keeps it while the stream loads.
    QCOMPARE(recordNow(), QStringLiteral("record 63 10:22:05 2100 -"));
}

void TestPlaybackWindow::keyPairOffTheGuiThread()
{
    QByteArray publicKey;
    QByteArray privateKey;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(NuvUtils::generalRSAPair(publicKey, privateKey));
    const qint64 onePair = clock.elapsed();
    open({"c 10:00:00 600", "c 10:10:00 600 rec/7/index.m3u8"});

    clock.restart();
    QTest::mouseClick(buttons("groupBox_videoList").at(1), Qt::LeftButton);
    const qint64 blocked = clock.elapsed();

    QVERIFY2(blocked * 2 < onePair, qPrintable(QStringLiteral("%1 ms of %2").arg(blocked).arg(onePair)));
    QTRY_COMPARE_WITH_TIMEOUT(m_players->last()->file(), m_service.baseUrl() + QStringLiteral("/rec/7/index.m3u8"),
                              10000);
    QVERIFY(backend()->cryptoMode());
}

// Watch rule ------------------------------------------------------------------------------------

void TestPlaybackWindow::watchRule_data()
{
    QTest::addColumn<QList<int>>("first");  // limit, played, canPlay, canShow; empty for null
    QTest::addColumn<QList<int>>("second"); // a second opening, when given
    QTest::addColumn<bool>("ruleShown");
    QTest::addColumn<bool>("locked");

    QTest::newRow("rule shown, no viewing left") << QList<int>{3, 3, 0, 1} << QList<int>() << true << true;
    QTest::newRow("rule shown, viewings left") << QList<int>{3, 1, 1, 1} << QList<int>() << true << false;
    QTest::newRow("no rule, canPlay 0: not locked") << QList<int>{3, 3, 0, 0} << QList<int>() << false << false;
    QTest::newRow("null record: as before") << QList<int>() << QList<int>() << false << false;
    QTest::newRow("null record keeps the last") << QList<int>{3, 3, 0, 1} << QList<int>{} << true << true;
}

void TestPlaybackWindow::watchRule()
{
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QFETCH(bool, ruleShown);
    QFETCH(bool, locked);
    auto record = [](const QList<int> &values) {
        if (values.isEmpty())
            return QSharedPointer<LessonRecordInfoPod>();
        auto pod = QSharedPointer<LessonRecordInfoPod>::create();
        pod->limitCount = values.at(0);
        pod->playCount = values.at(1);
        pod->canPlay = values.at(2);
        pod->canShow = values.at(3);
        return pod;
    };
    VideoListDialog *window = open({"c 10:00:00 600"}, record(first));
    if (QByteArray(QTest::currentDataTag()) == "null record keeps the last")
        open({"c 10:00:00 600"}, record(second));
    backend()->loadWith(600000);

    auto *rule = window->findChild<MaxTwoLineLabelWithIconWidget *>();
    QCOMPARE(rule && rule->isVisible(), ruleShown);
    auto *lists = window->findChild<QGroupBox *>(QStringLiteral("verticalGroupBox"));
    QCOMPARE(lists->layout()->contentsMargins(), ruleShown ? QMargins(10, 14, 0, 0) : QMargins(10, 24, 0, 0));
    if (ruleShown) {
        QTRY_COMPARE(rule->text(), QStringLiteral("Viewings allowed: 3, used: %1").arg(first.at(1)));
        // The words keep clear of the info icon after them.
        QLabel *words = rule->getTextLabel();
        QTRY_VERIFY(rule->getIconLabel()->x() - (words->x() + words->fontMetrics().horizontalAdvance(words->text()))
                    >= 6);
    }
    QCOMPARE(window->isPlayForbidden(), locked);
    QCOMPARE(formButton("btn_play")->isEnabled(), !locked);
    NuvTest::saveScreenshot(window, QStringLiteral("playbackwindow-rule-") + QTest::currentDataTag());
}

void TestPlaybackWindow::ruleBubble()
{
    auto record = QSharedPointer<LessonRecordInfoPod>::create();
    record->limitCount = 3;
    record->playCount = 1;
    record->canShow = 1;
    VideoListDialog *window = open({"c 10:00:00 600"}, record);
    auto *rule = window->findChild<MaxTwoLineLabelWithIconWidget *>();
    QWidget *bubble = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("videoPlaybackTipBubble"))
            bubble = top;
    }
    QVERIFY(bubble);
    QVERIFY(!bubble->isVisible());
    QTest::mouseClick(rule->getIconLabel(), Qt::LeftButton);
    QVERIFY(bubble->isVisible());
    const QPoint corner = rule->getIconLabel()->mapToGlobal(rule->getIconLabel()->rect().bottomLeft());
    QCOMPARE(bubble->pos(), corner + QPoint(30 - bubble->width(), 10));
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(bubble, &deactivate);
    QVERIFY(!bubble->isVisible());
    QPointer<QWidget> guard(bubble);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(guard.isNull());
}

// Window ----------------------------------------------------------------------------------------

void TestPlaybackWindow::maximiseAndFullScreen()
{
    VideoListDialog *window = open({"c 10:00:00 600"});
    auto *maximize = window->findChild<QToolButton *>(QStringLiteral("btn_maximize"));
    QTest::mouseClick(maximize, Qt::LeftButton);
    QTRY_VERIFY(window->isMaximized());
    QTRY_COMPARE(maximize->property("max").toBool(), true);
    QTest::mouseClick(maximize, Qt::LeftButton);
    QTRY_VERIFY(!window->isMaximized());
    QTRY_COMPARE(maximize->property("max").toBool(), false);

    auto *container = window->findChild<QWidget *>(QStringLiteral("widget_left_container"));
    auto *column = window->findChild<QWidget *>(QStringLiteral("scrollArea"));
    backend()->loadWith(600000);
    QTest::mouseClick(formButton("btn_max"), Qt::LeftButton);
    QTRY_VERIFY(window->isFullScreen());
    QTRY_COMPARE(container->geometry(), window->rect());
    QCOMPARE(formButton("btn_max")->property("max").toBool(), true);
    NuvTest::saveScreenshot(window, QStringLiteral("playbackwindow-fullscreen"));
    // Opening again keeps full screen.
    QCOMPARE(open({"c 10:00:00 600"}), window);
    QVERIFY(window->isFullScreen());
    QCOMPARE(container->geometry(), window->rect());
    backend()->loadWith(600000);
    QTest::mouseClick(formButton("btn_max"), Qt::LeftButton);
    QTRY_VERIFY(!window->isFullScreen());
    QTRY_COMPARE(container->geometry().right() + 1, column->geometry().left());
    QCOMPARE(container->geometry().top(), 48);
    QCOMPARE(formButton("btn_max")->property("max").toBool(), false);
}

void TestPlaybackWindow::watermarkAndCaptureExclusion()
{
    NuvTest::LogCapture log;
    VideoListDialog *window = open({"c 10:00:00 600", "c 10:10:00 600"}, {}, true);
    auto *watermark = window->findChild<AnimatedWaterMark *>();
    QVERIFY(watermark);
    QVERIFY(watermark->isVisible());
    QCOMPARE(watermark->parentWidget()->objectName(), QStringLiteral("widget_left"));
    // Raised again over the player after a change of video.
    QTest::mouseClick(buttons("groupBox_videoList").at(1), Qt::LeftButton);
    QWidget *top = nullptr;
    for (QObject *child : watermark->parentWidget()->children()) {
        if (auto *widget = qobject_cast<QWidget *>(child))
            top = widget;
    }
    QCOMPARE(top, watermark);

    open({"c 10:00:00 600"});
    QVERIFY(!window->findChild<AnimatedWaterMark *>());

    QCOMPARE(window->antiRecordWindow(true), (std::tuple<quint64, quint64>(0, ERROR_NOT_SUPPORTED)));
    QVERIFY(window->antiRecord());
    QVERIFY(log.text().contains(QStringLiteral("lastError: %1").arg(ERROR_NOT_SUPPORTED)));
    VideoListDialog::openPlaybackVideo(m_lesson, segments({"c 10:00:00 600"}), false, true, 2, "1", m_anchor.get(), {},
                                       {});
    QVERIFY(window->isVisible());
}

void TestPlaybackWindow::nothingToPlay()
{
    NuvTest::LogCapture log;
    VideoListDialog *window = open({});
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    QVERIFY(m_responder->shownWindows().isEmpty());
    QVERIFY(log.text().contains(QLatin1String("no videos")));
    QCOMPARE(eventsNamed(QStringLiteral("BrowseCourseSchedulePageView")).size(), 1);
    window->resize(924, 500);
    NuvTest::saveScreenshot(window, QStringLiteral("playbackwindow-nothing-to-play"));
}

void TestPlaybackWindow::realPlayerOverHttp()
{
    m_players.reset();
    WebRoutes::registerMediaRoute(m_service, QFileInfo(QStringLiteral(NUV_CLIP10)).absolutePath());
    VIDEO_DATA_INFO video = segment(QStringLiteral("c 10:00:00 10"));
    video.url = QUrl(m_service.baseUrl() + WebRoutes::mediaPathPrefix() + QFileInfo(QStringLiteral(NUV_CLIP10)).fileName());
    // Resumed 4 s in: the player seeks over HTTP.
    storeProgress(QString(), QStringLiteral("10:00:04"), 0);
    VideoListDialog::openPlaybackVideo(m_lesson, {video}, true, false, 2, "1", m_anchor.get(), {}, {});
    VideoListDialog *window = VideoListDialog::instance();
    window->resize(924, 500);
    auto *duration = window->findChild<QLabel *>(QStringLiteral("label_duration"));
    QTRY_COMPARE_WITH_TIMEOUT(duration->text(), QStringLiteral("00:10"), 15000);
    auto *slider = window->findChild<QSlider *>(QStringLiteral("horizontalSlider"));
    QTRY_VERIFY_WITH_TIMEOUT(slider->value() >= 4500, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!calls(QStringLiteral("state 5")).isEmpty(), 5000);
    const QList<WebRequestRecord> media = m_service.requestsFor(WebRoutes::mediaPathPrefix()
                                                                + QFileInfo(QStringLiteral(NUV_CLIP10)).fileName());
    QVERIFY(!media.isEmpty());
    QCOMPARE(media.first().query.queryItemValue(QStringLiteral("u")), QString::number(Me));
    // The resume was a seek over HTTP: a byte range that does not start at the file's start.
    const QRegularExpression laterRange(QStringLiteral("^bytes=[1-9]\\d*-"));
    QVERIFY(std::any_of(media.begin(), media.end(), [&laterRange](const WebRequestRecord &request) {
        return laterRange.match(request.headers.value(QStringLiteral("range"))).hasMatch();
    }));
    NuvTest::saveScreenshot(window, QStringLiteral("playbackwindow-playing"));
    // Until the seek to the resumed position had landed, every report carried that position.
    for (const ReportPlaybackWatchStatusModel::Call &call : reporter()->calls()) {
        if (call.kind == ReportPlaybackWatchStatusModel::PlayerStateChangedCall && call.state >= 0
            && call.state <= 5 && call.state != 4)
            QVERIFY2(call.pod->value(1).toLongLong() >= 4000,
                     qPrintable(QStringLiteral("%1 at %2").arg(call.state).arg(call.pod->value(1).toLongLong())));
    }
    QCOMPARE(recordNow().section(QLatin1Char(' '), 3, 3), QStringLiteral("10"));
}

void TestPlaybackWindow::realPlayerGoesOnAndSwitchesDuringASeek()
{
    m_players.reset();
    const QFileInfo six(QStringLiteral(NUV_CLIP6));
    const QFileInfo ten(QStringLiteral(NUV_CLIP10));
    QCOMPARE(six.absolutePath(), ten.absolutePath());
    WebRoutes::registerMediaRoute(m_service, six.absolutePath());
    VIDEO_DATA_INFO first = segment(QStringLiteral("c 10:00:00 6"));
    first.url = QUrl(m_service.baseUrl() + WebRoutes::mediaPathPrefix() + six.fileName());
    VIDEO_DATA_INFO second = segment(QStringLiteral("c 10:00:06 10"));
    second.url = QUrl(m_service.baseUrl() + WebRoutes::mediaPathPrefix() + ten.fileName());
    VideoListDialog::openPlaybackVideo(m_lesson, {first, second}, false, false, 2, "1", m_anchor.get(), {}, {});
    VideoListDialog *window = VideoListDialog::instance();
    window->resize(924, 500);
    auto *duration = window->findChild<QLabel *>(QStringLiteral("label_duration"));
    auto *slider = window->findChild<QSlider *>(QStringLiteral("horizontalSlider"));
    const auto playingPast = [slider, duration](const QString &length, int ms) {
        return duration->text() == length && slider->value() >= ms
               && formButtonShowsPause(slider->window());
    };

    // The first segment plays to its end, and the window goes on into the next one.
    QTRY_VERIFY_WITH_TIMEOUT(playingPast(QStringLiteral("00:06"), 500), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(checked("groupBox_videoList") == 1 && playingPast(QStringLiteral("00:10"), 500), 20000);
    QCOMPARE(calls(QStringLiteral("left")),
             QStringList{QStringLiteral("left %1?u=%2 false").arg(first.url.toString()).arg(Me)});
    QVERIFY(!errorShown());

    // A seek is under way (the bar held down) when the viewer chooses the other segment.
    const QPoint at(slider->width() * 4 / 5, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseClick(buttons("groupBox_videoList").at(0), Qt::LeftButton);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(checked("groupBox_videoList"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(playingPast(QStringLiteral("00:06"), 500), 15000);
    // And once more from its end into the next.
    QTRY_VERIFY_WITH_TIMEOUT(checked("groupBox_videoList") == 1 && playingPast(QStringLiteral("00:10"), 500), 20000);
    QVERIFY(!errorShown());
    NuvTest::saveScreenshot(window, QStringLiteral("playbackwindow-next-segment"));
}

void TestPlaybackWindow::realStalledSourcesFailInBoundedTime()
{
    m_players.reset();
    // One address never answers; the other announces 10^15 bytes and trickles the clip, so slowly
    // that its first frame would take minutes (no read ever times out). Both are waited for at
    // once: each ends on an error by the load bound, neither loads for ever.
    const QString never = QStringLiteral("/stalled/never.mov");
    m_service.setRoute(never, QString(), WebReply::raw(QByteArray()).withFault(WebReply::NeverAnswer));
    QFile clip(QStringLiteral(NUV_CLIP10));
    QVERIFY(clip.open(QIODevice::ReadOnly));
    const QByteArray bytes = clip.readAll();
    constexpr int HeadBytes = 1100; // the file's header and the start of its first frame
    QTcpServer trickler;
    QVERIFY(trickler.listen(QHostAddress::LocalHost));
    QTimer trickle;
    trickle.setInterval(500);
    QList<QPointer<QTcpSocket>> held;
    int sent = 0;
    connect(&trickler, &QTcpServer::newConnection, &trickler, [&] {
        while (QTcpSocket *socket = trickler.nextPendingConnection()) {
            held << socket;
            connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                if (!socket->readAll().contains("\r\n\r\n") || held.first() != socket || sent > 0)
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: video/quicktime\r\n"
                              "Content-Length: 1000000000000000\r\n\r\n"
                              + bytes.left(HeadBytes));
                sent = HeadBytes;
                trickle.start();
            });
        }
    });
    connect(&trickle, &QTimer::timeout, &trickler, [&] {
        if (!held.isEmpty() && held.first()) {
            held.first()->write(bytes.mid(sent, 10));
            sent += 10;
        }
    });
    const QStringList sources{m_service.baseUrl() + never,
                              QStringLiteral("http://127.0.0.1:%1/huge.mov").arg(trickler.serverPort())};
    // GStreamer may give up on the silent one itself, about when the bound passes.
    NuvTest::tolerateMessages(QtWarningMsg, QRegularExpression(QStringLiteral("^GStreamer; Unable to ")));
    NuvTest::tolerateMessages(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: \".+\"$")));
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<NuvAVPlayer>> players;
    std::vector<std::unique_ptr<QSignalSpy>> errors;
    std::vector<std::unique_ptr<QSignalSpy>> loads;
    for (const QString &source : sources) {
        players.push_back(std::make_unique<NuvAVPlayer>(nullptr, QHash<QString, QVariant>()));
        errors.push_back(std::make_unique<QSignalSpy>(players.back().get(), &NuvAVPlayer::error));
        loads.push_back(std::make_unique<QSignalSpy>(players.back().get(), &NuvAVPlayer::loaded));
        players.back()->setFile(source);
        QVERIFY(players.back()->load());
        players.back()->play();
    }
    QTRY_VERIFY_WITH_TIMEOUT(errors.at(0)->count() == 1 && errors.at(1)->count() == 1,
                             NuvAVPlayer::LoadLimitMs + 15000);
    QVERIFY2(clock.elapsed() < NuvAVPlayer::LoadLimitMs + 10000, qPrintable(QString::number(clock.elapsed())));
    for (size_t i = 0; i < players.size(); ++i)
        QCOMPARE(loads.at(i)->count(), 0);
    // The trickle never ends by itself: the bound ended it.
    QVERIFY(sent > HeadBytes);
    const auto failure = errors.at(1)->first().first().value<NUVAVPlayerError>();
    QCOMPARE(failure.error(), int(PlayNetworkError));
    QCOMPARE(failure.ffmpegErrorString(), QStringLiteral("the source did not answer in time"));
    trickle.stop();
    players.clear();
    m_service.clearRoutes();
    NuvTest::clearToleratedMessages();
}

NUV_TEST_MAIN(TestPlaybackWindow)
#include "tst_playbackwindow.moc"

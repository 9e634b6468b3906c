/*
 * Drives the local recording model through a temporary folder tree and a settings file, and checks
 * its answers, its saved marks, its polling and its modal reminder. A test usually lays out
 * folders below area(), calls reload() so that the model takes them in, and then asks or acts. New
 * recordings are announced through StateStore, and changes come back through the model's signal,
 * caught by a QSignalSpy. Dialogs are answered by a callback given to NuvModalTestResponder, while
 * the test waits for the future to finish. The model and the settings are shared by the whole
 * process, so init() clears folder and key between tests, but what the model has loaded stays
 * until the next reload().
 */
#include "Model/LocalRecordClassVideoModel/localrecordclassvideomodel.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvUtils/statestore.h"
#include "NuvWidgets/msgboxwithcheckboxview.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The sign-in and area() must use the same id, or the folders made here would lie outside the ones
// the model scans.
enum : quint64 { Me = 7001 };
const char kKey[] = "LocalRecordVideoPersist";
// Rounded to a double it becomes 9007199254740992, another folder name and so another class; rows
// using it fail wherever an id loses its last digit.
constexpr quint64 kBigId = 9007199254740993ULL; // 2^53 + 1: a double cannot hold it

// How a test leaves the reminder. NoBox expects no dialog at all; FrameRejected clicks nothing and
// just returns Rejected from the callback. The data tables carry these as int.
enum Reply { NoBox, RightButton, FrameClose, FrameRejected };

LocalRecordClassVideoModel &model()
{
    return LocalRecordClassVideoModel::instance();
}

// Class id 0 gives the folder that holds the class folders; the link test relies on id 101 giving
// the folder made here as "101".
QString area()
{
    return NuvUtils::getFixLocalRecordPath(Me, 0);
}

// A folder below the recording area, with a recording in it when asked.
void addFolder(const QString &relative, bool withFile)
{
    const QString path = QDir(area()).filePath(relative);
    // A failing QVERIFY returns from this helper only: the failure is recorded, but the calling
    // test runs on.
    QVERIFY(QDir().mkpath(path));
    if (withFile) {
        // The file is closed by its destructor at the end of this block, so the bytes are written
        // before the caller reloads.
        QFile file(QDir(path).filePath(QStringLiteral("part-1.mp4")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("recording");
    }
}

// What the settings file holds, read by a QSettings of our own.
QJsonObject storedMarks(bool *present = nullptr)
{
    // Opened anew on each call, so that a polling QTRY_COMPARE sees a save made after its first
    // try.
    QSettings settings(NuvSettings::instance(QString())->fileName(), QSettings::IniFormat);
    // A missing key and text that is no JSON object both come back as an empty object; only this
    // flag tells them apart.
    if (present)
        *present = settings.contains(QLatin1String(kKey));
    return QJsonDocument::fromJson(settings.value(QLatin1String(kKey)).toString().toUtf8()).object();
}

// The raw text, for values such as "marker" that storedMarks() would turn into an empty object.
QString storedText()
{
    QSettings settings(NuvSettings::instance(QString())->fileName(), QSettings::IniFormat);
    return settings.value(QLatin1String(kKey)).toString();
}

// An entry that is not a string becomes the word "number", so a comparison with expected ids fails
// if ids were saved as JSON numbers. A missing list gives an empty one.
QStringList texts(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list.append(item.isString() ? item.toString() : QStringLiteral("number"));
    return list;
}

// Must follow a change to folders or stored marks, since the model answers from what it last
// loaded. Waiting with qWait keeps this thread's event loop running, which a blocking wait would
// not. A load that is cancelled or takes longer than 5 s gives false.
bool reload()
{
    QFuture<void> ready = model().reload();
    QElapsedTimer clock;
    clock.start();
    while (!ready.isFinished() && clock.elapsed() < 5000)
        QTest::qWait(5);
    return ready.isFinished() && !ready.isCanceled();
}

// Lets posted saves and queued hand-overs run.
void settle()
{
    // A fixed wait, because tests that expect no save or signal have no event to wait for.
    QTest::qWait(50);
}

} // namespace

// Receives what QDesktopServices would have opened.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Qt calls the handler by its name, so this has to be a slot. Repeated openings are kept,
    // which lets a test notice a second one.
    void open(const QUrl &url) { urls.append(url); }
};

// Qt Test runs initTestCase() once, init() before each data row as well as before each plain test,
// and a _data function before the test of the same name to fill its table.
class TestLocalRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void scanFindsClassFolders_data();
    void scanFindsClassFolders();
    void firstStartStoresNothing();
    void storedMarksAreReadAndPruned_data();
    void storedMarksAreReadAndPruned();
    void marksAreSavedOnlyWhenTheyChange_data();
    void marksAreSavedOnlyWhenTheyChange();
    void newRecordingIsWatchedUntilFilesAppear_data();
    void newRecordingIsWatchedUntilFilesAppear();
    void watchingStopsAfterTheBound();
    void announcementsThatStartNothing();
    void reminderAnswersWhetherToPlay_data();
    void reminderAnswersWhetherToPlay();
    void reminderButtonReadsAsEnglish_data();
    void reminderButtonReadsAsEnglish();
    void reminderLinkOpensTheClassFolder();
    void reminderShowsOverTheGivenWidget();
    void screenshots();

private:
    // Both folders are deleted with this object, after cleanupTestCase() has run.
    QTemporaryDir m_config;
    QTemporaryDir m_recordings;
};

void TestLocalRecord::initTestCase()
{
    QVERIFY(m_config.isValid());
    QVERIFY(m_recordings.isValid());
    qputenv("NUVCOURSE_CONFIG_DIR", m_config.path().toUtf8());
    // The recorder's folder is set apart from the settings, as the host does.
    NuvUtils::setLocalRecordRoot(m_recordings.path());
    // init() deletes area() with its contents, so its place is checked first. If this fails, Qt
    // Test runs no test function and that deletion is not reached.
    QVERIFY(area().startsWith(m_recordings.path()));
    NuvTest::EngineFixture::signIn(Me);
    QVERIFY(reload());
}

void TestLocalRecord::init()
{
    // Only the disk and the stored key are reset here. Marks and folders the model already holds
    // from the previous test go when the test itself calls reload().
    QDir(area()).removeRecursively();
    QVERIFY(QDir().mkpath(area()));
    // Tests that require the key to be absent depend on the invalid QVariant clearing it.
    NuvSettings::instance(QString())->setSetting(QLatin1String(kKey), QVariant());
    // First check after 30 ms, then one per 60 ms, five at most: about 30, 90, 150, 210 and 270 ms
    // after an announcement.
    model().setNewRecordingCheckTiming(30, 60, 5);
}

void TestLocalRecord::cleanupTestCase()
{
    // The model is a singleton that outlives this test object, so the short timing is put back to
    // its own constants.
    model().setNewRecordingCheckTiming(LocalRecordClassVideoModel::FirstNewRecordingCheckMs,
                                       LocalRecordClassVideoModel::NewRecordingCheckIntervalMs,
                                       LocalRecordClassVideoModel::MaxNewRecordingChecks);
}

void TestLocalRecord::scanFindsClassFolders_data()
{
    QTest::addColumn<quint64>("classId");
    QTest::addColumn<bool>("marked");

    QTest::newRow("a recording") << quint64(101) << true;
    QTest::newRow("an empty folder") << quint64(102) << false;
    QTest::newRow("a recording deeper down") << quint64(103) << true;
    // One folder chain, 103/parts/104, serves this row and the one before: the same file marks
    // both the outer class and the nested one.
    QTest::newRow("a folder nested in a class folder") << quint64(104) << true;
    QTest::newRow("below a folder that is no class") << quint64(105) << true;
    QTest::newRow("no folder") << quint64(106) << false;
    // Turning "abc" or "lesson notes" into a number gives 0 in Qt, so a scan that did not check
    // the conversion would mark class 0.
    QTest::newRow("a folder that is no class is not class 0") << quint64(0) << false;
    QTest::newRow("an id above 2^53") << quint64(kBigId) << true;
}

void TestLocalRecord::scanFindsClassFolders()
{
    QFETCH(quint64, classId);
    QFETCH(bool, marked);

    addFolder(QStringLiteral("101"), true);
    addFolder(QStringLiteral("102"), false);
    addFolder(QStringLiteral("103/parts/104"), true);
    addFolder(QStringLiteral("lesson notes/105"), true);
    addFolder(QStringLiteral("abc"), true);
    addFolder(QString::number(kBigId), true);
    QVERIFY(reload());

    // Both answers agree here because init() left no stored marks; storedMarksAreReadAndPruned()
    // shows where they part.
    QCOMPARE(model().shouldShowRedDot(classId), marked);
    QCOMPARE(model().shouldShowTipMsgBox(classId), marked);
}

void TestLocalRecord::firstStartStoresNothing()
{
    addFolder(QStringLiteral("101"), true);
    QVERIFY(reload());
    settle();
    // Starts as true, so the check below passes only if storedMarks() really found no key. The
    // wait before it gives a posted save time to land.
    bool present = true;
    storedMarks(&present);
    QVERIFY(!present);
    QVERIFY(model().shouldShowRedDot(101));
}

void TestLocalRecord::storedMarksAreReadAndPruned_data()
{
    QTest::addColumn<QString>("stored");

    // Both rows hold the same marks in two notations and must end in the same state. 101 has a
    // recording, 102 is an empty folder, 555 and 556 have no folder.
    QTest::newRow("decimal strings")
        << QStringLiteral("{\"noTip\":[\"101\",\"9007199254740993\",\"555\"],"
                          "\"clicked\":[\"102\",\"9007199254740993\",\"556\"]}");
    QTest::newRow("numbers of older builds")
        << QStringLiteral("{\"noTip\":[101,9007199254740993,555],\"clicked\":[102,9007199254740993,556]}");
}

void TestLocalRecord::storedMarksAreReadAndPruned()
{
    QFETCH(QString, stored);

    addFolder(QStringLiteral("101"), true);
    addFolder(QStringLiteral("102"), false);
    addFolder(QString::number(kBigId), true);
    // Written before reload(), which is what makes the model read the marks along with the
    // folders.
    NuvSettings::instance(QString())->setSetting(QLatin1String(kKey), stored);
    QVERIFY(reload());

    // 101: no reminder, but still its red dot; the big id: neither, since it was clicked.
    QVERIFY(!model().shouldShowTipMsgBox(101));
    QVERIFY(model().shouldShowRedDot(101));
    QVERIFY(!model().shouldShowRedDot(kBigId));
    QVERIFY(!model().shouldShowTipMsgBox(kBigId));

    // The marks of vanished folders (555, 556) are dropped and stored again; the empty folder
    // keeps its mark; every id is an exact decimal string.
    settle();
    const QJsonObject marks = storedMarks();
    // The comparison is ordered: the expected ids are in ascending order, which is also the order
    // they were stored in. In the row with numbers it also proves that ids are converted to
    // strings on saving.
    QCOMPARE(texts(marks.value(QStringLiteral("noTip"))),
             (QStringList{QStringLiteral("101"), QStringLiteral("9007199254740993")}));
    QCOMPARE(texts(marks.value(QStringLiteral("clicked"))),
             (QStringList{QStringLiteral("102"), QStringLiteral("9007199254740993")}));
}

void TestLocalRecord::marksAreSavedOnlyWhenTheyChange_data()
{
    QTest::addColumn<bool>("replayClick");
    QTest::newRow("replay clicked") << true;
    QTest::newRow("no reminder for the class") << false;
}

// Both actions save one id, but with different effects: a click removes the red dot and signals,
// while switching off the reminder leaves the dot and signals nothing.
void TestLocalRecord::marksAreSavedOnlyWhenTheyChange()
{
    QFETCH(bool, replayClick);
    const QString list = replayClick ? QStringLiteral("clicked") : QStringLiteral("noTip");
    auto act = [replayClick](quint64 id) {
        if (replayClick)
            model().classReplayClicked(id);
        else
            model().noTipForClass(id);
    };

    addFolder(QStringLiteral("101"), true);
    addFolder(QStringLiteral("102"), false);
    QVERIFY(reload());
    // Created after reload(), so that signals from loading are not counted.
    QSignalSpy changed(&model(), &LocalRecordClassVideoModel::signalRarudOrfoChanged);

    if (replayClick) {
        // A class without recordings: nothing happens.
        act(102);
        settle();
        QCOMPARE(changed.count(), 0);
        bool present = true;
        storedMarks(&present);
        QVERIFY(!present);
    }

    act(101);
    QCOMPARE(changed.count(), replayClick ? 1 : 0);
    if (replayClick) {
        QCOMPARE(changed.at(0).at(0).value<quint64>(), quint64(101));
        QVERIFY(!model().shouldShowRedDot(101));
    } else {
        QVERIFY(!model().shouldShowTipMsgBox(101));
        QVERIFY(model().shouldShowRedDot(101));
    }
    // Polled, because the save is posted and may not have run when act() returns.
    QTRY_COMPARE(texts(storedMarks().value(list)), QStringList{QStringLiteral("101")});

    // The second time neither saves nor signals: a marker written meanwhile stays.
    NuvSettings::instance(QString())->setSetting(QLatin1String(kKey), QStringLiteral("marker"));
    act(101);
    settle();
    QCOMPARE(changed.count(), replayClick ? 1 : 0);
    // Saving the same ids again would leave equal marks and go unnoticed; it would, however,
    // overwrite this text.
    QCOMPARE(storedText(), QStringLiteral("marker"));
}

void TestLocalRecord::newRecordingIsWatchedUntilFilesAppear_data()
{
    QTest::addColumn<int>("filesAfterMs");
    QTest::newRow("before the first check") << 0;
    // With the timing from init(), the checks at about 30 and 90 ms find nothing, and later ones
    // remain to find the files.
    QTest::newRow("after some checks") << 150;
}

void TestLocalRecord::newRecordingIsWatchedUntilFilesAppear()
{
    QFETCH(int, filesAfterMs);
    const quint64 classId = 301;
    QVERIFY(reload());
    QSignalSpy changed(&model(), &LocalRecordClassVideoModel::signalRarudOrfoChanged);

    emit StateStore::instance()->signalLocalRecordVideoGenerated(classId);
    QVERIFY(LocalRecordClassVideoModel::watchedClassIds().contains(classId));
    // A second announcement while watched starts no second series.
    emit StateStore::instance()->signalLocalRecordVideoGenerated(classId);
    if (filesAfterMs > 0)
        QTest::qWait(filesAfterMs);
    // Checks that find no files must stay silent.
    QCOMPARE(changed.count(), 0);
    addFolder(QString::number(classId), true);

    // The signal cannot slip by before this wait: making the folder does not run the event loop,
    // and the checks are driven by timers.
    QVERIFY(changed.wait(2000));
    QCOMPARE(changed.at(0).at(0).value<quint64>(), classId);
    // No reload() came in between, so the check itself has to add the class to what the model
    // knows.
    QVERIFY(model().shouldShowRedDot(classId));
    QVERIFY(!LocalRecordClassVideoModel::watchedClassIds().contains(classId));
    // More than three intervals of 60 ms, long enough for a surviving or doubled series to signal
    // again.
    QTest::qWait(200);
    QCOMPARE(changed.count(), 1);
}

void TestLocalRecord::watchingStopsAfterTheBound()
{
    const quint64 classId = 302;
    QVERIFY(reload());
    QSignalSpy changed(&model(), &LocalRecordClassVideoModel::signalRarudOrfoChanged);
    // Fewer and faster checks than init() sets: 20 + 2 * 40 = 100 ms for the whole series.
    model().setNewRecordingCheckTiming(20, 40, 3);

    QElapsedTimer clock;
    clock.start();
    emit StateStore::instance()->signalLocalRecordVideoGenerated(classId);
    QVERIFY(LocalRecordClassVideoModel::watchedClassIds().contains(classId));
    // Three checks: at 20, 60 and 100 ms; then the class is given up.
    QTRY_VERIFY_WITH_TIMEOUT(!LocalRecordClassVideoModel::watchedClassIds().contains(classId), 2000);
    // (Coarse timers may fire up to 5 % early.)
    QVERIFY2(clock.elapsed() >= 90, qPrintable(QString::number(clock.elapsed())));
    // Files that appear later are not found by the stopped series.
    addFolder(QString::number(classId), true);
    // Five intervals of 40 ms, so a series that had not stopped would have found the files by now.
    QTest::qWait(200);
    QCOMPARE(changed.count(), 0);
    // The files are on disk, yet the answer is no: the query does not look there itself.
    QVERIFY(!model().shouldShowRedDot(classId));

    // A new announcement starts a new bounded series.
    emit StateStore::instance()->signalLocalRecordVideoGenerated(classId);
    QVERIFY(changed.wait(2000));
    QVERIFY(model().shouldShowRedDot(classId));
}

void TestLocalRecord::announcementsThatStartNothing()
{
    addFolder(QStringLiteral("101"), true);
    QVERIFY(reload());
    QSignalSpy changed(&model(), &LocalRecordClassVideoModel::signalRarudOrfoChanged);
    // Known to have files already: nothing is watched or announced.
    emit StateStore::instance()->signalLocalRecordVideoGenerated(101);
    QVERIFY(!LocalRecordClassVideoModel::watchedClassIds().contains(101));
    // Covers the checks that would have come at 30, 90 and 150 ms had a series started.
    QTest::qWait(200);
    QCOMPARE(changed.count(), 0);
}

void TestLocalRecord::reminderAnswersWhetherToPlay_data()
{
    QTest::addColumn<quint64>("classId");
    QTest::addColumn<bool>("hasRemoteVideo");
    QTest::addColumn<int>("reply");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("play");
    QTest::addColumn<bool>("noTipStored");
    QTest::addColumn<QString>("rightText");

    // No catalogue is installed in this test, so buttons show the bare text ids;
    // reminderButtonReadsAsEnglish() checks the words.
    const QString view = QStringLiteral("ID_LocalRecord_ViewRecordClassReplay");
    const QString know = QStringLiteral("ID_Iknow_know");
    // Nothing to remind of, so playing goes ahead without a dialog.
    QTest::newRow("no local recording") << quint64(102) << true << int(NoBox) << false << true << false << QString();
    QTest::newRow("replay chosen") << quint64(101) << true << int(RightButton) << false << true << false << view;
    QTest::newRow("replay chosen, no more reminders")
        << quint64(101) << true << int(RightButton) << true << true << true << view;
    // The same button that starts the replay elsewhere only acknowledges here, so the answer is
    // not to play.
    QTest::newRow("no replay on the service") << quint64(101) << false << int(RightButton) << false << false
                                              << false << know;
    QTest::newRow("closed") << quint64(101) << true << int(FrameClose) << false << false << false << view;
    // The tick counts even when the reminder is closed: the mark is stored although the answer is
    // not to play.
    QTest::newRow("closed, no more reminders") << quint64(101) << true << int(FrameClose) << true << false << true
                                               << view;
    // The dialog ends without a click on any button; the future must still finish, with false,
    // instead of staying open.
    QTest::newRow("frame gone without the model") << quint64(101) << true << int(FrameRejected) << false << false
                                                  << false << view;
}

void TestLocalRecord::reminderAnswersWhetherToPlay()
{
    QFETCH(quint64, classId);
    QFETCH(bool, hasRemoteVideo);
    QFETCH(int, reply);
    QFETCH(bool, tick);
    QFETCH(bool, play);
    QFETCH(bool, noTipStored);
    QFETCH(QString, rightText);

    addFolder(QStringLiteral("101"), true);
    addFolder(QStringLiteral("102"), false);
    QVERIFY(reload());

    NuvModalTestResponder responder;
    QString shownRightText;
    // Starts as true, so that the check for a hidden left button fails if the callback never
    // looked at one.
    bool leftShown = true;
    QSize dialogSize;
    responder.setAnswerFunc([&](QDialog *dialog) {
        auto *frame = qobject_cast<NuvCustomNormalDialog *>(dialog);
        auto *box = dialog->findChild<MsgBoxWithCheckBoxView *>();
        // Leaving early keeps shownRightText empty, so the text comparison below reports the
        // missing view instead of a null pointer being used.
        if (!frame || !box)
            return int(QDialog::Rejected);
        // Copied while the dialog exists, because its widgets are gone by the time the test
        // compares.
        shownRightText = box->rightButton()->text();
        leftShown = box->leftButton()->isVisible();
        dialogSize = dialog->size();
        // The box is ticked before the click that ends the reminder, since the tick has to be
        // there when the answer is taken.
        if (tick)
            QTest::mouseClick(box->checkBox(), Qt::LeftButton);
        if (reply == RightButton)
            QTest::mouseClick(box->rightButton(), Qt::LeftButton);
        else if (reply == FrameClose)
            QTest::mouseClick(frame->closeButton(), Qt::LeftButton);
        // Returned after a click on the right button too, so an answer of true comes from the
        // click and not from this code.
        return int(QDialog::Rejected);
    });

    QFuture<bool> answer = model().tipLocalVideoIfNeed(classId, hasRemoteVideo, {});
    if (reply == NoBox) {
        // Without a dialog the answer is there at once, with no turn of the event loop.
        QVERIFY(answer.isFinished());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(answer.isFinished(), 3000);
        QCOMPARE(responder.count(), 1);
        QCOMPARE(responder.last().m_title, QStringLiteral("ID_Information"));
        QCOMPARE(shownRightText, rightText);
        QVERIFY(!leftShown);
        QCOMPARE(dialogSize, QSize(352, 184));
    }
    QVERIFY(!answer.isCanceled());
    QCOMPARE(answer.result(), play);
    if (reply == NoBox)
        QCOMPARE(responder.count(), 0);

    settle();
    QCOMPARE(texts(storedMarks().value(QStringLiteral("noTip"))),
             noTipStored ? QStringList{QString::number(classId)} : QStringList());
    // Once the user asked for no reminders, the next replay goes straight on.
    if (noTipStored) {
        // The answer is now true even after "closed, no more reminders", where the first was
        // false: without a reminder nothing holds the replay back. The count of 1 shows that no
        // second dialog came up.
        QFuture<bool> next = model().tipLocalVideoIfNeed(classId, hasRemoteVideo, {});
        QVERIFY(next.isFinished());
        QCOMPARE(next.result(), true);
        QCOMPARE(responder.count(), 1);
    }
    // The reminder's view and model are gone once it answered.
    QTRY_VERIFY(responder.last().m_window.isNull() || reply == NoBox);
}

void TestLocalRecord::reminderButtonReadsAsEnglish_data()
{
    QTest::addColumn<bool>("hasRemoteVideo");
    QTest::addColumn<QString>("rightText");

    QTest::newRow("replay on the service") << true << "View the class replay";
    QTest::newRow("no replay on the service") << false << "Got it";
}

void TestLocalRecord::reminderButtonReadsAsEnglish()
{
    QFETCH(bool, hasRemoteVideo);
    QFETCH(QString, rightText);

    // Installed before the reminder is made, so that its texts are looked up in English.
    QVERIFY(NuvTest::installCatalogue());
    addFolder(QStringLiteral("101"), true);
    QVERIFY(reload());
    NuvModalTestResponder responder;
    QString shown;
    responder.setAnswerFunc([&](QDialog *dialog) {
        if (auto *box = dialog->findChild<MsgBoxWithCheckBoxView *>())
            shown = box->rightButton()->text();
        NuvTest::saveScreenshot(dialog, QStringLiteral("localrecordreminder-%1").arg(hasRemoteVideo ? "replay" : "no-replay"));
        return int(QDialog::Rejected);
    });
    QFuture<bool> answer = model().tipLocalVideoIfNeed(101, hasRemoteVideo, {});
    QTRY_VERIFY_WITH_TIMEOUT(answer.isFinished(), 3000);
    // Taken out before the comparison, which returns from the test on failure; other tests expect
    // the bare text ids.
    NuvTest::removeCatalogue();
    QCOMPARE(shown, rightText);
}

void TestLocalRecord::reminderLinkOpensTheClassFolder()
{
    addFolder(QStringLiteral("101"), true);
    QVERIFY(reload());
    OpenedUrls opened;
    // Replaces the desktop's handling of file URLs for the whole process, so no file manager
    // opens. It is taken back below while the receiver still exists.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");

    NuvModalTestResponder responder;
    bool stillShown = false;
    responder.setAnswerFunc([&](QDialog *dialog) {
        auto *box = dialog->findChild<MsgBoxWithCheckBoxView *>();
        if (!box)
            return int(QDialog::Rejected);
        // The link names some other place: the class's own folder opens all the same.
        emit box->messageLabel()->linkActivated(QStringLiteral("https://example.org/elsewhere"));
        // The link must not end the reminder; the replay is chosen afterwards with the button.
        stillShown = dialog->isVisible();
        QTest::mouseClick(box->rightButton(), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    QFuture<bool> answer = model().tipLocalVideoIfNeed(101, true, {});
    QTRY_VERIFY_WITH_TIMEOUT(answer.isFinished(), 3000);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    QVERIFY(stillShown);
    // Exactly one URL, the class's own folder: an ignored click or a second opening would fail
    // here, and so would following the https link, which this handler does not receive.
    QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(NuvUtils::getFixLocalRecordPath(Me, 101))});
    QCOMPARE(answer.result(), true);
}

void TestLocalRecord::reminderShowsOverTheGivenWidget()
{
    addFolder(QStringLiteral("101"), true);
    QVERIFY(reload());
    QWidget page;
    page.show();

    NuvModalTestResponder responder;
    // Null at first, so the comparison with the page also fails if no dialog appeared.
    QWidget *parentSeen = nullptr;
    responder.setAnswerFunc([&](QDialog *dialog) {
        parentSeen = dialog->parentWidget();
        return int(QDialog::Rejected);
    });
    // A QVariant keeps the type it was given, so the page is stored explicitly as QWidget *. It
    // lives on this test's stack and must outlast the reminder, which waiting for the answer
    // ensures.
    auto context = QSharedPointer<OpaqueCommonPod>::create(QVariant::fromValue<QWidget *>(&page), QVariant(false));
    QFuture<bool> answer = model().tipLocalVideoIfNeed(101, true, context);
    QTRY_VERIFY_WITH_TIMEOUT(answer.isFinished(), 3000);
    QCOMPARE(parentSeen, &page);
    // Rejected without a click means not to play, although a replay exists on the service.
    QCOMPARE(answer.result(), false);
}

// A picture of the reminder, with the English words.
void TestLocalRecord::screenshots()
{
    if (NuvTest::screenshotFolder().isEmpty())
        QSKIP("NUVCOURSE_SCREENSHOTS is not set");
    QVERIFY(NuvTest::installCatalogue());
    addFolder(QStringLiteral("101"), true);
    QVERIFY(reload());

    NuvModalTestResponder responder;
    responder.setAnswerFunc([&](QDialog *dialog) {
        auto *box = dialog->findChild<MsgBoxWithCheckBoxView *>();
        // Lets pending layout and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        NuvTest::saveScreenshot(dialog, QStringLiteral("localrecordreminder"));
        if (box)
            QTest::mouseClick(box->rightButton(), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    QFuture<bool> answer = model().tipLocalVideoIfNeed(101, true, {});
    QTRY_VERIFY_WITH_TIMEOUT(answer.isFinished(), 3000);
    NuvTest::removeCatalogue();
}

// OpenedUrls and TestLocalRecord declare Q_OBJECT in a .cpp file, so their generated meta-object
// code has to be included below; without it the program does not link.
NUV_TEST_MAIN(TestLocalRecord)

#include "tst_localrecord.moc"

/*
 * Drives the lesson detail dialog against the course and contacts engines, with a local web
 * service giving the HTTP replies. A test sets settings and routes, builds a course, its class
 * group and a lesson through the fixture, opens the dialog, waits for the answers and reads child
 * widgets by object name. The engines are shared singletons, so they are emptied before each data
 * row and the frame is deleted after it. Settings, routes and held fetches have to be in place
 * before the dialog opens, because opening it starts the requests they act on.
 */
#include "lessondetaildialog/lessondetaildialog.h"
#include "lessoneditbase/cstudentlistmodel.h"
#include "lessoneditbase/cstudentlistwidget.h"

#include "NuvCommonEngine/fetchgate.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtTest>

#include <memory>

// Lets a WebReply travel in a Qt Test data column, as authorisationReply_data needs; QFETCH reads
// the value back out of a QVariant. The macro has to stand outside any namespace and before the
// first use of the type.
Q_DECLARE_METATYPE(WebReply)

using namespace NuvEngine;

namespace {

// The ids are picked at the edges of number types. The school and lesson ids lie above the signed
// 64-bit range, and the course id is 2^53 + 1, the first whole number a double cannot hold. An id
// that passes through a double or a signed conversion on its way comes out different and the
// comparison fails.
const quint64 kSchoolId = 18446744073709551557ULL;
const quint64 kCourseId = 9007199254740993ULL;
const quint64 kLessonId = 18446744073709551001ULL;
const quint64 kMe = 9007199254740995ULL;
// The engine's clock stands still at this value, so a start time is an exact offset from it: kNow
// - 7200 is two hours ago however slowly the test runs.
const qint64 kNow = 1900000000;
const QString kWebLivePath = QStringLiteral("/classroom/app/class/getWebLiveUrl");

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// A missing label gives a marker text instead of a null access, so a comparison fails with a
// readable value such as "<no seatLabel>".
QString labelText(QWidget *dialog, const char *name)
{
    auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// The row a value label stands in, as the user sees it.
bool rowShown(QWidget *dialog, const char *name)
{
    // Asks the parent, since hiding a row hides the widget around the label and its caption.
    // isVisible() also needs the whole chain up to the window to be shown, so this tells something
    // only after the frame is on screen. A missing label counts as not shown.
    auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name));
    return label && label->parentWidget()->isVisible();
}

// The numbers go out as strings. For the school id this keeps every digit, as a Qt JSON value has
// no unsigned 64-bit number.
WebReply authReply(quint64 sid, int status, int serviceState)
{
    return WebReply::ok(QJsonObject{{"SID", QString::number(sid)},
                                    {"status", QString::number(status)},
                                    {"service_state", QString::number(serviceState)}});
}

// Gives the school under test its settings record. Tests call it before opening the dialog;
// leaving it out stands for a setting that has not come yet, as in the studentCount row that
// expects a limit of 0.
void addSetting(const QJsonObject &values)
{
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(kSchoolId, values));
}

// A tool tip as the user reads it: Qt shows it as rich text when it looks like rich text.
QString toolTipShown(const QString &toolTip)
{
    // A raw tool tip "<b>Al</b>" would come back from here as "Al" and fail against the literal
    // name, while an escaped one comes back with its markup characters intact. So the comparison
    // holds just when the user would read the name as it was given.
    return Qt::mightBeRichText(toolTip) ? QTextDocumentFragment::fromHtml(toolTip).toPlainText() : toolTip;
}

// The names in the dialog's student list, in the order shown.
QStringList studentNames(QWidget *dialog)
{
    // Reads the model, not the painted rows, so rows scrolled out of view count too. A student
    // without a nickname gives an empty string, not a missing entry. The dialog must have its
    // student list already.
    QStringList names;
    const QAbstractItemModel *model = dialog->findChild<CStudentListWidget *>(QStringLiteral("studentList"))->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data(CStudentListModel::NameRole).toString();
    return names;
}

// Waits until the future has been handed to its observers. Observers of answers the engine gave
// before it are served first, so every earlier answer has reached the dialog by then.
template <typename T>
bool handedOut(const QFuture<T> &future)
{
    // The spy is attached before setFuture, so the signal cannot be missed even for a future that
    // is finished already. Waiting runs the event loop, which is also what lets the dialog receive
    // its own answers. The result is false if nothing comes within 5 seconds, which is what
    // happens while the fetch is still held.
    QFutureWatcher<T> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(future);
    return finished.wait(5000);
}

// A picture's name for the running row.
QString pictureName(const char *prefix)
{
    // Makes the row's tag fit for a file name and keeps the rows' pictures apart: "another
    // lesson's flags" with the prefix "lessondetail-flags" gives
    // "lessondetail-flags-another-lessons-flags".
    QString tag = QString::fromLatin1(QTest::currentDataTag());
    tag.replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char('\'')).remove(QLatin1Char(','));
    return QString::fromLatin1(prefix) + QLatin1Char('-') + tag;
}

// Separate bits, so that a data row can carry a set of flags in one int: record, live and playback
// together are 7. No set is negative, which leaves -1 free to mean "no later flags" in
// authorisationReply_data.
enum EnFlag { FlagRecord = 1, FlagLive = 2, FlagPlayback = 4, FlagCamera = 8 };

LessonVod vodOf(int flags)
{
    LessonVod vod;
    vod.record = flags & FlagRecord;
    vod.live = flags & FlagLive;
    vod.playback = flags & FlagPlayback;
    vod.recordCamera = flags & FlagCamera;
    return vod;
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once for each row, with
// init() before and cleanup() after. No row may rely on what an earlier one left behind.
class TestLessonDetailDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void seatText_data();
    void seatText();
    void lessonName_data();
    void lessonName();
    void namesLabel_data();
    void namesLabel();
    void studentCount_data();
    void studentCount();
    void studentsAfterUserChanges_data();
    void studentsAfterUserChanges();
    void lateNickname_data();
    void lateNickname();
    void recordingFlagsWhileOpen_data();
    void recordingFlagsWhileOpen();
    void recordingRows_data();
    void recordingRows();
    void studentListDrawsNoBox();
    void buttons_data();
    void buttons();
    void webLiveRequest_data();
    void webLiveRequest();
    void webLiveLinkShownAndCopied();
    void webLiveAnswerKeepsWaitingForAuthorisation();
    void authorisationReply_data();
    void authorisationReply();
    void closesOnce();
    void otherLessonsIgnored();
    void picture();

private:
    // Opens the dialog for the lesson the way the opener does (in a frame), shown.
    LessonDetailDialog *open(const SnapshotLessonPtr &lesson);

    // Started once for the whole run; its routes are put back to the defaults in init(), so a
    // route set by one test does not reach the next.
    LocalWebService m_service;
    NuvTest::EngineFixture m_fixture{kSchoolId};
    // Created without a parent, so the test deletes it, and the dialog inside goes with it. The
    // QPointer turns null if the frame is destroyed by other means, and deleting null does
    // nothing.
    QPointer<NuvCustomNormalDialog> m_frame;
};

// Qt Test runs this before the _data slots, which matters because they build expected texts with
// qtTrId(): without a catalogue that returns the bare id.
void TestLessonDetailDialog::initTestCase()
{
    QVERIFY(NuvTest::installCatalogue());
    QVERIFY(NuvTest::startServiceForPages(m_service));
}

// Sets the defaults a test may override before it opens the dialog. The authorisation reply has
// status 1 and service state 2, both of which the authorisationReply rows expect to be refused, so
// Edit in other tests does not come from the school's service. The school is added after the
// engines are emptied. The clipboard is cleared because webLiveLinkShownAndCopied compares it with
// an empty text.
void TestLessonDetailDialog::init()
{
    NuvTest::resetWebApiRoutes(m_service);
    m_service.setRoute(WebRoutes::webApiPath(), QStringLiteral("getSchoolAuthInfo"), authReply(kSchoolId, 1, 2));
    m_service.setRoute(kWebLivePath, QString(), WebReply::ok(QJsonObject{{"url", "http://live.example/room"}}));
    courses()->clear();
    courses()->setClock([] { return kNow; });
    ContactsEngine::instance()->reset();
    Org::SchoolSettingManager::getInstance()->reset();
    NuvTest::EngineFixture::signIn(kMe);
    m_fixture.addSchool(QStringLiteral("School"), CourseEngine::EnSourceHeld);
    QGuiApplication::clipboard()->clear();
}

// A failing check returns from the test at once, yet this still runs, so the frame is taken down
// here and not at the end of each test. The empty function removes the fixed clock.
void TestLessonDetailDialog::cleanup()
{
    delete m_frame.data();
    courses()->setClock({});
}

// The frame owns the dialog; the returned pointer is valid until the dialog closes, the next
// open() or cleanup(). The answers of the engine and the web service have not been handled on
// return, so callers wait before they compare what is shown.
LessonDetailDialog *TestLessonDetailDialog::open(const SnapshotLessonPtr &lesson)
{
    delete m_frame.data();
    m_frame = new NuvCustomNormalDialog;
    auto *dialog = qobject_cast<LessonDetailDialog *>(LessonDetailDialog::createDetailDialog(lesson, m_frame));
    m_frame->setCenterWidget(dialog, true);
    m_frame->show();
    return dialog;
}

// The seat count includes the one before the V: 2 seats read 1V1 and 7 read 1V6. In a 1V1 lesson
// the second camera wins over the resolution; in a larger one it is ignored, so 7 seats with
// camera and resolution 1 still read HD. Resolution 0 adds no brackets.
void TestLessonDetailDialog::seatText_data()
{
    QTest::addColumn<int>("seatCount");
    QTest::addColumn<bool>("secondaryCamera");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1V1 dual camera") << 2 << true << 1 << QStringLiteral("1V1(%1)").arg(qtTrId("ID_lesson_DualCamera"));
    QTest::newRow("1V1 HD") << 2 << false << 1 << QStringLiteral("1V1(%1)").arg(qtTrId("ID_lesson_HD"));
    QTest::newRow("1V1 full HD") << 2 << false << 2 << QStringLiteral("1V1(%1)").arg(qtTrId("ID_lesson_FHD"));
    QTest::newRow("1V1 standard") << 2 << false << 0 << QStringLiteral("1V1");
    QTest::newRow("1V6 camera ignored") << 7 << true << 1 << QStringLiteral("1V6(%1)").arg(qtTrId("ID_lesson_HD"));
    QTest::newRow("1V6 standard") << 7 << true << 0 << QStringLiteral("1V6");
}

void TestLessonDetailDialog::seatText()
{
    QFETCH(int, seatCount);
    QFETCH(bool, secondaryCamera);
    QFETCH(int, resolution);
    QFETCH(QString, expected);
    m_fixture.course(kCourseId).add();
    NuvTest::LessonBuilder builder = m_fixture.lesson(kCourseId, kLessonId).startsIn(7200);
    builder.detail().seatCount = seatCount;
    builder.detail().secondaryCamera = secondaryCamera;
    builder.detail().resolutionCode = resolution;
    LessonDetailDialog *dialog = open(builder.add());
    // Retries because the label is filled by an engine answer that arrives after opening.
    QTRY_COMPARE(labelText(dialog, "seatLabel"), expected);
}

// The markup rows catch a name that is rendered instead of shown as typed. The last one has 120
// letters inside its tags, to be wider than the label.
void TestLessonDetailDialog::lessonName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("elided");
    QTest::newRow("plain") << QStringLiteral("Algebra - 3") << false;
    QTest::newRow("markup") << QStringLiteral("<b>Algebra</b> <i>3</i>") << false;
    QTest::newRow("long markup") << QStringLiteral("<b>%1</b>").arg(QString(120, QLatin1Char('x'))) << true;
}

void TestLessonDetailDialog::lessonName()
{
    QFETCH(QString, name);
    QFETCH(bool, elided);
    m_fixture.course(kCourseId).add();
    LessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId).name(name).add());
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("lessonNameLabel"));
    // The record comes from the engine after opening.
    QTRY_VERIFY(!label->text().isEmpty());
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Where the cut falls depends on the font, so the exact text is not compared. Instead the text
    // must end in an ellipsis (U+2026), and what is left without that one character must be the
    // beginning of the name.
    if (elided) {
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        QVERIFY(name.startsWith(label->text().chopped(1)));
    } else {
        QCOMPARE(label->text(), name);
    }
    // The whole name, literally, markup included.
    QCOMPARE(toolTipShown(label->toolTip()), name);
}

// The rows fix when the count follows the names. Two or more known names get it, and so do several
// listeners with no known name; a single known name stands alone, even out of three. The expected
// order is not that of the listener list: 12 "Bo" before 11 "Al" reads Al, Bo. Both order by uid
// and order by name fit these rows.
void TestLessonDetailDialog::namesLabel_data()
{
    QTest::addColumn<QList<quint64>>("teachers");
    QTest::addColumn<QStringList>("nicknames"); // empty: the contacts engine has none
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("toolTip"); // as shown
    const QString comma = qtTrId("ID_comma1");
    // The count text starts with two spaces, and they stay even when no name comes before it, as
    // in the row "none of two known".
    const auto etc = [](int count) { return QStringLiteral("  ") + qtTrId("ID_lesson_Etc").arg(count); };
    const QString alBo = QStringLiteral("Al") + comma + QStringLiteral("Bo");
    QTest::newRow("two known") << QList<quint64>{12, 11} << QStringList{"Bo", "Al"} << alBo + etc(2) << alBo;
    QTest::newRow("one known of three") << QList<quint64>{11, 12, 13} << QStringList{"Al", "", ""}
                                        << QStringLiteral("Al") << QStringLiteral("Al");
    // Two names at most before the count; the tool tip has them all.
    QTest::newRow("three known") << QList<quint64>{13, 11, 12} << QStringList{"Cy", "Al", "Bo"} << alBo + etc(3)
                                 << alBo + comma + QStringLiteral("Cy");
    // The count is of every listener, named or not.
    QTest::newRow("two known of four") << QList<quint64>{11, 12, 13, 14} << QStringList{"Al", "", "Bo", ""}
                                       << alBo + etc(4) << alBo;
    QTest::newRow("markup is text") << QList<quint64>{11} << QStringList{"<b>Al</b>"} << QStringLiteral("<b>Al</b>")
                                    << QStringLiteral("<b>Al</b>");
    // A lone teacher whose name has not come: no count of one.
    QTest::newRow("one, name not known") << QList<quint64>{11} << QStringList{""} << QString() << QString();
    QTest::newRow("none of two known") << QList<quint64>{11, 12} << QStringList{"", ""} << etc(2) << QString();
}

void TestLessonDetailDialog::namesLabel()
{
    QFETCH(QList<quint64>, teachers);
    QFETCH(QStringList, nicknames);
    QFETCH(QString, expected);
    QFETCH(QString, toolTip);
    m_fixture.course(kCourseId).add();
    NuvTest::ClusterBuilder cluster = m_fixture.cluster(kCourseId);
    QList<LessonListener> listeners;
    // An empty nickname in the row makes a member the contacts engine knows without a name, which
    // is different from a teacher who is no member at all. The teacher is a listener of the lesson
    // either way and so is part of the count.
    for (int i = 0; i < teachers.size(); ++i) {
        if (nicknames.at(i).isEmpty())
            cluster.memberWithoutNickname(teachers.at(i));
        else
            cluster.member(teachers.at(i), nicknames.at(i));
        listeners.append(NuvTest::EngineFixture::listener(teachers.at(i), LessonRoleTeacher));
    }
    cluster.add();
    LessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId).listeners(listeners).add());
    // Once the lesson's users are in, the label stands.
    QVERIFY(handedOut(courses()->getLessonListeners(kSchoolId, kCourseId, kLessonId, false)));
    // Compared once, without retrying: after handedOut() the dialog has its users, and a retry
    // could accept a text that is right only for a moment.
    QCOMPARE(labelText(dialog, "teacherLabel"), expected);
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("teacherLabel"));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(toolTipShown(label->toolTip()), toolTip);
    QVERIFY(rowShown(dialog, "teacherLabel"));
    // No assistants: their row is hidden.
    QVERIFY(!rowShown(dialog, "assistantLabel"));
}

// The limit after the slash comes from the school's courseStudentNum and is shown to the teacher
// and to managers 193 and 194. Before the setting has come they read a limit of 0, while the
// student and manager 255 get the bare count.
void TestLessonDetailDialog::studentCount_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("withSetting");
    QTest::addColumn<QString>("expected");
    QTest::newRow("student") << int(LessonRoleStudent) << true << QStringLiteral("(7)");
    QTest::newRow("teacher with limit") << int(LessonRoleTeacher) << true << QStringLiteral("(7/50)");
    QTest::newRow("teacher before the setting") << int(LessonRoleTeacher) << false << QStringLiteral("(7/0)");
    // The school's managers 193 and 194 run the lesson too; 255 does not.
    QTest::newRow("manager 193") << int(LessonRoleManager193) << true << QStringLiteral("(7/50)");
    QTest::newRow("manager 194") << int(LessonRoleManager194) << true << QStringLiteral("(7/50)");
    QTest::newRow("manager 255") << int(LessonRoleManager255) << true << QStringLiteral("(7)");
}

// Uids 100 to 106 make the 7 students that the expected texts count. The list's model is checked
// as well as the label, since a right number over an empty list would otherwise pass.
void TestLessonDetailDialog::studentCount()
{
    QFETCH(int, role);
    QFETCH(bool, withSetting);
    QFETCH(QString, expected);
    if (withSetting)
        addSetting({{"courseStudentNum", 50}});
    m_fixture.course(kCourseId).add();
    QList<LessonListener> students;
    for (quint64 uid = 100; uid < 107; ++uid)
        students.append(NuvTest::EngineFixture::listener(uid, LessonRoleStudent));
    LessonDetailDialog *dialog =
        open(m_fixture.lesson(kCourseId, kLessonId).role(LessonRole(role)).listeners(students).add());
    QTRY_COMPARE(labelText(dialog, "studentCountLabel"), expected);
    auto *list = dialog->findChild<CStudentListWidget *>(QStringLiteral("studentList"));
    QVERIFY(list);
    QTRY_COMPARE(list->model()->rowCount(), 7);
}

// Covers the ways a user change can cross an answer still on its way. Whatever the order, the list
// has to end with the lesson's present students, without duplicates and without falling back to an
// older answer.
void TestLessonDetailDialog::studentsAfterUserChanges_data()
{
    // Steps, in turn: "hold" and "release" the engine's answers of users; "change" (the users of
    // the course change, not this lesson's), "add" or "remove" a student of the lesson, a change
    // in "another course"; "shown": the list has come with the students the lesson has now;
    // "ask" for the users beside the dialog, and once that answer is "out", the list is still the
    // one last shown (an answer to a request older than the dialog's last is dropped).
    QTest::addColumn<int>("students");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("rows");
    QTest::newRow("two changes before the first answer") << 7 << QStringList{"hold", "change", "change", "release"}
                                                         << 7;
    QTest::newRow("a change before the first answer") << 4 << QStringList{"hold", "change", "release"} << 4;
    QTest::newRow("a student added before the first answer") << 4 << QStringList{"hold", "add", "release"} << 5;
    QTest::newRow("two changes after the first answer")
        << 7 << QStringList{"hold", "release", "shown", "change", "change", "release"} << 7;
    QTest::newRow("answers between the changes")
        << 7 << QStringList{"hold", "change", "release", "shown", "change", "release"} << 7;
    // There is no "shown" step between the release and the change, so the test does not run the
    // event loop there: the change is made while the first answer is released but not yet
    // delivered to the dialog.
    QTest::newRow("a change as the first answer comes") << 7 << QStringList{"hold", "release", "change", "release"}
                                                        << 7;
    QTest::newRow("two changes, nothing held") << 7 << QStringList{"change", "change"} << 7;
    QTest::newRow("a student added after the first answer")
        << 7 << QStringList{"hold", "release", "shown", "add", "release"} << 8;
    QTest::newRow("a student removed after the first answer")
        << 7 << QStringList{"hold", "release", "shown", "remove", "release"} << 6;
    // No "shown" step runs in this row, so the names last shown are an empty list. The answer to
    // the opening request is released, then "add" makes it outdated, and at "out" the list must
    // still be empty. The last release brings the 7 students and the newcomer, 8 rows.
    QTest::newRow("an answer older than the last request")
        << 7 << QStringList{"hold", "ask", "release", "add", "out", "release"} << 8;
    QTest::newRow("another course's users")
        << 7 << QStringList{"hold", "release", "shown", "another course", "add", "release"} << 8;
}

// Plays the row's steps against an open dialog and keeps the local listener list equal to what the
// engine was last told, so the expected names can be worked out at any step.
void TestLessonDetailDialog::studentsAfterUserChanges()
{
    QFETCH(int, students);
    QFETCH(QStringList, steps);
    QFETCH(int, rows);
    m_fixture.course(kCourseId).add();
    m_fixture.course(kCourseId + 1).add();
    const auto nameOf = [](quint64 uid) { return QStringLiteral("Student %1").arg(uid); };
    NuvTest::ClusterBuilder cluster = m_fixture.cluster(kCourseId);
    QList<LessonListener> listeners;
    // One more member than students: the one the "add" step brings.
    for (quint64 uid = 100; uid <= 100 + quint64(students); ++uid) {
        // With 4 students the loop makes uids 100 to 104. The last, 104, is taken off the list
        // again below and kept as the newcomer; it is a member of the class group from the start,
        // so its name is known as soon as "add" puts it in the lesson.
        cluster.member(uid, nameOf(uid));
        listeners.append(NuvTest::EngineFixture::listener(uid, LessonRoleStudent));
    }
    cluster.add();
    const LessonListener newcomer = listeners.takeLast();
    const QList<LessonListener> others{NuvTest::EngineFixture::listener(200, LessonRoleStudent)};
    m_fixture.lesson(kCourseId + 1, kLessonId + 1).listeners(others).add();
    FetchGate *gate = courses()->fetchGate();
    // Held before the dialog opens, so that its first request for users is caught as well. The
    // row's leading "hold" is spent here and skipped in the loop.
    if (steps.first() == QLatin1String("hold"))
        gate->setHeld(true, CourseEngine::EnFetchListeners);
    LessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId).listeners(listeners).add());

    // Captures the list by reference, so each call reflects the "add" and "remove" steps made so
    // far.
    const auto expectedNames = [&listeners, &nameOf] {
        QStringList names;
        for (const LessonListener &listener : listeners)
            names << nameOf(listener.uid);
        return names;
    };
    QStringList shown;
    QFuture<LessonListenerMap> asked;
    for (const QString &step : steps.mid(steps.first() == QLatin1String("hold") ? 1 : 0)) {
        if (step == QLatin1String("release")) {
            gate->release(CourseEngine::EnFetchListeners);
        } else if (step == QLatin1String("shown")) {
            QTRY_COMPARE(studentNames(dialog), expectedNames());
            shown = expectedNames();
        } else if (step == QLatin1String("ask")) {
            asked = courses()->getLessonListeners(kSchoolId, kCourseId, kLessonId, false);
        } else if (step == QLatin1String("out")) {
            QVERIFY(handedOut(asked));
            QCOMPARE(studentNames(dialog), shown);
        } else if (step == QLatin1String("another course")) {
            courses()->setLessonListeners(kLessonId + 1, others);
        } else {
            // A plain "change" sends the same listeners again: the engine reports an update while
            // the students stay as they were. The comparison in the last branch makes a mistyped
            // step fail instead of passing as a change.
            if (step == QLatin1String("add"))
                listeners.append(newcomer);
            else if (step == QLatin1String("remove"))
                listeners.removeLast();
            else
                QCOMPARE(step, QStringLiteral("change"));
            courses()->setLessonListeners(kLessonId, listeners);
        }
    }
    // A later answer of the engine: once it is out, every answer asked for before it has come.
    const QFuture<LessonListenerMap> later = courses()->getLessonListeners(kSchoolId, kCourseId, kLessonId, false);
    // Rows that began with "hold" may still have fetches waiting, the one just asked for among
    // them; without this release the wait below would run into its time limit.
    gate->release(CourseEngine::EnFetchListeners);
    QVERIFY(handedOut(later));
    QCOMPARE(studentNames(dialog).size(), rows);
    QCOMPARE(studentNames(dialog), expectedNames());
    QCOMPARE(labelText(dialog, "studentCountLabel"), QStringLiteral("(%1)").arg(rows));
    NuvTest::saveScreenshot(m_frame, pictureName("lessondetail-students"));
}

// The rows for another course's group use the same uid 100 as the others, so a dialog that matches
// on the uid alone, without the group, would show "Ann" where nothing is expected.
void TestLessonDetailDialog::lateNickname_data()
{
    QTest::addColumn<bool>("ownGroup"); // false: the name comes for the class group of another course
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("expected");
    const int student = LessonRoleStudent;
    QTest::newRow("the course's class group") << true << student << QStringLiteral("Ann");
    QTest::newRow("another course's group") << false << student << QString();
    QTest::newRow("a teacher") << true << int(LessonRoleTeacher) << QStringLiteral("Ann");
    QTest::newRow("an assistant") << true << int(LessonRoleAssistant) << QStringLiteral("Ann");
    QTest::newRow("a teacher, another course's group") << false << int(LessonRoleTeacher) << QString();
}

// Opens the dialog while the contacts engine's answers are held, checks that the person is listed
// without a name, then lets the name come and checks whether the dialog takes it up.
void TestLessonDetailDialog::lateNickname()
{
    QFETCH(bool, ownGroup);
    QFETCH(int, role);
    QFETCH(QString, expected);
    // Where the user reads the name: the student list, or the teacher's or assistant's row.
    const char *rowLabel = role == LessonRoleTeacher ? "teacherLabel" : "assistantLabel";
    // Puts both places in the same form, a list with one text, so that the comparisons below serve
    // students, teachers and assistants alike.
    const auto shownName = [&](QWidget *dialog) {
        return role == LessonRoleStudent ? studentNames(dialog) : QStringList(labelText(dialog, rowLabel));
    };
    ContactsEngine *contacts = ContactsEngine::instance();
    // Has to come before the class group is built and the dialog opened: a nickname delivered
    // earlier would already be there at the first check.
    contacts->fetchGate()->setHeld(true);
    m_fixture.course(kCourseId).add();
    if (ownGroup) {
        m_fixture.cluster(kCourseId).memberNicknameLater(100, QStringLiteral("Ann")).add();
    } else {
        m_fixture.cluster(kCourseId).memberWithoutNickname(100).add();
        m_fixture.cluster(kCourseId + 1).memberNicknameLater(100, QStringLiteral("Ann")).add();
    }
    LessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId)
                                          .listeners({NuvTest::EngineFixture::listener(100, LessonRole(role))})
                                          .add());
    QVERIFY(handedOut(courses()->getLessonListeners(kSchoolId, kCourseId, kLessonId, false)));
    if (role != LessonRoleStudent)
        QVERIFY(rowShown(dialog, rowLabel));
    // Expects one entry with an empty name, not an empty list: the person is there before the name
    // is.
    QCOMPARE(shownName(dialog), QStringList(QString()));
    const NuvEngine::ClusterID group(ownGroup ? kCourseId : kCourseId + 1, 0);
    if (!ownGroup) // another page asks for the name in its own course
        contacts->getClusterMemberNicknames(group, {100});
    // The spy is set up before the release, and its count is read straight after with no wait, so
    // the engine has to announce the names during the release() call itself. The last comparison
    // likewise expects the dialog to have reacted by then.
    QSignalSpy announced(contacts, &ContactsEngine::updateClusterMemberNicknames);
    contacts->fetchGate()->release();
    QCOMPARE(announced.size(), 1);
    QCOMPARE(announced.first().at(0).value<NuvEngine::ClusterID>(), group);
    QCOMPARE(shownName(dialog), QStringList(expected));
}

// The last two columns hold object names: the tags that must be visible and the boxes that must be
// ticked after the change. The test goes through the full set of three in both cases, so a widget
// not listed must be off.
void TestLessonDetailDialog::recordingFlagsWhileOpen_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("ownLesson"); // false: the flags of another lesson change
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("ticked");
    QTest::newRow("recording turned on") << 0 << int(FlagRecord) << true << QStringList{"onlineRecordTag"}
                                         << QStringList{"recordCheckBox"};
    QTest::newRow("live and playback turned on")
        << 0 << (FlagLive | FlagPlayback) << true << QStringList{"webLiveTag", "webPlaybackTag"}
        << QStringList{"liveCheckBox", "playbackCheckBox"};
    QTest::newRow("live turned off") << (FlagRecord | FlagLive | FlagPlayback) << (FlagRecord | FlagPlayback) << true
                                     << QStringList{"onlineRecordTag", "webPlaybackTag"}
                                     << QStringList{"recordCheckBox", "playbackCheckBox"};
    QTest::newRow("another lesson's flags") << 0 << (FlagRecord | FlagLive | FlagPlayback) << false << QStringList()
                                            << QStringList();
}

// Both lessons start with the same flags, and the row decides which of them changes. A change to
// the other one must leave the dialog's tags and boxes as they were.
void TestLessonDetailDialog::recordingFlagsWhileOpen()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, ownLesson);
    QFETCH(QStringList, tags);
    QFETCH(QStringList, ticked);
    m_fixture.course(kCourseId).add();
    m_fixture.lesson(kCourseId, kLessonId + 1).vod(vodOf(before)).add();
    LessonDetailDialog *dialog =
        open(m_fixture.lesson(kCourseId, kLessonId).role(LessonRoleTeacher).vod(vodOf(before)).add());
    auto *tagRow = dialog->findChild<QWidget *>(QStringLiteral("recordTagRow"));
    QVERIFY(handedOut(courses()->getLessonVod(kSchoolId, kCourseId, kLessonId)));
    // Opened, the flags are in the value rows and the tags wait for a change.
    QVERIFY(!tagRow->isVisible());

    courses()->setLessonVod(ownLesson ? kLessonId : kLessonId + 1, vodOf(after));
    // Asks the engine once more and waits for that answer. Anything the dialog asked for because
    // of the change was asked earlier and is therefore delivered first.
    QVERIFY(handedOut(courses()->getLessonVod(kSchoolId, kCourseId, kLessonId)));
    QCOMPARE(tagRow->isVisible(), !tags.isEmpty());
    for (const char *name : {"onlineRecordTag", "webLiveTag", "webPlaybackTag"}) {
        auto *tag = dialog->findChild<QLabel *>(QString::fromLatin1(name));
        QVERIFY2(tag, name);
        QVERIFY2(tag->isVisible() == tags.contains(QLatin1String(name)), name);
    }
    for (const char *name : {"recordCheckBox", "liveCheckBox", "playbackCheckBox"}) {
        auto *box = dialog->findChild<QCheckBox *>(QString::fromLatin1(name));
        QVERIFY2(box, name);
        QVERIFY2(box->isChecked() == ticked.contains(QLatin1String(name)), name);
    }
    NuvTest::saveScreenshot(m_frame, pictureName("lessondetail-flags"));
}

// Keeps "unknown" apart from "off". A record that is absent or failed to load shows the unknown
// text in both rows, while a record with its flags off hides the rows.
void TestLessonDetailDialog::recordingRows_data()
{
    // How the lesson's recording record comes: "none" (the service has none), "cancelled" (its
    // fetch never completes), or the flags.
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("recording"); // the online-recording row's value; empty: the row is hidden
    QTest::addColumn<QString>("live");      // the shown live-and-playback row's value, likewise
    QTest::addColumn<bool>("linkAsked");
    const QString unknown = qtTrId("ID_lesson_RecordingUnknown");
    const QString comma = qtTrId("ID_lesson_comm");
    QTest::newRow("no record") << "none" << 0 << unknown << unknown << false;
    QTest::newRow("record not loaded") << "cancelled" << 0 << unknown << unknown << false;
    QTest::newRow("all off") << "flags" << 0 << QString() << QString() << false;
    QTest::newRow("recording and live")
        << "flags" << (FlagRecord | FlagCamera | FlagLive | FlagPlayback)
        << qtTrId("ID_Classroom_Record") + comma + qtTrId("ID_lesson_OnTheSpotScene")
        << qtTrId("ID_lesson_WebLive") + comma + qtTrId("ID_lesson_WebPlayback") << true;
}

void TestLessonDetailDialog::recordingRows()
{
    QFETCH(QString, record);
    QFETCH(int, flags);
    QFETCH(QString, recording);
    QFETCH(QString, live);
    QFETCH(bool, linkAsked);
    // The school allows live and playback in every row, so when no link is asked for, the reason
    // lies in the lesson's record and not in the settings.
    addSetting({{"allowWebLiveReplay", true}, {"allowLiveAndPlayback", true}});
    m_fixture.course(kCourseId).add();
    NuvTest::LessonBuilder builder = m_fixture.lesson(kCourseId, kLessonId).role(LessonRoleTeacher);
    if (record == QLatin1String("flags"))
        builder.vod(vodOf(flags));
    if (record == QLatin1String("cancelled"))
        courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchLessonVod);
    LessonDetailDialog *dialog = open(builder.add());
    if (record == QLatin1String("cancelled")) {
        // Proves that the dialog's request is really waiting; with nothing pending, cancel() would
        // have no effect and the row would not test a failed load. The hold is lifted afterwards
        // so that later fetches pass.
        QVERIFY(courses()->fetchGate()->pendingCount() > 0);
        courses()->fetchGate()->cancel(CourseEngine::EnFetchLessonVod);
        courses()->fetchGate()->setHeld(false);
    }
    QTRY_VERIFY(dialog->isEnabled());
    QTRY_VERIFY(!rowShown(dialog, "livePlaybackLabel"));
    QTRY_COMPARE(rowShown(dialog, "onlineRecordLabel"), !recording.isEmpty());
    if (!recording.isEmpty())
        QCOMPARE(labelText(dialog, "onlineRecordLabel"), recording);
    QCOMPARE(rowShown(dialog, "livePlaybackTextLabel"), !live.isEmpty());
    if (!live.isEmpty())
        QCOMPARE(labelText(dialog, "livePlaybackTextLabel"), live);
    // The tags under the name never claim a setting the dialog does not know.
    QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("recordTagRow"))->isVisible());
    // A single expectation serves the three boxes because the rows have either all of these flags
    // or none: 15 gives true, 0 gives false. A row with only some of them would need expected
    // values of its own.
    for (const char *name : {"recordCheckBox", "liveCheckBox", "playbackCheckBox"})
        QVERIFY2(dialog->findChild<QCheckBox *>(QString::fromLatin1(name))->isChecked() == bool(flags), name);
    if (linkAsked) {
        QTRY_VERIFY(!dialog->webLiveUrl().isEmpty());
    } else {
        // A request that must not happen gives no signal to wait for, so the test allows it 300 ms
        // to show up and then looks at what the service received.
        QTest::qWait(300);
        QVERIFY(m_service.requestsFor(kWebLivePath).isEmpty());
        QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("webLiveLinkRow"))->isVisible());
    }
    NuvTest::saveScreenshot(m_frame, pictureName("lessondetail-recording"));
}

void TestLessonDetailDialog::studentListDrawsNoBox()
{
    m_fixture.course(kCourseId).add();
    QList<LessonListener> students;
    for (quint64 uid = 100; uid < 103; ++uid)
        students.append(NuvTest::EngineFixture::listener(uid, LessonRoleStudent));
    LessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId).listeners(students).add());
    auto *list = dialog->findChild<CStudentListWidget *>(QStringLiteral("studentList"));
    QTRY_COMPARE(list->model()->rowCount(), 3);
    // The list reaches the dialog's right edge: it draws no frame and no background of its own,
    // so the right edge of its area looks like the dialog around it.
    QCOMPARE(list->frameWidth(), 0);
    const QImage picture = m_frame->grab().toImage();
    // Both points lie in the list's last pixel column, one at half its height and one 4 pixels
    // above its top edge. They are mapped to the frame because the picture is taken of the frame.
    const QPoint inside = list->mapTo(m_frame.data(), QPoint(list->width() - 1, list->height() / 2));
    const QPoint outside = list->mapTo(m_frame.data(), QPoint(list->width() - 1, -4));
    QCOMPARE(picture.pixelColor(inside), picture.pixelColor(outside));
}

// In these rows mode 4 goes with Close, modes 1 and 3 with Edit. A lesson more than 1200 s away
// gives mode 1; at 1200 s or less, or once started, the course's owner gets mode 3. So 1201 s and
// 1200 s sit on either side of the limit, with Delete still shown in both. A teacher who does not
// own the course needs the right to add lessons, and loses Edit when the lesson starts.
void TestLessonDetailDialog::buttons_data()
{
    QTest::addColumn<bool>("owner");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("teacherCanAdd");
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("deleteShown");
    QTest::addColumn<QString>("okText");
    QTest::addColumn<int>("mode");
    const QString edit = qtTrId("ID_Edit");
    const QString close = qtTrId("ID_Close");
    const int teacher = LessonRoleTeacher;
    QTest::newRow("manager, not started") << true << teacher << false << qint64(7200) << 1 << 1 << true << edit << 1;
    QTest::newRow("manager, started") << true << teacher << false << qint64(-60) << 1 << 2 << false << edit << 3;
    QTest::newRow("manager, ended") << true << teacher << false << qint64(-7200) << 1 << 3 << false << close << 4;
    QTest::newRow("teacher may add") << false << teacher << true << qint64(7200) << 1 << 1 << true << edit << 1;
    QTest::newRow("teacher may not add") << false << teacher << false << qint64(7200) << 1 << 1 << false << close << 4;
    QTest::newRow("teacher, started") << false << teacher << true << qint64(-60) << 1 << 2 << false << close << 4;
    QTest::newRow("in 1200 s") << true << teacher << false << qint64(1200) << 1 << 1 << true << edit << 3;
    QTest::newRow("in 1201 s") << true << teacher << false << qint64(1201) << 1 << 1 << true << edit << 1;
    QTest::newRow("type 9") << true << teacher << false << qint64(7200) << 9 << 1 << false << close << 4;
    QTest::newRow("student") << false << int(LessonRoleStudent) << true << qint64(7200) << 1 << 1 << false << close
                             << 4;
}

void TestLessonDetailDialog::buttons()
{
    QFETCH(bool, owner);
    QFETCH(int, role);
    QFETCH(bool, teacherCanAdd);
    QFETCH(qint64, startsIn);
    QFETCH(int, type);
    QFETCH(int, state);
    QFETCH(bool, deleteShown);
    QFETCH(QString, okText);
    QFETCH(int, mode);
    // Without live and playback the school replies never turn Close into Edit: what stands is
    // the button rule alone.
    addSetting({{"allowLiveAndPlayback", false}});
    NuvTest::CourseBuilder course = m_fixture.course(kCourseId);
    // When the user is not to own the course, it goes to a different uid, so that any right left
    // comes from the role and the course setting.
    course.detail().ownerUid = owner ? kMe : kMe + 1;
    course.detail().teacherMayAddLesson = teacherCanAdd;
    course.add();
    LessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId)
                                          .role(LessonRole(role))
                                          .type(type)
                                          .state(quint8(state))
                                          .startsAt(kNow + startsIn)
                                          .add());
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("okButton"));
    auto *del = dialog->findChild<QPushButton *>(QStringLiteral("deleteButton"));
    // Waits until the mode is reached, then looks again 50 ms later: the mode could pass through
    // the expected value before the last answer changes it.
    QTRY_COMPARE(dialog->okButtonMode(), mode);
    // Every answer has come: the decision stands.
    QTest::qWait(50);
    QCOMPARE(dialog->okButtonMode(), mode);
    QCOMPARE(ok->text(), okText);
    QCOMPARE(del->isVisible(), deleteShown);
}

// The first row has every condition met, and each further row takes away one. That shows that the
// school setting, the lesson's flags and the dialog being shown are each needed before the link is
// asked for.
void TestLessonDetailDialog::webLiveRequest_data()
{
    QTest::addColumn<bool>("schoolAllows");
    QTest::addColumn<bool>("lessonLive");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("asked");
    QTest::newRow("all allow") << true << true << true << true;
    QTest::newRow("school setting off") << false << true << true << false;
    QTest::newRow("no web live or playback") << true << false << true << false;
    QTest::newRow("dialog not shown") << true << true << false << false;
}

// Checks whether the address is requested and, where it is, the exact form of the request.
void TestLessonDetailDialog::webLiveRequest()
{
    QFETCH(bool, schoolAllows);
    QFETCH(bool, lessonLive);
    QFETCH(bool, shown);
    QFETCH(bool, asked);
    addSetting({{"allowWebLiveReplay", schoolAllows}, {"allowLiveAndPlayback", true}});
    m_fixture.course(kCourseId).add();
    LessonVod vod;
    vod.live = lessonLive;
    const SnapshotLessonPtr lesson = m_fixture.lesson(kCourseId, kLessonId).role(LessonRoleTeacher).vod(vod).add();
    QWidget *created = nullptr;
    if (shown) {
        created = open(lesson);
    } else {
        // Made without a frame and not shown, so nothing else owns it; the test deletes it at the
        // end through the guard.
        created = LessonDetailDialog::createDetailDialog(lesson, nullptr);
    }
    const QPointer<QWidget> guard(created);
    // The authorisation reply comes over the same service: after it, anything asked has arrived.
    QTRY_VERIFY(!m_service.requestsFor(WebRoutes::webApiPath(), QStringLiteral("getSchoolAuthInfo")).isEmpty());
    QTest::qWait(300);
    const QList<WebRequestRecord> requests = m_service.requestsFor(kWebLivePath);
    QCOMPARE(!requests.isEmpty(), asked);
    // Checks each request received, not just the first. The lesson id is looked for in the raw
    // bytes because a parsed JSON number can lose digits: as a double, 18446744073709551001
    // becomes 2^64.
    for (const WebRequestRecord &request : requests) {
        QCOMPARE(request.method, QStringLiteral("POST"));
        QVERIFY(request.headers.value("content-type").startsWith("application/json"));
        // The id exactly, as a number, never rounded through a double.
        QVERIFY2(request.body.contains("\"classId\":18446744073709551001"), request.body.constData());
        const QJsonObject body = request.json.object();
        // keys() returns the names sorted, so the order in which the body was written does not
        // matter. The default of -1 below tells a missing or non-numeric region from a real 0.
        QCOMPARE(body.keys(), QStringList({"classId", "region"}));
        QCOMPARE(body.value("region").toInt(-1), 0);
    }
    auto *row = created->findChild<QWidget *>(QStringLiteral("webLiveLinkRow"));
    // isHidden() and not !isVisible(): in a dialog that was never shown nothing is visible, so
    // only the row's own hidden state says something here.
    if (!asked)
        QVERIFY(row->isHidden());
    if (!shown)
        delete guard.data();
}

// The address is far wider than its label and ends in markup. The label may show a shortened form,
// but the dialog's value and the clipboard must hold all of it, tags included.
void TestLessonDetailDialog::webLiveLinkShownAndCopied()
{
    const QString longUrl = QStringLiteral("http://live.example/") + QString(300, QLatin1Char('a')) + QStringLiteral("<b>x</b>");
    m_service.setRoute(kWebLivePath, QString(), WebReply::ok(QJsonObject{{"url", longUrl}}));
    addSetting({{"allowWebLiveReplay", true}, {"allowLiveAndPlayback", true}});
    m_fixture.course(kCourseId).add();
    LessonVod vod;
    vod.playback = true;
    LessonDetailDialog *dialog =
        open(m_fixture.lesson(kCourseId, kLessonId).role(LessonRoleTeacher).vod(vod).add());
    auto *copy = dialog->findChild<QPushButton *>(QStringLiteral("copyLinkButton"));
    auto *link = dialog->findChild<QLabel *>(QStringLiteral("webLiveLinkLabel"));

    // Before any answer, copying does nothing.
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());

    QTRY_COMPARE(dialog->webLiveUrl(), longUrl);
    QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("webLiveLinkRow"))->isVisible());
    QCOMPARE(link->textFormat(), Qt::PlainText);
    QVERIFY(link->text().endsWith(QChar(0x2026)));
    // 240 pixels is the most the shortened text may take, measured in the label's own font.
    QVERIFY(link->fontMetrics().horizontalAdvance(link->text()) <= 240);
    QVERIFY(longUrl.startsWith(link->text().chopped(1)));
    // The shortened address stays clear of the copy button, and the button's words fit inside the dialog.
    const QRect linkRect(link->mapTo(dialog, QPoint()), link->size());
    // Both rectangles are mapped to the dialog's coordinates first; the widgets' own positions are
    // relative to their parents and could not be compared.
    const QRect copyRect(copy->mapTo(dialog, QPoint()), copy->size());
    QVERIFY2(!linkRect.intersects(copyRect), qPrintable(QStringLiteral("link %1,%2 %3 wide, button at %4")
                                                            .arg(linkRect.x()).arg(linkRect.y())
                                                            .arg(linkRect.width()).arg(copyRect.x())));
    QVERIFY(copy->fontMetrics().horizontalAdvance(copy->text()) <= copy->width());
    QVERIFY(dialog->rect().contains(copyRect));
    NuvTest::saveScreenshot(m_frame, QStringLiteral("lessondetail-long-link"));

    QTest::mouseClick(copy, Qt::LeftButton);
    // Compared with the full address, so copying the label's shortened text would fail.
    QCOMPARE(QGuiApplication::clipboard()->text(), longUrl);
}

// The dialog stays disabled until the school's authorisation has come. The link's answer, which
// arrives during the 800 ms delay, must not end that wait early, and isLoading() has to agree with
// the enabled state before and after.
void TestLessonDetailDialog::webLiveAnswerKeepsWaitingForAuthorisation()
{
    // The authorisation reply comes late; the web-live answer arrives first.
    m_service.setRoute(WebRoutes::webApiPath(), QStringLiteral("getSchoolAuthInfo"),
                       authReply(kSchoolId, 1, 2).delayed(800));
    addSetting({{"allowWebLiveReplay", true}, {"allowLiveAndPlayback", true}});
    m_fixture.course(kCourseId).add();
    LessonVod vod;
    vod.live = true;
    LessonDetailDialog *dialog =
        open(m_fixture.lesson(kCourseId, kLessonId).role(LessonRoleTeacher).vod(vod).add());
    QVERIFY(!dialog->isEnabled());
    QTRY_VERIFY(!dialog->webLiveUrl().isEmpty());
    QVERIFY(!dialog->isEnabled());
    QVERIFY(dialog->isLoading());
    QTRY_VERIFY(dialog->isEnabled());
    QVERIFY(!dialog->isLoading());
}

// A valid service needs the right school id, status 3 and service state 1; the refused rows spoil
// one of these or the whole reply. With a valid service, mode 3 further needs recording or camera
// recording to be on. The refused replies must still enable the dialog, which the test waits for
// in every row.
void TestLessonDetailDialog::authorisationReply_data()
{
    QTest::addColumn<WebReply>("reply");
    QTest::addColumn<int>("flags");        // the lesson's recording flags when the dialog opens
    QTest::addColumn<int>("flagsLater");   // -1, or the flags the engine gets while it is open
    QTest::addColumn<bool>("serviceValid");
    QTest::addColumn<int>("mode");
    // An ended lesson of a course the user manages, recorded: Edit only with a valid service.
    QTest::newRow("valid service") << authReply(kSchoolId, 3, 1) << int(FlagRecord) << -1 << true << 3;
    QTest::newRow("service state 2") << authReply(kSchoolId, 3, 2) << int(FlagRecord) << -1 << false << 4;
    QTest::newRow("status 1") << authReply(kSchoolId, 1, 1) << int(FlagRecord) << -1 << false << 4;
    QTest::newRow("other school") << authReply(kSchoolId - 1, 3, 1) << int(FlagRecord) << -1 << false << 4;
    QTest::newRow("not JSON") << WebReply::raw("<html>") << int(FlagRecord) << -1 << false << 4;
    QTest::newRow("error") << WebReply::error(5, QStringLiteral("no")) << int(FlagRecord) << -1 << false << 4;
    QTest::newRow("valid service, not recorded") << authReply(kSchoolId, 3, 1) << 0 << -1 << true << 4;
    // The flags change before the authorisation comes: the rule reads the new ones.
    QTest::newRow("valid service, recording turned on") << authReply(kSchoolId, 3, 1).delayed(300) << 0
                                                        << int(FlagRecord) << true << 3;
    QTest::newRow("valid service, camera recording turned on")
        << authReply(kSchoolId, 3, 1).delayed(300) << 0 << int(FlagCamera) << true << 3;
    QTest::newRow("valid service, recording turned off") << authReply(kSchoolId, 3, 1).delayed(300)
                                                         << int(FlagRecord) << 0 << true << 4;
}

// The lesson began 7200 s ago and has state 3, which the buttons test expects to end in Close for
// the owner. Mode 3 here can therefore be put down to the service reply and the recording flags.
void TestLessonDetailDialog::authorisationReply()
{
    QFETCH(WebReply, reply);
    QFETCH(int, flags);
    QFETCH(int, flagsLater);
    QFETCH(bool, serviceValid);
    QFETCH(int, mode);
    m_service.setRoute(WebRoutes::webApiPath(), QStringLiteral("getSchoolAuthInfo"), reply);
    NuvTest::CourseBuilder course = m_fixture.course(kCourseId);
    course.detail().ownerUid = kMe;
    course.add();
    LessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId)
                                          .role(LessonRoleTeacher)
                                          .state(3)
                                          .startsAt(kNow - 7200)
                                          .vod(vodOf(flags))
                                          .add());
    QVERIFY(!dialog->isEnabled());
    // The new flags are delivered while the reply is still on its 300 ms delay. The check that the
    // dialog is still disabled confirms that order; otherwise the row would test flags that change
    // after the decision.
    if (flagsLater >= 0) {
        courses()->setLessonVod(kLessonId, vodOf(flagsLater));
        QVERIFY(handedOut(courses()->getLessonVod(kSchoolId, kCourseId, kLessonId)));
        QVERIFY(!dialog->isEnabled());
    }
    QTRY_VERIFY(dialog->isEnabled());
    QTest::qWait(50);
    const QList<WebRequestRecord> asked = m_service.requestsFor(WebRoutes::webApiPath(), QStringLiteral("getSchoolAuthInfo"));
    // Opening the dialog must ask once and no more, even when the flags change meanwhile. The id
    // is compared digit by digit as text.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().fields.value("SID"), QString::number(kSchoolId));
    QCOMPARE(dialog->isSchoolServiceValid(), serviceValid);
    QCOMPARE(dialog->okButtonMode(), mode);
}

// Closing hides the frame at once, while the dialog itself is deleted later from the event loop.
// Between the two it can still receive engine signals, and the removal of its lesson is sent in
// just that gap.
void TestLessonDetailDialog::closesOnce()
{
    m_fixture.course(kCourseId).add();
    LessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId).add());
    QTRY_VERIFY(dialog->isEnabled());
    QPointer<LessonDetailDialog> guard(dialog);
    QSignalSpy destroyed(dialog, &QObject::destroyed);
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("okButton"));
    QCOMPARE(ok->text(), qtTrId("ID_Close"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(m_frame->isHidden());
    // The removal after the click finds the dialog closing: nothing more happens.
    courses()->removeLesson(kLessonId);
    // Waiting runs the event loop, which carries out the pending deletion.
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(destroyed.size(), 1);
}

// Another lesson of the same course is removed first, so that a dialog reacting to any removal in
// its course would be caught.
void TestLessonDetailDialog::otherLessonsIgnored()
{
    m_fixture.course(kCourseId).add();
    m_fixture.lesson(kCourseId, kLessonId + 1).add();
    LessonDetailDialog *dialog = open(m_fixture.lesson(kCourseId, kLessonId).add());
    QPointer<LessonDetailDialog> guard(dialog);
    courses()->removeLesson(kLessonId + 1);
    // Time for a wrongly started closing to finish, since deletion does not happen at once.
    QTest::qWait(50);
    QVERIFY(guard);
    QVERIFY(m_frame->isVisible());
    // Its own removal closes it and hides the frame.
    courses()->removeLesson(kLessonId);
    QTRY_VERIFY(guard.isNull());
    QVERIFY(m_frame->isHidden());
}

// Fills as much of the dialog as one lesson can and saves a picture of it. The checks before the
// picture make sure that the late answers (users, settings, link) are in, so that it does not show
// a half-filled dialog.
void TestLessonDetailDialog::picture()
{
    addSetting({{"allowWebLiveReplay", true}, {"allowLiveAndPlayback", true}, {"courseStudentNum", 50}});
    NuvTest::CourseBuilder course = m_fixture.course(kCourseId);
    course.detail().ownerUid = kMe;
    course.add();
    NuvTest::ClusterBuilder cluster = m_fixture.cluster(kCourseId);
    QList<LessonListener> listeners{NuvTest::EngineFixture::listener(11, LessonRoleTeacher),
                                    NuvTest::EngineFixture::listener(12, LessonRoleAssistant)};
    cluster.member(11, QStringLiteral("Ms Rivera")).member(12, QStringLiteral("Tom Lee"));
    const QStringList students{"Ann", "Ben", "Cleo", "Dan", "Eve", "Finn", "Gus"};
    // The students get uids from 100 up, clear of the teacher's 11 and the assistant's 12. Seven
    // of them with the setting of 50 give the "(7/50)" awaited below.
    for (int i = 0; i < students.size(); ++i) {
        cluster.member(100 + i, students.at(i));
        listeners.append(NuvTest::EngineFixture::listener(100 + i, LessonRoleStudent));
    }
    cluster.add();
    LessonVod vod;
    vod.record = true;
    vod.live = true;
    vod.playback = true;
    // An ended lesson with its report: the playback, report and evaluation entries show.
    NuvTest::LessonBuilder builder = m_fixture.lesson(kCourseId, kLessonId)
                                         .name(QStringLiteral("Algebra - 3"))
                                         .role(LessonRoleTeacher)
                                         .state(3)
                                         .startsAt(kNow - 7200)
                                         .studyReport(true)
                                         .vod(vod)
                                         .listeners(listeners);
    builder.detail().seatCount = 7;
    builder.detail().resolutionCode = 1;
    LessonDetailDialog *dialog = open(builder.add());
    QTRY_VERIFY(dialog->isEnabled());
    QTRY_VERIFY(!dialog->webLiveUrl().isEmpty());
    QTRY_COMPARE(labelText(dialog, "studentCountLabel"), QStringLiteral("(7/50)"));
    QCOMPARE(labelText(dialog, "lessonNameLabel"), QStringLiteral("Algebra - 3"));
    QTRY_VERIFY(dialog->findChild<QWidget *>(QStringLiteral("recordBtnWidget"))->isVisible());
    QStringList entries;
    // Collects the visible entries in the order of this list, not their order on screen.
    // "kejianBanShu" is among those looked for but must not be visible for this lesson.
    for (const char *name : {"playBack", "kejianBanShu", "studyReport", "kehouPingJia"}) {
        if (auto *entry = dialog->findChild<QWidget *>(QString::fromLatin1(name)); entry && entry->isVisible())
            entries << QString::fromLatin1(name);
    }
    QCOMPARE(entries, QStringList({"playBack", "studyReport", "kehouPingJia"}));
    QTest::qWait(50);
    NuvTest::saveScreenshot(m_frame, QStringLiteral("lessondetaildialog"));
}


// The moc output is included after this because the Q_OBJECT class is defined in a .cpp file; it
// needs the full class above it.
NUV_TEST_MAIN(TestLessonDetailDialog)
#include "tst_lessondetaildialog.moc"

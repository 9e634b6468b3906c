/*
 * Drives a real DateLessonListWidget over the engine singletons and a local web service, then
 * checks what the user sees (pages, pixels, tips) and what goes out (bus signals, web requests). A
 * test typically adds lessons, builds the list with makeList(), calls showDate() and takes its
 * click points from card(), in that order, because the points come from rows already laid out. The
 * engines, settings and service are shared between tests, so init() resets them, and cleanup()
 * destroys the list before it clears the course data.
 */
#include "NuvCommon/imsignalobject.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/iclassroommgr.h"
#include "NuvUtils/nuvnetworktask.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvtreeview.h"
#include "coursearrowwidget/coursearrowwidget.h"
#include "datelessonlistwidget/datelessonlistwidget.h"
#include "datelessonmodel/datelessonmodel.h"
#include "extensionsystem/extension.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "wechatserveraccounttipwidget/wechatserveraccounttipwidget.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

using namespace NuvEngine;

namespace {

constexpr quint64 School = 12;
constexpr quint64 Course = 120;
constexpr quint64 Me = 0x7000000000000021ULL; // beyond 2^53: the notice's UID must stay exact

const QDate Day(2026, 3, 10);
const QDate NextDay(2026, 3, 11);
const QString CheckDisplay = QStringLiteral("/zero-user-wx/public/checkDisplay");

const NuvTest::EngineFixture fixture(School);

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// Seconds since the epoch for a local time of day, so lessons and clock agree in whatever time
// zone the tests run.
qint64 at(const QDate &date, int hour, int minute = 0)
{
    return QDateTime(date, QTime(hour, minute)).toSecsSinceEpoch();
}

// Ten minutes before the 9:00 lesson. init() makes this the engine's clock, so whether a card
// offers enter or prepare doesn't depend on when the tests run. It is computed from Day at
// start-up, so it has to stay below Day in this file.
const qint64 Now = at(Day, 8, 50);

// The host's classroom service, as the test drives it.
class FakeClassRoomMgr : public IClassRoomMgr
{
public:
    // Slots connected directly run before the emit returns, so a test can look at the list right
    // after this call.
    void respond(quint64 courseId, quint64 lessonId, uint code)
    {
        emit startupClassroomResponse(courseId, lessonId, code);
    }
};

// The lessons of Day, one row each in this order: 300 the teacher enters (9:00), 301 the teacher
// prepares (14:00) and 302 the student attended, with its report and recording (7:00).
void addDayLessons()
{
    fixture.lesson(Course, 300).role(LessonRoleTeacher).startsAt(at(Day, 9)).add(CourseEngine::EnSourceHeld);
    fixture.lesson(Course, 301).role(LessonRoleTeacher).startsAt(at(Day, 14)).add(CourseEngine::EnSourceHeld);
    // The recording flag and the study report go with the icons that rowActionsOnTheBus clicks in
    // slot 2 and slot 0.
    LessonVod recorded;
    recorded.record = true;
    fixture.lesson(Course, 302)
        .startsAt(at(Day, 7))
        .state(LessonStateEnded)
        .studyReport()
        .vod(recorded)
        .add(CourseEngine::EnSourceHeld);
}

// Where to click on one lesson's card, in viewport coordinates. The slots count from the right, so
// slot[0] is the rightmost icon. The points are a snapshot: once the rows move they belong to
// whatever lies there, which reSortBetweenPressAndRelease relies on.
struct Card
{
    QRect row;
    QPoint action;
    QPoint slot[3];
    QPoint body;
};

} // namespace

class TestDateLessonListWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void datePages();
    void rowActionsOnTheBus_data();
    void rowActionsOnTheBus();
    void pendingStartDisablesEnter();
    void reSortBetweenPressAndRelease_data();
    void reSortBetweenPressAndRelease();
    void hoverColoursAndTips();
    void notice_data();
    void notice();
    void closingTheNotice();
    void languageChange();
    void missingFlagsAskedOncePerLesson();

private:
    std::unique_ptr<DateLessonListWidget> makeList(bool show = true);
    // These lookups go through m_list, so they need a list that makeList() has already built.
    NuvTreeView *view() const { return m_list->findChild<NuvTreeView *>(QStringLiteral("view")); }
    DateLessonModel *model() const { return m_list->findChild<DateLessonModel *>(); }
    WeChatServerAccountTipWidget *tip() const { return m_list->findChild<WeChatServerAccountTipWidget *>(); }
    Card card(quint64 lessonId) const;
    // grab() renders the viewport on the spot, so a colour can be read without waiting for a paint
    // event. The point is used directly as an image pixel, which matches a device pixel ratio of
    // 1.
    QColor pixel(const QPoint &point) const { return view()->viewport()->grab().toImage().pixelColor(point); }
    void moveTo(const QPoint &point);
    void click(const QPoint &point, Qt::MouseButton button = Qt::LeftButton);
    // Shows the date and lets the view lay its rows out (its scroll bars settle from the loop).
    void showDate(const QDate &date);
    // Sends a post to the service after the widget was built: once it is in, a post the
    // widget made would be in too.
    bool sendMarker();
    QList<WebRequestRecord> noticeRequests() const { return m_service.requestsFor(CheckDisplay); }

    LocalWebService m_service;
    std::unique_ptr<DateLessonListWidget> m_list;
    // Objects a test has put in the extension pool. The test class owns them, and cleanup()
    // removes and deletes them even when a check ended the test early.
    QList<QObject *> m_poolObjects;
};

void TestDateLessonListWidget::initTestCase()
{
    // QSignalSpy keeps signal arguments as QVariants, so the types the signals carry, such as the
    // shared pointers, must be known to the meta-type system before a spy is made.
    CoreEngine::registerMetaTypes();
    ContactsEngine::registerMetaTypes();
    qRegisterMetaType<QSharedPointer<SnapshotLesson>>();
    qRegisterMetaType<QSharedPointer<OpaqueCommonPod>>();
    // Started once for the whole run. init() clears its routes and requests but leaves it running.
    QVERIFY(m_service.start());
    NuvTest::pointEnginesAt(m_service, NuvTest::WebApiBaseUrl | NuvTest::WebBaseUrl);
    // Without a catalogue qtTrId() returns the bare ID, and checks against real text, such as the
    // group title in datePages, would fail.
    QVERIFY(NuvTest::installCatalogue());
}

void TestDateLessonListWidget::init()
{
    // The engines are emptied before the sign-in and the course are set up, so that what the tests
    // build on comes after the reset.
    courses()->clear();
    ContactsEngine::instance()->reset();
    NuvTest::EngineFixture::signIn(Me);
    courses()->setClock([] { return Now; });
    fixture.course(Course).name(QStringLiteral("Physics")).add();
    // English is enough to keep the list from asking for the notice, as the "en: no request" row
    // shows. Tests about other things therefore see no such request.
    NuvSettings::instance()->setUiLang(QStringLiteral("en"));
    NuvSettings::instance()->setBackgroundConfig(QStringLiteral("weixinNotice"), QVariant());
    CoreEngine::instance()->setFeatureFlag(QStringLiteral("weixinNotice_HuiDu"), QVariant());
    NuvTrack::instance()->clear();
    m_service.clearRoutes();
    m_service.clearRequests();
}

void TestDateLessonListWidget::cleanup()
{
    // The list goes first, while the pool objects and the course data it works with still exist.
    m_list.reset();
    for (QObject *object : qAsConst(m_poolObjects)) {
        // Taken out of the pool before the delete, so the pool is never left with a dangling
        // pointer.
        Extension::instance()->removeObject(object);
        delete object;
    }
    m_poolObjects.clear();
    courses()->clear();
    courses()->setClock({});
}

// Returns null when the window isn't exposed in time. QVERIFY can't be used here because its bare
// return doesn't compile in a function that returns a value, so the check is left to the caller.
std::unique_ptr<DateLessonListWidget> TestDateLessonListWidget::makeList(bool show)
{
    auto list = std::make_unique<DateLessonListWidget>();
    // A fixed size keeps the rows' geometry, and so the points from card(), the same from run to
    // run.
    list->resize(544, 648);
    if (show) {
        list->show();
        if (!QTest::qWaitForWindowExposed(list.get()))
            return nullptr;
    }
    return list;
}

// Walks the model's two levels, groups and then the lessons in them, and stops at the first group
// that holds the lesson. The lesson must be in the model: with an unknown ID the index stays
// invalid and the points mean nothing.
Card TestDateLessonListWidget::card(quint64 lessonId) const
{
    QModelIndex index;
    const DateLessonModel *m = model();
    for (int g = 0; g < m->rowCount() && !index.isValid(); ++g) {
        for (int r = 0; r < m->rowCount(m->index(g, 0)); ++r) {
            const QModelIndex candidate = m->index(r, 0, m->index(g, 0));
            if (candidate.data(DateLessonModel::SnapshotLessonRole).value<SnapshotLessonPtr>()->lessonId == lessonId)
                index = candidate;
        }
    }
    Card c;
    c.row = view()->visualRect(index);
    // The Part's geometry: a card ends 10 px above its row, 10 px before its right edge.
    const int right = c.row.left() + c.row.width() - 10;
    // The right edge above is left + width - 10 rather than QRect::right(), which is one pixel
    // less. For a row at x = 0 that is 544 wide it is 534, which puts the action point at x = 487.
    const int top = c.row.top();
    c.action = QPoint(right - 47, top + 40);
    // Icons sit 40 px apart, counted leftwards. With the right edge at 534 their centres are at x
    // = 504, 464 and 424. The 26 is the icon's top within the row, which hoverColoursAndTips uses
    // again, and 14 more reaches the centre.
    for (int i = 0; i < 3; ++i)
        c.slot[i] = QPoint(right - 16 - 14 - i * 40, top + 26 + 14);
    c.body = QPoint(c.row.left() + 60, top + 60);
    return c;
}

// The event is sent straight to the viewport, so it has been handled when this returns, and the
// real cursor stays where it is. No button is reported as held.
void TestDateLessonListWidget::moveTo(const QPoint &point)
{
    QWidget *viewport = view()->viewport();
    QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

void TestDateLessonListWidget::click(const QPoint &point, Qt::MouseButton button)
{
    // A real pointer arrives before it presses, so the list gets its hover position before the
    // click.
    moveTo(point);
    QTest::mouseClick(view()->viewport(), button, {}, point);
}

void TestDateLessonListWidget::showDate(const QDate &date)
{
    m_list->setDate(date);
    // Handling one layout event can post another, hence several rounds instead of one.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// Returns false if the marker hasn't arrived within 5 seconds. It gives tests that expect no
// request something definite to wait for. init() empties the recorded requests, so a marker from
// an earlier test isn't counted.
bool TestDateLessonListWidget::sendMarker()
{
    const QUrl url(m_service.baseUrl() + QStringLiteral("/marker"));
    NuvNetworkUtil::instance()->getPostByUrlEncodeTask(url, {{QStringLiteral("marker"), 1}})->run();
    return QTest::qWaitFor([this] { return !m_service.requestsFor(QStringLiteral("/marker")).isEmpty(); }, 5000);
}

void TestDateLessonListWidget::datePages()
{
    addDayLessons();
    m_list = makeList();
    QVERIFY(m_list);
    auto *pages = m_list->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    // The empty day comes first, so the lessons page below has to replace the empty page rather
    // than just be there from the start.
    showDate(NextDay);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("page_empty"));
    QCOMPARE(m_list->findChild<QLabel *>(QStringLiteral("label_date"))->text(), QStringLiteral("11"));
    NuvTest::saveScreenshot(m_list.get(), QStringLiteral("datelessonlist-empty"));
    showDate(Day);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("page_lessons"));
    // Every group is open. The first holds the lessons the user teaches and those she assists.
    QCOMPARE(model()->rowCount(), 2);
    // The 2 counts lessons 300 and 301, both given the teacher role. 302 has no role set and lands
    // in the second group.
    QCOMPARE(model()->index(0, 0).data().toString(), QStringLiteral("Lessons I teach or assist (2)"));
    for (int g = 0; g < model()->rowCount(); ++g)
        QVERIFY(view()->isExpanded(model()->index(g, 0)));
    // The style sheet's background shows around the list.
    QCOMPARE(m_list->grab().toImage().pixelColor(5, 5), QColor(QStringLiteral("#F3F3F3")));
    NuvTest::saveScreenshot(m_list.get(), QStringLiteral("datelessonlist-lessons"));
}

void TestDateLessonListWidget::rowActionsOnTheBus_data()
{
    QTest::addColumn<quint64>("lessonId");
    QTest::addColumn<QString>("where"); // "action", "body", or "slotN"
    QTest::addColumn<QString>("busSignal");

    // The streamed type must match the column's exactly: a plain 300 would be an int and be
    // rejected for a quint64 column. The last value is a key of the spies map in
    // rowActionsOnTheBus.
    QTest::newRow("enter") << quint64(300) << "action" << "enter";
    QTest::newRow("prepare") << quint64(301) << "action" << "prepare";
    QTest::newRow("card body") << quint64(301) << "body" << "view";
    QTest::newRow("study report") << quint64(302) << "slot0" << "studyReport";
    QTest::newRow("evaluation") << quint64(302) << "slot1" << "evaluate";
    QTest::newRow("playback") << quint64(302) << "slot2" << "playback";
}

// One left click on a given part of a card must raise exactly one bus signal, for the right
// lesson. All six signals are watched, so a click that raises the wrong one, or a second one, is
// caught too.
void TestDateLessonListWidget::rowActionsOnTheBus()
{
    QFETCH(quint64, lessonId);
    QFETCH(QString, where);
    QFETCH(QString, busSignal);

    addDayLessons();
    m_list = makeList();
    QVERIFY(m_list);
    showDate(Day);

    ImSignalObject *bus = ImSignalObject::instance();
    // A QSignalSpy is a QObject and can't be copied, while QMap stores copies of its values, so
    // the map holds shared pointers to the spies.
    const QMap<QString, std::shared_ptr<QSignalSpy>> spies {
        {QStringLiteral("enter"), std::make_shared<QSignalSpy>(bus, &ImSignalObject::signalEnterClassroom)},
        {QStringLiteral("prepare"), std::make_shared<QSignalSpy>(bus, &ImSignalObject::signalEnterPrepareClassroom)},
        {QStringLiteral("view"), std::make_shared<QSignalSpy>(bus, &ImSignalObject::signalViewClicked)},
        {QStringLiteral("playback"), std::make_shared<QSignalSpy>(bus, &ImSignalObject::signalPlaybackClicked)},
        {QStringLiteral("studyReport"), std::make_shared<QSignalSpy>(bus, &ImSignalObject::signalStudyReportClicked)},
        {QStringLiteral("evaluate"), std::make_shared<QSignalSpy>(bus, &ImSignalObject::signalEvaluateClicked)},
    };
    const Card c = card(lessonId);
    // For the slots the last character is the index: "slot2" gives slot[2], the icon furthest to
    // the left.
    const QPoint point = where == QLatin1String("action") ? c.action
                         : where == QLatin1String("body") ? c.body
                                                           : c.slot[where.right(1).toInt()];
    // A right click does nothing anywhere on the card.
    click(point, Qt::RightButton);
    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 0);
    // The counts were all 0 up to here, so what the spies hold afterwards comes from this click.
    click(point);
    for (auto it = spies.cbegin(); it != spies.cend(); ++it)
        QCOMPARE(it.value()->count(), it.key() == busSignal ? 1 : 0);
    const QList<QVariant> args = spies.value(busSignal)->first();
    QCOMPARE(args.at(0).value<SnapshotLessonPtr>()->lessonId, lessonId);
    QCOMPARE(args.at(1).toInt(), 16);
    // The signals differ in length. Where there is a third argument, it must be a null pointer.
    if (args.size() > 2)
        QVERIFY(args.at(2).value<QSharedPointer<OpaqueCommonPod>>().isNull());
}

// After an answer with code 2 the lesson's enter button ignores clicks until another answer for
// the same lesson arrives, here code 3. The entered count shows it: 1 after the first click, still
// 1 while the start is pending, 2 at the end.
void TestDateLessonListWidget::pendingStartDisablesEnter()
{
    // Recorded for cleanup() before anything can fail, and put in the pool before the list is
    // built, so it is there whenever the list looks for it.
    auto *service = new FakeClassRoomMgr;
    m_poolObjects.append(service);
    Extension::instance()->addObject(service);
    addDayLessons();
    m_list = makeList();
    QVERIFY(m_list);
    QSignalSpy entered(ImSignalObject::instance(), &ImSignalObject::signalEnterClassroom);

    // Before any date is shown the answers are not followed.
    service->respond(Course, 300, 2);
    showDate(Day);
    const Card c = card(300);
    // Samples the button's fill 40 px left of the click point and 30 px above it, which is right -
    // 87 and top + 10 in the terms of card().
    const QColor plain = pixel(c.action + QPoint(-40, -30));
    QCOMPARE(plain, QColor(QStringLiteral("#009265")));
    click(c.action);
    // The click goes through, so the answer sent before showDate() left no mark on the lesson.
    QCOMPARE(entered.count(), 1);

    service->respond(Course, 300, 2);
    moveTo(c.action);
    // Press and release are sent apart so the colour can be read while the button is held down.
    QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, c.action);
    // Neither the hover nor the press colour: the button looks as before.
    QCOMPARE(pixel(c.action + QPoint(-40, -30)), plain);
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, c.action);
    QCOMPARE(entered.count(), 1);
    NuvTest::saveScreenshot(m_list.get(), QStringLiteral("datelessonlist-enter-pending"));

    // Another lesson's answer changes nothing; this lesson's next answer enables it again.
    service->respond(Course, 301, 0);
    click(c.action);
    QCOMPARE(entered.count(), 1);
    // An answer with a code other than 2 for the same lesson ends the wait. The 0 sent above was
    // for 301 and so left 300 disabled.
    service->respond(Course, 300, 3);
    click(c.action);
    QCOMPARE(entered.count(), 2);
}

void TestDateLessonListWidget::reSortBetweenPressAndRelease_data()
{
    QTest::addColumn<bool>("dateSignal");
    // The engine announces a moved start with the lesson's change and its date's change (the
    // date reloads the list); an engine may also announce the lesson's change alone.
    QTest::newRow("lesson and date announced") << true;
    QTest::newRow("lesson announced alone") << false;
}

// A press belongs to the lesson it landed on, not to the place on screen. If the rows move before
// the release, nothing may be entered: neither the lesson pressed nor the one now under the
// pointer.
void TestDateLessonListWidget::reSortBetweenPressAndRelease()
{
    QFETCH(bool, dateSignal);

    // Two lessons the teacher can enter: 300 at 9:00 above 303 at 9:10.
    fixture.lesson(Course, 300).role(LessonRoleTeacher).startsAt(at(Day, 9)).add(CourseEngine::EnSourceHeld);
    fixture.lesson(Course, 303).role(LessonRoleTeacher).startsAt(at(Day, 9, 10)).add(CourseEngine::EnSourceHeld);
    m_list = makeList();
    QVERIFY(m_list);
    showDate(Day);
    QSignalSpy entered(ImSignalObject::instance(), &ImSignalObject::signalEnterClassroom);

    const Card first = card(300);
    QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, first.action);
    // 300 moves below 303 before the button comes up: the row under the pointer is now 303's.
    SnapshotLesson moved = *courses()->snapshotLesson(300);
    // 9:20 is later than the 9:10 of lesson 303, so the two swap places. The end moves along to
    // 10:05, 45 minutes after the new start, which keeps the lesson's times in order.
    moved.startTime = at(Day, 9, 20);
    moved.endTime = moved.startTime + 45 * 60;
    if (dateSignal) {
        courses()->updateLesson(moved);
    } else {
        {
            // Silences the engine's own signals during the update. The inner block ends the
            // silence before the emit below, which would otherwise be blocked as well.
            const QSignalBlocker quiet(courses());
            courses()->updateLesson(moved);
        }
        emit courses()->signalLessonInfoChanged(School, Course, 300);
    }
    // Confirms that the swap has taken place: 303 now fills the rectangle 300 had, so the release
    // below lands on 303's button. Without this the test could pass with the rows unmoved.
    QCOMPARE(card(303).row, first.row);
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, first.action);
    QCOMPARE(entered.count(), 0);

    // A fresh click enters the lesson now shown there.
    click(first.action);
    QCOMPARE(entered.count(), 1);
    // 303 is entered from the point that was taken from 300's card, so the new click follows the
    // current rows.
    QCOMPARE(entered.first().at(0).value<SnapshotLessonPtr>()->lessonId, quint64(303));
}

// Follows the enter button through its plain, hover and pressed colours, then checks the tip over
// the icons of an ended lesson. Colours and tip are read right after each event, with no event
// loop in between.
void TestDateLessonListWidget::hoverColoursAndTips()
{
    addDayLessons();
    m_list = makeList();
    QVERIFY(m_list);
    showDate(Day);

    const Card enter = card(300);
    const QPoint fill = enter.action + QPoint(-40, -30);
    QCOMPARE(pixel(fill), QColor(QStringLiteral("#009265")));
    moveTo(enter.action);
    QCOMPARE(pixel(fill), QColor(QStringLiteral("#0C8962")));
    QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, enter.action);
    QCOMPARE(pixel(fill), QColor(QStringLiteral("#00835A")));
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, enter.action);
    // The pointer has to leave the button before the plain colour is expected back, since a
    // release alone leaves it hovering there.
    moveTo(enter.body);
    QCOMPARE(pixel(fill), QColor(QStringLiteral("#009265")));

    // The prepare button keeps its colour under the pointer.
    const Card prepare = card(301);
    moveTo(prepare.action);
    QCOMPARE(pixel(prepare.action + QPoint(-40, -30)), QColor(QStringLiteral("#009265")));

    // An icon under the pointer shows its tip above the icon; leaving it hides the tip.
    const Card after = card(302);
    moveTo(after.slot[1]);
    // The tip is a window of its own, so it is looked for among the application's top-level
    // widgets rather than under the view.
    const QList<CourseArrowWidget *> tips = [] {
        QList<CourseArrowWidget *> found;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *tip = dynamic_cast<CourseArrowWidget *>(w))
                found << tip;
        }
        return found;
    }();
    // One widget serves all the icons. The checks below keep using this pointer and expect its
    // text to change from icon to icon.
    QCOMPARE(tips.size(), 1);
    CourseArrowWidget *tip = tips.first();
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->text(), qtTrId("ID_datelesson_Evaluation"));
    // Converted to global coordinates because a top-level window's geometry is given in them. 26
    // is the icon's top within the row, as in card().
    const QPoint slotTop = view()->viewport()->mapToGlobal(QPoint(after.slot[1].x(), after.row.top() + 26));
    // QRect::center() rounds when the width is even: left 0 and width 10 give 4, not 4.5. One
    // pixel of difference is therefore allowed.
    QVERIFY2(qAbs(tip->geometry().center().x() - slotTop.x()) <= 1, qPrintable(QString::number(tip->geometry().center().x())));
    // y grows downwards, so a bottom edge at or before the icon's top means the tip lies above the
    // icon.
    QVERIFY(tip->geometry().bottom() <= slotTop.y());
    NuvTest::saveScreenshot(m_list.get(), QStringLiteral("datelessonlist-hover"));
    // The pointer goes straight from one icon to the next, so the text has to change without the
    // tip being hidden first.
    moveTo(after.slot[0]);
    QCOMPARE(tip->text(), qtTrId("ID_ClusterInfoDisplay_LearningReport"));
    moveTo(after.body);
    QVERIFY(!tip->isVisible());
    moveTo(after.slot[2]);
    QCOMPARE(tip->text(), qtTrId("ID_lesson_RecordVideo"));
    QVERIFY(tip->isVisible());
    // Leaving the list hides it too.
    QEvent leave(QEvent::Leave);
    // moveTo() never moves the real cursor, so the leave has to be sent by hand.
    QApplication::sendEvent(view()->viewport(), &leave);
    QVERIFY(!tip->isVisible());
}

// Asking and showing are separate expectations, since the list may ask and be told not to show.
// The request needs zh and at least one of the two flags. An invalid QVariant stands for a flag
// that isn't set, and the text "1" counts as on.
void TestDateLessonListWidget::notice_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QVariant>("notice");
    QTest::addColumn<QVariant>("grayNotice");
    QTest::addColumn<QJsonObject>("reply"); // empty: the service answers with an error
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("shows");

    const QJsonObject markup {{QStringLiteral("display"), 1}, {QStringLiteral("content"), QStringLiteral("<b>x</b>")}};
    QTest::newRow("zh, notice on: shown as plain text") << "zh" << QVariant(1) << QVariant() << markup << true << true;
    QTest::newRow("zh, on by the gray flag") << "zh" << QVariant(0) << QVariant(QStringLiteral("1")) << markup << true
                                            << true;
    // Display alone decides: a notice with empty content is still shown.
    QTest::newRow("zh, display as text, empty content")
        << "zh" << QVariant(1) << QVariant()
        << QJsonObject {{QStringLiteral("display"), QStringLiteral("1")}, {QStringLiteral("content"), QString()}}
        << true << true;
    QTest::newRow("zh, display 0") << "zh" << QVariant(1) << QVariant()
                                  << QJsonObject {{QStringLiteral("display"), 0}, {QStringLiteral("content"), QStringLiteral("x")}}
                                  << true << false;
    QTest::newRow("zh, failed reply") << "zh" << QVariant(1) << QVariant() << QJsonObject() << true << false;
    QTest::newRow("zh, both flags off") << "zh" << QVariant(0) << QVariant(0) << markup << false << false;
    QTest::newRow("en: no request") << "en" << QVariant(1) << QVariant(1) << markup << false << false;
}

void TestDateLessonListWidget::notice()
{
    QFETCH(QString, lang);
    QFETCH(QVariant, notice);
    QFETCH(QVariant, grayNotice);
    QFETCH(QJsonObject, reply);
    QFETCH(bool, asks);
    QFETCH(bool, shows);

    // Language, flags and route are all in place before the list is built, because a new list can
    // ask without any date being shown, as the end of closingTheNotice relies on.
    NuvSettings::instance()->setUiLang(lang);
    NuvSettings::instance()->setBackgroundConfig(QStringLiteral("weixinNotice"), notice);
    CoreEngine::instance()->setFeatureFlag(QStringLiteral("weixinNotice_HuiDu"), grayNotice);
    // An empty reply object selects the error answer, which is how the "failed reply" row gets
    // one.
    m_service.setRoute(CheckDisplay, QString(),
                       reply.isEmpty() ? WebReply::error(2, QStringLiteral("no")) : WebReply::ok(reply));
    m_list = makeList();
    QVERIFY(m_list);
    showDate(Day);

    QVERIFY(sendMarker());
    if (asks)
        QTRY_COMPARE(noticeRequests().size(), 1);
    // For the rows that expect no request, the marker's arrival gives this 0 its meaning. For the
    // others it also rules out a second request by then.
    QCOMPARE(noticeRequests().size(), asks ? 1 : 0);
    if (asks) {
        const WebRequestRecord request = noticeRequests().first();
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.headers.value(QStringLiteral("content-type")), QStringLiteral("application/x-www-form-urlencoded"));
        // The ID must not pass through a double on its way. At this size doubles are 1024 apart,
        // so 0x7000000000000021 would become 0x7000000000000000.
        QCOMPARE(request.fields.value(QStringLiteral("UID")), QString::number(Me));
        QCOMPARE(request.fields.value(QStringLiteral("source")), QStringLiteral("1"));
    }
    // The reply is handled from the event loop, the fitting after it.
    QTest::qWait(50);
    // Where no notice is expected this is true from the start. The wait above gives one shown by
    // mistake the time to appear.
    QTRY_COMPARE(tip()->isVisible(), shows);
    // The list keeps 24 px free at the top, and gives them up while the notice is there.
    QCOMPARE(m_list->layout()->contentsMargins().top(), shows ? 0 : 24);
    if (shows) {
        const QString content = reply.value(QStringLiteral("content")).toString();
        // The service's text is shown literally, so "<b>x</b>" appears with its tags instead of as
        // bold text.
        QCOMPARE(tip()->textLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(tip()->textLabel()->text(), content);
        // The row's name up to a colon becomes the file name: "zh, notice on: shown as plain text"
        // gives "zh-notice-on". Rows that show the notice need different names before the colon,
        // or their pictures would share one file name.
        NuvTest::saveScreenshot(m_list.get(), QStringLiteral("datelessonlist-notice-%1")
                                                  .arg(QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0))
                                                  .replace(QLatin1Char(' '), QLatin1Char('-'))
                                                  .remove(QLatin1Char(',')));
    }
}

// The close button hides the notice, gives the top margin back and reports one tracking event.
// These are checked straight after the click, so they have to happen within it.
void TestDateLessonListWidget::closingTheNotice()
{
    NuvSettings::instance()->setUiLang(QStringLiteral("zh"));
    NuvSettings::instance()->setBackgroundConfig(QStringLiteral("weixinNotice"), 1);
    m_service.setRoute(CheckDisplay, QString(),
                       WebReply::ok(QJsonObject {{QStringLiteral("display"), 1},
                                                 {QStringLiteral("content"), QStringLiteral("Follow us")}}));
    addDayLessons();
    m_list = makeList();
    QVERIFY(m_list);
    showDate(Day);
    QTRY_VERIFY(tip()->isVisible());
    QCOMPARE(m_list->layout()->contentsMargins().top(), 0);
    // Drops whatever was tracked while the list opened, so the single event counted below is the
    // click's.
    NuvTrack::instance()->clear();

    QTest::mouseClick(tip()->closeButton(), Qt::LeftButton);
    QVERIFY(!tip()->isVisible());
    QCOMPARE(m_list->layout()->contentsMargins().top(), 24);
    const QList<NuvTrackEventPod> events = NuvTrack::instance()->events();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().event, QStringLiteral("ServiceNumberFollowGguide"));
    QCOMPARE(events.first().params.value(QStringLiteral("action")).toString(), QStringLiteral("关闭"));
    // Nothing is stored: another list asks again.
    m_service.clearRequests();
    // The new list is built before the assignment destroys the old one, so both exist for a
    // moment. The requests were cleared just above, so the one awaited here is new.
    m_list = makeList();
    QTRY_COMPARE(noticeRequests().size(), 1);
}

// Changing the language must redraw the date labels in place for the date already shown, without
// loading the lessons again.
void TestDateLessonListWidget::languageChange()
{
    addDayLessons();
    m_list = makeList();
    QVERIFY(m_list);
    m_list->setLanguage(QLocale(QLocale::English, QLocale::UnitedKingdom));
    showDate(Day);
    QCOMPARE(m_list->findChild<QLabel *>(QStringLiteral("label_month"))->text(), QStringLiteral("Mar"));
    QCOMPARE(m_list->findChild<QLabel *>(QStringLiteral("label_week"))->text(), QStringLiteral("Tuesday"));

    // Made after showDate(), so it counts only reloads that come after the date's own.
    QSignalSpy reloads(model(), &DateLessonModel::signalDataReseted);
    m_list->setLanguage(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(m_list->findChild<QLabel *>(QStringLiteral("label_date"))->text(), QStringLiteral("10"));
    // Taken from QLocale rather than written out, because the short German month name depends on
    // the locale data in use.
    QCOMPARE(m_list->findChild<QLabel *>(QStringLiteral("label_month"))->text(), QLocale(QLocale::German).toString(Day, "MMM"));
    QCOMPARE(m_list->findChild<QLabel *>(QStringLiteral("label_week"))->text(), QStringLiteral("Dienstag"));
    QCOMPARE(m_list->findChild<QLabel *>(QStringLiteral("label_slash"))->text(), QStringLiteral("/"));
    QCOMPARE(m_list->findChild<QLabel *>(QStringLiteral("label_nolesson"))->text(),
             qtTrId("ID_datelessonlistwidget_NoLesson"));
    QCOMPARE(reloads.count(), 0);
}

// Painting a row may ask for missing recording flags, so repeated painting could ask again and
// again. The gate holds the questions back so they can be counted, first while they wait and then
// after they have been answered.
void TestDateLessonListWidget::missingFlagsAskedOncePerLesson()
{
    // Ended lessons whose recording flags were never stored: the service answers none.
    const QList<quint64> ids {400, 401, 402};
    for (quint64 id : ids)
        fixture.lesson(Course, id).startsAt(at(Day, 6)).state(LessonStateEnded)
            .add(CourseEngine::EnSourceHeld);
    FetchGate *gate = courses()->fetchGate();
    // Closed before the list exists, so no question can slip through uncounted.
    gate->setHeld(true, CourseEngine::EnFetchLessonVod);
    m_list = makeList();
    QVERIFY(m_list);
    showDate(Day);
    // repaint() paints at once, where several update() calls could merge into one. With three
    // lessons, asking on each paint would leave 9 questions waiting instead of 3.
    for (int paint = 0; paint < 3; ++paint)
        view()->viewport()->repaint();
    // However often the rows paint while waiting: one question per lesson.
    QCOMPARE(gate->pendingCount(CourseEngine::EnFetchLessonVod), ids.size());

    gate->release(CourseEngine::EnFetchLessonVod);
    // Each round lets answers arrive and then paints, which gives a row whose flags are still
    // missing the chance to ask again. The gate is still held, so such a question would show up in
    // the count below.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents();
        view()->viewport()->repaint();
    }
    QCOMPARE(gate->pendingCount(CourseEngine::EnFetchLessonVod), 0);
    // The gate belongs to the shared course engine, so it is opened again for whatever runs next.
    gate->setHeld(false, CourseEngine::EnFetchLessonVod);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included at the end.
NUV_TEST_MAIN(TestDateLessonListWidget)

#include "tst_datelessonlistwidget.moc"

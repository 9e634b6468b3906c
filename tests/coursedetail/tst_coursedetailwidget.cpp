/*
 * Drives the course detail page through real widgets and a fake engine state, then checks what a
 * user would see and what leaves on the signal bus. Tests take one of two paths: makePage() builds
 * the whole page and feeds it with setCourse() and engine signals, while makeTree() builds a bare
 * tree with the model and the delegate. Both read lessons from the course engine singleton, so a
 * test adds its records first and builds its widget after, unless a late arrival is the point.
 * Clicks go to places that cardAt() works out from a row's rectangle. init() and cleanup() reset
 * the shared singletons around every data row.
 */
#include "NuvCommon/imsignalobject.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/iclassroommgr.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/arrowbubbletextbuttonwidget.h"
#include "NuvWidgets/nuvtreeview.h"
#include "coursearrowwidget/coursearrowwidget.h"
#include "coursedetaildelegate/coursedetaildelegate.h"
#include "coursedetailmodel/coursedetailmodel.h"
#include "coursedetailwidget/coursedetailwidget.h"
#include "emptylessontipwidget/emptylessontipwidget.h"
#include "courseutils/courseutils.h"
#include "extensionsystem/extension.h"
#include "listenerlistwidget/listenerlistwidget.h"
#include "publiclessondetaildialog/publiclessondetaildialog.h"
#include "support/cardclicktable.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"
#include "support/paintwatcher.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace NuvEngine;

namespace {

// The course and user ids need more than 32 bits, and even a double would drop their low digits. A
// path that narrowed them would turn Course into 0x70 or Me into 0x21, and the id comparisons
// below would fail.
constexpr quint64 School = 12;
constexpr quint64 Course = 0x7000000000000070ULL;
constexpr quint64 Me = 0x7000000000000021ULL;
// The fixed present in seconds, which init() installs as the engine's clock. With it a lesson's
// state and a course's expiry do not depend on when the test runs.
constexpr qint64 Now = 1773100000;
constexpr qint64 Day = 24 * 3600;
const QString MainName = QStringLiteral("widget_courseDetail");
constexpr int GroupHeight = CourseDetailDelegate::GroupRowHeight;

// Shared by the tests that work in School. setCoursePages() makes a fixture of its own, because
// the school is one of its data columns.
const NuvTest::EngineFixture fixture(School);

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// The host's classroom service, as the test drives it.
class FakeClassRoomMgr : public IClassRoomMgr
{
public:
    // The service announces a start's result by this signal, so emitting it by hand stands for a
    // whole start. In the tests code 2 leaves the lesson's button disabled and code 1 enables it
    // again.
    void respond(quint64 courseId, quint64 lessonId, uint code) { emit startupClassroomResponse(courseId, lessonId, code); }
};

// Where the parts of a lesson card lie, from the row rectangle the view gives.
struct Card
{
    // The whole row as the view lays it out, including the gap under the card. The points below
    // are in the same viewport coordinates and mark spots to click.
    QRect row;
    QPoint block;
    // Counted from the right: slot[0] is the rightmost icon, and each next one lies 40 pixels
    // further left.
    QPoint slot[3];
    QPoint body;
    QPoint students;
};

// Repeats the delegate's layout from the outside, so a change of the card's margins or icon places
// has to be made here too. For a row from x 0 to 704 the card's right edge is 692 and the inner
// right edge 682. That puts the block's centre at 635 and the slots at 652, 612 and 572.
Card cardAt(const QRect &row, const QString &teacherName)
{
    Card c;
    c.row = row;
    const QRect r = row.adjusted(12, 0, -12, -10);
    const int right = r.right() - 10;
    c.block = QPoint(right - 47, r.top() + 40);
    for (int i = 0; i < 3; ++i)
        c.slot[i] = QPoint(right - 16 - 14 - i * 40, r.top() + 26 + 14);
    c.body = QPoint(r.left() + 60, r.top() + 70);
    // The students area follows the teacher's name, so its place depends on the width of that
    // text. The font here has to be the one the name is drawn with; with another size the point
    // would slide off the area for longer names.
    QFont font = QApplication::font();
    font.setPixelSize(12);
    const int teacherWidth = int(std::ceil(QFontMetricsF(font).size(Qt::TextSingleLine, teacherName).width()));
    c.students = QPoint(r.left() + 47 + teacherWidth + 12 + 12, r.top() + 40);
    return c;
}

// Three lessons: 300 the teacher enters (running), 301 the teacher prepares (in two hours) and
// 302 the student attended, with its report and a recording.
void addThreeLessons(CourseEngine::EnSource record = CourseEngine::EnSourceHeld)
{
    // Ten minutes ago, in two hours and one day ago: two of the three have started, which is where
    // the progress "2/3" in the tests comes from. Lesson 302 starts earliest and so comes first in
    // the course.
    fixture.lesson(Course, 300).role(LessonRoleTeacher).state(LessonStateInProgress).startsIn(-600).add(record);
    fixture.lesson(Course, 301).role(LessonRoleTeacher).startsIn(7200).add(record);
    LessonVod recorded;
    recorded.record = true;
    fixture.lesson(Course, 302).state(LessonStateEnded).startsIn(-Day).studyReport().vod(recorded).add(record);
}

} // namespace

// Qt Test runs the private slots in the order of declaration and calls a test once for each row of
// its _data slot, with init() and cleanup() around each call. A test uses either m_page or m_tree,
// and the helpers below pick whichever exists.
class TestCourseDetailWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void setCoursePages_data();
    void setCoursePages();
    void schoolKnownOnlyAfterTheSnapshot_data();
    void schoolKnownOnlyAfterTheSnapshot();
    void engineEvents();
    void manyChangesBeforeTheRecordGiveOneReload();
    void lessonAddedWhileOpen_data();
    void lessonAddedWhileOpen();
    void changedCourseRecordReloads();
    void rowActionsOnTheBus_data();
    void rowActionsOnTheBus();
    void trackingParameters_data();
    void trackingParameters();
    void pendingStartDisablesThatRowOnly();
    void listenerPopupDirection_data();
    void listenerPopupDirection();
    void listenersGoToTheirOwnPopup();
    void hideAndLeaveHideTheArrowTip();
    void bubbleOnThePage();

    // The row delegate on a tree of its own.
    void endedLessonSlots_data();
    void endedLessonSlots();
    void stateTextsEndFlushRight();
    void pressAndReleaseOnDifferentRows();
    void buttonsOnEachArea_data();
    void buttonsOnEachArea();
    void enterBlockColours_data();
    void enterBlockColours();
    void bubbleAnnouncedOnceForTheTopmostRow();
    void emptyLessonTip_data();
    void emptyLessonTip();
    void missingRecordsAskedOncePerLesson_data();
    void missingRecordsAskedOncePerLesson();

private:
    // The page stays owned by m_page; the pointer is for use within the test. The object name
    // matters, since the page reports a different origin number for the main name than for other
    // hosts.
    CourseDetailWidget *makePage(const QString &objectName = MainName, bool show = true);
    // These two look inside m_page and so are for page tests. Tests on the bare tree use m_tree
    // and m_treeModel instead.
    NuvTreeView *tree() const { return m_page->findChild<NuvTreeView *>(QStringLiteral("treeView")); }
    CourseDetailModel *model() const { return m_page->findChild<CourseDetailModel *>(); }
    QString page() const;
    // The progress line as it reads: "started/total".
    QString progressText() const;
    QModelIndex rowOf(const QAbstractItemModel *model, quint64 lessonId) const;
    Card card(quint64 lessonId) const;
    void moveTo(QWidget *viewport, const QPoint &point);
    void click(QWidget *viewport, const QPoint &point);
    void settle();
    // A tree with the model and the delegate only, for the delegate's own tests.
    void makeTree(int height = 600);

    // Handed to CourseUtils::createInstance() as the owner of the instance. It has to outlive the
    // page and the tree, which is why cleanup() resets it after them.
    std::unique_ptr<QObject> m_utilsOwner;
    std::unique_ptr<CourseDetailWidget> m_page;
    std::unique_ptr<NuvTreeView> m_tree;
    // Both are created with the tree as parent and go away with it, so they may be used only
    // between makeTree() and cleanup().
    CourseDetailModel *m_treeModel = nullptr;
    CourseDetailDelegate *m_treeDelegate = nullptr;
    // Objects a test has put into the extension pool. cleanup() takes them out and deletes them,
    // also when a check failed halfway through the test.
    QList<QObject *> m_poolObjects;
};

// A QSignalSpy can record an argument only if its type is registered, and several tests read the
// lesson back out of a recorded signal. The catalogue supplies the English texts that labels and
// buttons are compared with, so without it the run stops here.
void TestCourseDetailWidget::initTestCase()
{
    CoreEngine::registerMetaTypes();
    ContactsEngine::registerMetaTypes();
    qRegisterMetaType<QSharedPointer<SnapshotLesson>>();
    qRegisterMetaType<QSharedPointer<OpaqueCommonPod>>();
    QVERIFY(NuvTest::installCatalogue());
}

// The engines, settings and tracker are singletons that outlive a test, so each data row starts by
// emptying them. Signing in comes after the contacts engine's reset, and the clock is set before
// any lesson gets its start time.
void TestCourseDetailWidget::init()
{
    courses()->clear();
    ContactsEngine::instance()->reset();
    NuvTest::EngineFixture::signIn(Me);
    courses()->setClock([] { return Now; });
    // bubbleOnThePage() presses "OK" and bubbleAnnouncedOnceForTheTopmostRow() dismisses the
    // bubble. Emptying the setting keeps such a dismissal from reaching the next test that expects
    // the bubble.
    NuvSettings::instance(QString())->setSetting(QStringLiteral("KeJianBanShuNotShowBubbleTipAgain"), QString());
    // Tests count the tracked events from zero, some expecting exactly one and some none.
    NuvTrack::instance()->clear();
    m_utilsOwner = std::make_unique<QObject>();
    CourseUtils::createInstance(m_utilsOwner.get());
}

// Takes things down in reverse order of use: first the widgets that listen to the services, then
// the services, then the engine's data. Clearing the engine while a page still lived would send
// that page through further reloads.
void TestCourseDetailWidget::cleanup()
{
    m_page.reset();
    m_tree.reset();
    for (QObject *object : qAsConst(m_poolObjects)) {
        // The pool holds plain pointers, so an object leaves it before it is deleted. The other
        // way round, the pool would keep a pointer to freed memory.
        Extension::instance()->removeObject(object);
        delete object;
    }
    m_poolObjects.clear();
    m_utilsOwner.reset();
    // A failed check returns from the test at once, possibly while the gate still holds requests.
    // Opening the gate and cancelling what waits keeps a late answer from landing in the next
    // test.
    courses()->fetchGate()->setHeld(false);
    courses()->fetchGate()->cancel();
    courses()->clear();
    courses()->setClock({});
}

// QVERIFY returns without a value and so cannot stand in a function that returns a pointer. A
// window that never gets exposed gives nullptr instead, and callers wrap the call in QVERIFY to
// stop there.
CourseDetailWidget *TestCourseDetailWidget::makePage(const QString &objectName, bool show)
{
    m_page = std::make_unique<CourseDetailWidget>();
    m_page->setObjectName(objectName);
    // The size is part of the tests' layout: listenerPopupDirection() needs its fifth row on
    // screen and yet low enough for the popup to open upwards.
    m_page->resize(705, 590);
    if (show) {
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
    }
    return m_page.get();
}

// The page has two nested stacks. If the outer one shows something other than "page_detail", that
// name is the answer; otherwise the inner stack decides, for example "page_lessons" or
// "page_empty". One string is thus enough to compare the whole state.
QString TestCourseDetailWidget::page() const
{
    auto *outer = m_page->findChild<QStackedWidget *>(QStringLiteral("stackedWidget_outter"));
    if (outer->currentWidget()->objectName() != QLatin1String("page_detail"))
        return outer->currentWidget()->objectName();
    return m_page->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentWidget()->objectName();
}

// Reads the labels whether or not the line is visible, so a test that cares about visibility
// checks that separately.
QString TestCourseDetailWidget::progressText() const
{
    return m_page->findChild<QLabel *>(QStringLiteral("label_progressNum"))->text() + QLatin1Char('/')
           + m_page->findChild<QLabel *>(QStringLiteral("label_total"))->text();
}

// The model has two levels, groups on top and lessons below them, so a lesson's index needs its
// group as parent. Returns an invalid index when no group holds the lesson, which tests also use
// to show that a lesson is gone.
QModelIndex TestCourseDetailWidget::rowOf(const QAbstractItemModel *m, quint64 lessonId) const
{
    for (int g = 0; g < m->rowCount(); ++g) {
        for (int r = 0; r < m->rowCount(m->index(g, 0)); ++r) {
            const QModelIndex row = m->index(r, 0, m->index(g, 0));
            // A row may give no lesson pointer, so it is checked before the id is read.
            const auto lesson = row.data(CourseDetailModel::SnapshotLessonRole).value<SnapshotLessonPtr>();
            if (lesson && lesson->lessonId == lessonId)
                return row;
        }
    }
    return QModelIndex();
}

// Works for both kinds of test, taking the page's tree if there is a page and the bare tree
// otherwise. The rectangle is the one of this moment: after a scroll, a reload or a layout change
// the card has to be asked for again. A lesson the model does not hold gives an empty rectangle,
// and points that mean nothing.
Card TestCourseDetailWidget::card(quint64 lessonId) const
{
    QTreeView *view = m_page ? static_cast<QTreeView *>(tree()) : m_tree.get();
    const QModelIndex row = rowOf(view->model(), lessonId);
    return cardAt(view->visualRect(row), row.data(CourseDetailModel::TeacherNameRole).toString());
}

// Sends the event straight to the viewport, so its handlers have run when this returns. A real
// pointer move would depend on the window system and on where the cursor happens to be.
void TestCourseDetailWidget::moveTo(QWidget *viewport, const QPoint &point)
{
    QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// The move comes first because a user's pointer is over the spot before it presses; the delegate
// gets its hover state in the same order.
void TestCourseDetailWidget::click(QWidget *viewport, const QPoint &point)
{
    moveTo(viewport, point);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
}

// One round may post work for the next, as when a delayed call asks for a repaint, so three rounds
// are run. It does not wait for timers that are not yet due; checks that depend on time use the
// QTRY macros.
void TestCourseDetailWidget::settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// The lessons are handed to the model once, so a test adds them to the engine before calling this.
// Without indentation and frame, rows begin at the viewport's left edge and span it, which keeps
// the card coordinates simple.
void TestCourseDetailWidget::makeTree(int height)
{
    m_tree = std::make_unique<NuvTreeView>();
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(0);
    m_tree->setFrameShape(QFrame::NoFrame);
    // Scrolling by pixels lets a test place a chosen row exactly at the top edge. Scrolling by
    // items would count rows in the scroll bar's value instead.
    m_tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_treeModel = new CourseDetailModel(m_tree.get());
    m_treeDelegate = new CourseDetailDelegate(m_tree.get());
    m_treeDelegate->setCourse(School, Course);
    m_treeDelegate->setParentView(m_tree.get());
    m_tree->setModel(m_treeModel);
    m_tree->setItemDelegate(m_treeDelegate);
    m_treeModel->setParentView(m_tree.get());
    m_tree->resize(705, height);
    m_treeModel->setCourse(courses()->courseLessons(School, Course, true));
    // Has to follow setCourse(): expanding acts on the groups that exist, and cards in a collapsed
    // group have no rectangle to click.
    m_tree->expandAll();
    m_tree->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_tree.get()));
    settle();
}

void TestCourseDetailWidget::setCoursePages_data()
{
    QTest::addColumn<QString>("call");        // "course", "school and course", "school 0"
    QTest::addColumn<quint64>("school");
    QTest::addColumn<int>("courseKind");
    QTest::addColumn<int>("lessons");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("expectedPage");
    QTest::addColumn<QString>("progress");    // "started/total", or "" when hidden
    QTest::addColumn<int>("publicFromType");  // 0 without the public detail

    // In the first two rows the course and its lessons exist, but one id passed to the page is 0.
    // The page must stay blank rather than look the course up by what is left.
    QTest::newRow("course 0") << "course 0" << School << 1 << 3 << MainName << "page_velunar" << "" << 0;
    QTest::newRow("school 0") << "school 0" << School << 1 << 3 << MainName << "page_velunar" << "" << 0;
    QTest::newRow("no lessons") << "both" << School << 1 << 0 << MainName << "page_empty" << "" << 0;
    QTest::newRow("3 lessons, 1 not started") << "both" << School << 1 << 3 << MainName << "page_lessons"
                                              << "2/3" << 0;
    // Passes the course alone, so the page has to find the school from the engine's record. The
    // result must equal that of the row above, which passes both.
    QTest::newRow("by its id only") << "course" << School << 1 << 3 << MainName << "page_lessons" << "2/3" << 0;
    // Kinds 3 and 6 lead to the public detail instead of the lesson list. The origin number
    // follows the host's name, 8 for the main one and 4 for another, not the kind.
    QTest::newRow("public type 3") << "both" << School << 3 << 3 << MainName << "page_public" << "" << 8;
    QTest::newRow("public type 6, other host") << "both" << School << 6 << 3 << QStringLiteral("otherHost")
                                               << "page_public" << "" << 4;
    // The same kind 3 as above, yet in this one school it is shown as an ordinary course with list
    // and progress line.
    QTest::newRow("type 3 in school 2574554") << "both" << quint64(CourseDetailWidget::OrdinaryCoursesSchool)
                                              << 3 << 3 << MainName << "page_lessons" << "2/3" << 0;
}

void TestCourseDetailWidget::setCoursePages()
{
    QFETCH(QString, call);
    QFETCH(quint64, school);
    QFETCH(int, courseKind);
    QFETCH(int, lessons);
    QFETCH(QString, objectName);
    QFETCH(QString, expectedPage);
    QFETCH(QString, progress);
    QFETCH(int, publicFromType);

    // Builds everything in the row's school and completes the snapshot before the page exists.
    // setCourse() then finds all it needs at once, and the late arrival is left to
    // schoolKnownOnlyAfterTheSnapshot().
    const NuvTest::EngineFixture here(school);
    here.course(Course).classType(courseKind).add();
    if (lessons > 0) {
        LessonVod recorded;
        recorded.record = true;
        here.lesson(Course, 300).role(LessonRoleTeacher).state(LessonStateInProgress).startsIn(-600)
            .add(CourseEngine::EnSourceHeld);
        here.lesson(Course, 301).role(LessonRoleTeacher).startsIn(7200).add(CourseEngine::EnSourceHeld);
        here.lesson(Course, 302).state(LessonStateEnded).startsIn(-Day).studyReport().vod(recorded)
            .add(CourseEngine::EnSourceHeld);
    }
    courses()->completeSnapshot();
    // The embedded detail asks for the user's schools; this page's test has no server to answer.
    if (publicFromType != 0)
        NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("onGetMySchoolListFinished networkError")));
    QVERIFY(makePage(objectName));
    // The blank page is also the starting state, so rows that expect it show that the call changed
    // nothing.
    QCOMPARE(page(), QStringLiteral("page_velunar"));
    if (call == QLatin1String("course 0"))
        m_page->setCourse(0);
    else if (call == QLatin1String("school 0"))
        m_page->setCourse(0, Course);
    else if (call == QLatin1String("course"))
        m_page->setCourse(Course);
    else
        m_page->setCourse(school, Course);
    settle();

    QCOMPARE(page(), expectedPage);
    auto *progressLine = m_page->findChild<QWidget *>(QStringLiteral("widget_progress"));
    // isVisible() also depends on the parents being shown, so this works only because makePage()
    // has waited for the window.
    QCOMPARE(progressLine->isVisible(), !progress.isEmpty());
    if (!progress.isEmpty()) {
        QCOMPARE(progressText(), progress);
        // The words as a user reads them: a capital and a space before the numbers.
        QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("label_progress"))->text(), QStringLiteral("Progress: "));
        for (const char *name : {"btn_addLesson", "btn_addLesson_empty"})
            QCOMPARE(m_page->findChild<QPushButton *>(QLatin1String(name))->text(), QStringLiteral("Add lesson"));
        auto *bar = m_page->findChild<QProgressBar *>(QStringLiteral("progressBar"));
        // The bar must agree with the labels: for "2/3" its value is 2 and its maximum 3.
        QCOMPARE(QStringLiteral("%1/%2").arg(bar->value()).arg(bar->maximum()), progress);
        // Without a parent, rowCount() counts the groups on the top level, not the lessons in
        // them.
        QCOMPARE(model()->rowCount(), 3);
    }
    auto *detail = m_page->findChild<PublicLessonDetailDialog *>();
    // Checked in both directions: the detail exists for a public course and must not be created
    // for an ordinary one.
    QCOMPARE(detail != nullptr, publicFromType != 0);
    if (detail) {
        QCOMPARE(detail->fromType(), publicFromType);
        QCOMPARE(detail->scene(), PublicLessonDetailDialog::EmbeddedScene);
        // The first lesson of the course, in the engine's order.
        QCOMPARE(detail->lessonId(), quint64(302));
        QCOMPARE(detail->contentWidget()->property("globalStyleName").toString(),
                 QStringLiteral("QWidget_NormalWhiteBg_NoneBorder2"));
        // Embedded, the dialog is a child of the page, never a window of its own.
        QVERIFY(!detail->isWindow());
        QTRY_VERIFY_WITH_TIMEOUT(!detail->isLoading(), 10000);
        QVERIFY(detail->isVisible());
    }
    // The tag becomes part of a file name, so spaces turn into dashes and commas go: "3 lessons, 1
    // not started" gives "coursedetail-3-lessons-1-not-started".
    NuvTest::saveScreenshot(m_page.get(), QStringLiteral("coursedetail-%1").arg(QString::fromLatin1(QTest::currentDataTag())
                                                                               .replace(QLatin1Char(' '), QLatin1Char('-'))
                                                                               .replace(QLatin1Char(','), QString())));
}

void TestCourseDetailWidget::schoolKnownOnlyAfterTheSnapshot_data()
{
    QTest::addColumn<bool>("courseArrives");
    QTest::newRow("the snapshot brings the course") << true;
    QTest::newRow("the snapshot does not know it") << false;
}

// Only the course id is given while the engine has lessons but no course record, so the school
// cannot be found and the page stays blank. Completing the snapshot makes the page try again: with
// the record it shows the lessons, and without it the page stays blank and logs a warning.
void TestCourseDetailWidget::schoolKnownOnlyAfterTheSnapshot()
{
    QFETCH(bool, courseArrives);
    addThreeLessons();
    QVERIFY(makePage());
    m_page->setCourse(Course);
    settle();
    QCOMPARE(page(), QStringLiteral("page_velunar"));
    if (courseArrives)
        fixture.course(Course).add();
    else
        NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^schoolId is 0 when group set course")));
    courses()->completeSnapshot();
    settle();
    QCOMPARE(page(), courseArrives ? QStringLiteral("page_lessons") : QStringLiteral("page_velunar"));
}

// The signals are emitted directly and the counts read on the next line, with no event loop
// between. The page therefore has to react within the emit; a queued connection would fail here.
void TestCourseDetailWidget::engineEvents()
{
    fixture.course(Course).add();
    addThreeLessons();
    QVERIFY(makePage());
    m_page->setCourse(School, Course);
    // Created after setCourse(), so the reset of the first load is not counted.
    QSignalSpy changed(model(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(model(), &QAbstractItemModel::modelReset);

    // A row refresh only while the detail page shows.
    m_page->hide();
    // The engine announces this change for a hidden page as well. The page must ignore it rather
    // than repaint rows nobody sees.
    emit courses()->signalLessonInfoChanged(School, Course, 300);
    QCOMPARE(changed.count(), 0);
    m_page->show();
    emit courses()->signalLessonInfoChanged(School, Course, 300);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), rowOf(model(), 300));
    // The lesson id is the same but the course is another one, so the count stays at 1. The page
    // has to compare the course and not just look for the lesson.
    emit courses()->signalLessonInfoChanged(School, Course + 1, 300);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(resets.count(), 0);

    // A lesson's time or removal reloads the page.
    emit courses()->signalLessonTimeChanged(School, Course, 300);
    QCOMPARE(resets.count(), 1);
    // Removing a lesson goes through the engine itself, not through a signal emitted by hand. The
    // page must drop the row and lower the total from 3 to 2.
    courses()->removeLesson(301);
    QCOMPARE(resets.count(), 2);
    QVERIFY(!rowOf(model(), 301).isValid());
    QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("label_total"))->text(), QStringLiteral("2"));

    // The course removed: the blank page.
    courses()->removeCourse(Course);
    QCOMPARE(page(), QStringLiteral("page_velunar"));
}

// Each of the ten signals reloads the page at once, even though the course's record is missing.
// When the record then arrives there must be one reload. Ten would mean that every earlier change
// had left its own wait for the record behind.
void TestCourseDetailWidget::manyChangesBeforeTheRecordGiveOneReload()
{
    // Lessons known, the course's record not yet.
    addThreeLessons();
    QVERIFY(makePage());
    m_page->setCourse(School, Course);
    QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
    for (int i = 0; i < 10; ++i)
        emit courses()->signalCourseInfoChanged(School, Course);
    QCOMPARE(resets.count(), 10);
    resets.clear();
    fixture.course(Course).add();
    settle();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(page(), QStringLiteral("page_lessons"));
}

void TestCourseDetailWidget::lessonAddedWhileOpen_data()
{
    QTest::addColumn<bool>("earlierLessons");
    QTest::addColumn<QString>("pageBefore");
    QTest::addColumn<QString>("progress");
    // The new lesson lies in the future, so it raises the total but not the number started: an
    // empty course goes to 0/1 and the three lessons from 2/3 to 2/4.
    QTest::newRow("first lesson of an empty course") << false << "page_empty" << "0/1";
    QTest::newRow("a fourth lesson") << true << "page_lessons" << "2/4";
}

// The page is already open when the lesson is added, and nobody calls setCourse() again. It must
// leave "page_empty" by itself in the first row, and insert the lesson into the list in the
// second.
void TestCourseDetailWidget::lessonAddedWhileOpen()
{
    QFETCH(bool, earlierLessons);
    QFETCH(QString, pageBefore);
    QFETCH(QString, progress);
    fixture.course(Course).add();
    if (earlierLessons)
        addThreeLessons();
    QVERIFY(makePage());
    m_page->setCourse(School, Course);
    settle();
    QCOMPARE(page(), pageBefore);

    // Another window adds a lesson to the course; the engine announces it.
    fixture.lesson(Course, 304).role(LessonRoleTeacher).startsIn(2 * Day).add(CourseEngine::EnSourceHeld);
    settle();
    QCOMPARE(page(), QStringLiteral("page_lessons"));
    const QModelIndex row = rowOf(model(), 304);
    QVERIFY(row.isValid());
    QCOMPARE(row.data().toString(), QStringLiteral("Lesson 304"));
    // The number counts from 1 within the course. Lesson 304 starts last of all, so it is number 4
    // after three others and number 1 when alone.
    QCOMPARE(row.data(CourseDetailModel::IndexRole).toInt(), earlierLessons ? 4 : 1);
    QCOMPARE(progressText(), progress);
    NuvTest::saveScreenshot(m_page.get(), QStringLiteral("coursedetail-lesson-added-%1").arg(earlierLessons ? 4 : 1));
}

// The builder is kept in a variable because the same record is added twice, first valid and then
// expired. detail() gives access to the fields the builder's own calls do not set.
void TestCourseDetailWidget::changedCourseRecordReloads()
{
    // A course of the user's own, to which lessons may be added.
    NuvTest::CourseBuilder course = fixture.course(Course).courseType(1);
    course.detail().ownerUid = Me;
    course.add();
    addThreeLessons();
    QVERIFY(makePage());
    m_page->setCourse(School, Course);
    auto *plus = m_page->findChild<QWidget *>(QStringLiteral("btn_addLesson2"));
    // isHidden() tells whether the button itself was hidden, regardless of its parents, so it
    // reflects the page's decision. It is waited for, since the page may settle the add controls
    // later than the load.
    QTRY_VERIFY(!plus->isHidden());
    QSignalSpy resets(model(), &QAbstractItemModel::modelReset);

    // The course expired: its new record reaches the engine and the page takes the add controls away.
    course.detail().expireTime = Now - Day;
    // Adding the changed record replaces the old one and announces it. The model is reset within
    // the call, while the controls may follow a little later, hence a plain compare first and a
    // QTRY after it.
    course.add();
    QCOMPARE(resets.count(), 1);
    QTRY_VERIFY(plus->isHidden());
    QVERIFY(m_page->findChild<QWidget *>(QStringLiteral("btn_addLessonWidget"))->isHidden());
}

void TestCourseDetailWidget::rowActionsOnTheBus_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<quint64>("lessonId");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("busSignal");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("fromType");

    // Every action is tried under both host names, since the origin number sent along must follow
    // the host: 8 for the main one and 4 otherwise.
    for (const QString &name : {MainName, QStringLiteral("otherHost")}) {
        const int from = name == MainName ? 8 : 4;
        const QByteArray tag = name.toLatin1() + ": ";
        QTest::newRow(tag + "enter") << name << quint64(300) << "block" << "enter" << "" << from;
        QTest::newRow(tag + "prepare") << name << quint64(301) << "block" << "prepare" << "" << from;
        QTest::newRow(tag + "card") << name << quint64(301) << "body" << "view" << "" << from;
        // Only the report and the playback rows carry an operation name. The empty operation of
        // the others means that no event may be tracked for them.
        QTest::newRow(tag + "study report") << name << quint64(302) << "slot0" << "studyReport"
                                            << QStringLiteral("教学报告") << from;
        QTest::newRow(tag + "playback") << name << quint64(302) << "slot1" << "playback"
                                        << QStringLiteral("录课回放") << from;
    }
}

// One click has to produce one signal on the bus and none of the other four, so all five are
// watched. The origin number and the lesson travel as the signal's arguments; the tracked event is
// checked apart, because it is sent later.
void TestCourseDetailWidget::rowActionsOnTheBus()
{
    QFETCH(QString, objectName);
    QFETCH(quint64, lessonId);
    QFETCH(QString, where);
    QFETCH(QString, busSignal);
    QFETCH(QString, operation);
    QFETCH(int, fromType);

    fixture.course(Course).add();
    addThreeLessons();
    QVERIFY(makePage(objectName));
    m_page->setCourse(School, Course);
    settle();

    ImSignalObject *bus = ImSignalObject::instance();
    const QMap<QString, std::shared_ptr<QSignalSpy>> spies {
        {QStringLiteral("enter"), std::make_shared<QSignalSpy>(bus, &ImSignalObject::signalEnterClassroom)},
        {QStringLiteral("prepare"), std::make_shared<QSignalSpy>(bus, &ImSignalObject::signalEnterPrepareClassroom)},
        {QStringLiteral("view"), std::make_shared<QSignalSpy>(bus, &ImSignalObject::signalViewClicked)},
        {QStringLiteral("playback"), std::make_shared<QSignalSpy>(bus, &ImSignalObject::signalPlaybackClicked)},
        {QStringLiteral("studyReport"), std::make_shared<QSignalSpy>(bus, &ImSignalObject::signalStudyReportClicked)},
    };
    const Card c = card(lessonId);
    // Turns the row's word into a point. For the icons the last character is the slot's number, so
    // "slot1" clicks slot[1].
    const QPoint point = where == QLatin1String("block") ? c.block
                         : where == QLatin1String("body") ? c.body
                                                           : c.slot[where.right(1).toInt()];
    click(tree()->viewport(), point);

    for (auto it = spies.cbegin(); it != spies.cend(); ++it)
        QCOMPARE(it.value()->count(), it.key() == busSignal ? 1 : 0);
    const QList<QVariant> args = spies.value(busSignal)->first();
    QCOMPARE(args.at(0).value<SnapshotLessonPtr>()->lessonId, lessonId);
    QCOMPARE(args.at(1).toInt(), fromType);
    // Entering and preparing also note the page they were started from, before the classroom
    // opens.
    if (busSignal == QLatin1String("enter") || busSignal == QLatin1String("prepare"))
        QCOMPARE(NuvTrack::instance()->enterClassForwardPage(), QStringLiteral("班级课程页面"));

    // The event follows the bus call with a delay, so the loop has to run before the list is read.
    // Without it the check for no events would pass for the wrong reason.
    settle();
    QList<NuvTrackEventPod> events = NuvTrack::instance()->events();
    if (operation.isEmpty()) {
        QVERIFY(events.isEmpty());
        return;
    }
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().event, QStringLiteral("ClassLessonList"));
    QCOMPARE(events.first().params.value(QStringLiteral("operation_type")).toString(), operation);
}

void TestCourseDetailWidget::trackingParameters_data()
{
    QTest::addColumn<bool>("cluster");
    QTest::addColumn<bool>("member");
    QTest::addColumn<bool>("owner");
    QTest::addColumn<int>("lessonIdentity");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("record");
    QTest::addColumn<QString>("classRole"); // "" when absent
    QTest::addColumn<QString>("userType");

    using M = ClusterMemberInfo;
    // The two roles are independent: class_role comes from the user's place in the class group and
    // user_type from the role in the lesson. Without a group, or without a member record in it,
    // class_role must be missing altogether.
    QTest::newRow("no cluster, no record") << false << false << false << 0 << 1 << false << "" << "学生";
    QTest::newRow("cluster without my member record") << true << false << false << 0 << 3 << true << "" << "老师";
    QTest::newRow("auditor's identity") << true << true << false << int(M::LessonIdentityAuditor) << 1 << true
                                        << "旁听生" << "学生";
    QTest::newRow("teacher's identity, assistant's role") << true << true << false << int(M::LessonIdentityTeacher)
                                                          << 4 << true << "老师" << "助教";
    QTest::newRow("owner of the class group") << true << true << true << int(M::LessonIdentityStudent) << 1
                                              << false << "班主任" << "学生";
}

// Shows the order of the two effects of a click. The bus signal leaves at once, while the tracked
// event waits for the lesson's full record, which the gate holds back until the test opens it.
void TestCourseDetailWidget::trackingParameters()
{
    QFETCH(bool, cluster);
    QFETCH(bool, member);
    QFETCH(bool, owner);
    QFETCH(int, lessonIdentity);
    QFETCH(int, role);
    QFETCH(bool, record);
    QFETCH(QString, classRole);
    QFETCH(QString, userType);

    fixture.course(Course).add();
    LessonVod recorded;
    recorded.record = true;
    // The record is on the service: the event waits for it.
    fixture.lesson(Course, 302).role(LessonRole(role)).state(LessonStateEnded).startsIn(-Day).studyReport()
        .vod(recorded).add(CourseEngine::EnSourceRemote);
    if (cluster) {
        // 99 stands for some other user, so Me is a plain member unless the row asks for the
        // owner. The owner row keeps the student identity and still expects the owner's title, so
        // ownership must win.
        NuvTest::ClusterBuilder group = fixture.cluster(Course, owner ? Me : 99);
        if (member)
            group.member(Me, QStringLiteral("Me"), ClusterMemberInfo::IdentityNone,
                         ClusterMemberInfo::LessonIdentity(lessonIdentity));
        group.add();
    }
    FetchGate *gate = courses()->fetchGate();
    // Holds just the requests for lesson records, single or in batches. Other kinds of request
    // pass and the page can load as usual.
    gate->setHeld(true, CourseEngine::EnFetchLessonInfo | CourseEngine::EnFetchLessonBatch);
    QVERIFY(makePage());
    m_page->setCourse(School, Course);
    settle();

    QSignalSpy reports(ImSignalObject::instance(), &ImSignalObject::signalStudyReportClicked);
    click(tree()->viewport(), card(302).slot[0]);
    QCOMPARE(reports.count(), 1);
    settle();
    // Sent once the lesson's record is at hand, after the bus call.
    QVERIFY(NuvTrack::instance()->events().isEmpty());
    // Taking the lesson away while the request waits makes the answer come back without a record.
    // The event must still be sent, with the ids and the user type but no lesson name.
    if (!record)
        courses()->removeLesson(302);
    gate->setHeld(false);
    QTRY_COMPARE(NuvTrack::instance()->events().size(), 1);

    const NuvTrackEventPod event = NuvTrack::instance()->events().first();
    QCOMPARE(event.event, QStringLiteral("ClassLessonList"));
    QCOMPARE(event.params.value(QStringLiteral("class_role")).toString(), classRole);
    // A missing key and an empty value both read as an empty string in the compare above, so
    // presence is checked on its own.
    QCOMPARE(event.params.contains(QStringLiteral("class_role")), !classRole.isEmpty());
    QCOMPARE(event.params.value(QStringLiteral("user_type")).toString(), userType);
    QCOMPARE(event.params.value(QStringLiteral("lesson_id")).toULongLong(), quint64(302));
    // class_id carries the lesson's id and not the course's, which has its own key below.
    QCOMPARE(event.params.value(QStringLiteral("class_id")).toULongLong(), quint64(302));
    QCOMPARE(event.params.value(QStringLiteral("course_id")).toULongLong(), Course);
    QCOMPARE(event.params.value(QStringLiteral("school_id")).toULongLong(), School);
    QCOMPARE(event.params.value(QStringLiteral("lesson_name")).toString(),
             record ? QStringLiteral("Lesson 302") : QString());
    QCOMPARE(event.params.contains(QStringLiteral("lesson_name")), record);
}

void TestCourseDetailWidget::pendingStartDisablesThatRowOnly()
{
    // In the pool before the page is built, so that the page can find the service. It is listed in
    // m_poolObjects right away, and cleanup() removes it even if a later check fails.
    auto *service = new FakeClassRoomMgr;
    Extension::instance()->addObject(service);
    m_poolObjects << service;
    fixture.course(Course).add();
    fixture.lesson(Course, 300).role(LessonRoleTeacher).state(LessonStateInProgress).startsIn(-600)
        .add(CourseEngine::EnSourceHeld);
    // A second running lesson as the control: its button has to stay usable while the start of 300
    // is pending.
    fixture.lesson(Course, 303).state(LessonStateInProgress).startsIn(-300).add(CourseEngine::EnSourceHeld);
    QVERIFY(makePage());
    m_page->setCourse(School, Course);
    settle();
    QSignalSpy enters(ImSignalObject::instance(), &ImSignalObject::signalEnterClassroom);

    service->respond(Course, 300, 2);
    QCOMPARE(rowOf(model(), 300).data(CourseDetailModel::EnterEnabledRole).toBool(), false);
    QCOMPARE(rowOf(model(), 303).data(CourseDetailModel::EnterEnabledRole).toBool(), true);
    // The disabled state must stop the click and not just change the colour. The following click
    // on 303 brings the count to 1, which shows that clicks do reach the delegate.
    click(tree()->viewport(), card(300).block);
    QCOMPARE(enters.count(), 0);
    click(tree()->viewport(), card(303).block);
    QCOMPARE(enters.count(), 1);

    service->respond(Course, 300, 1);
    QCOMPARE(rowOf(model(), 300).data(CourseDetailModel::EnterEnabledRole).toBool(), true);
    click(tree()->viewport(), card(300).block);
    QCOMPARE(enters.count(), 2);
}

void TestCourseDetailWidget::listenerPopupDirection_data()
{
    QTest::addColumn<quint64>("lessonId");
    QTest::addColumn<int>("direction");
    // Five not-started lessons: the first rows in the upper part, the last one in the lower 40 %.
    QTest::newRow("top row opens below") << quint64(401) << 1;
    QTest::newRow("bottom row opens above") << quint64(405) << 2;
}

void TestCourseDetailWidget::listenerPopupDirection()
{
    QFETCH(quint64, lessonId);
    QFETCH(int, direction);
    fixture.course(Course).add();
    // Adding the id to the start time gives each lesson its own second, so the rows stand in the
    // order 401 to 405 and the last one is at the bottom.
    for (quint64 id = 401; id <= 405; ++id) {
        fixture.lesson(Course, id).startsIn(Day + qint64(id))
            .listeners({NuvTest::EngineFixture::listener(11, LessonRoleStudent)})
            .add(CourseEngine::EnSourceHeld);
    }
    QVERIFY(makePage());
    m_page->setCourse(School, Course);
    settle();
    const Card c = card(lessonId);
    // A click outside the viewport would hit nothing and look like a missing popup. This check
    // names the real cause if the layout or the page size changes.
    QVERIFY2(tree()->viewport()->rect().contains(c.students), "the row is on screen");
    click(tree()->viewport(), c.students);
    const QList<ListenerListWidget *> popups = m_page->findChildren<ListenerListWidget *>();
    QCOMPARE(popups.size(), 1);
    ListenerListWidget *popup = popups.first();
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->direction(), direction);
    // The pointer's tip at the students area's centre.
    const QPoint anchor = tree()->viewport()->mapToGlobal(
        QPoint(int(c.students.x() + 0), c.students.y()));
    // The pointer is placed inside the popup's margin, so its position is the left edge plus the
    // margin plus the offset. 14 pixels of tolerance cover the difference between the clicked
    // point and the middle of the area.
    QVERIFY(qAbs(popup->geometry().left() + popup->layout()->contentsMargins().left() + popup->pointerOffset()
                 - anchor.x())
            <= 14);
    const int anchorY = tree()->viewport()->mapToGlobal(QPoint(0, c.students.y())).y();
    // The edge facing the row depends on the direction. QRect::bottom() is the last row inside the
    // rectangle, so 1 is added when the popup opens above; the top edge needs no correction.
    const int edge = direction == 2 ? popup->geometry().bottom() + 1 : popup->geometry().top();
    QVERIFY2(qAbs(edge - anchorY) <= 1, qPrintable(QStringLiteral("%1 vs %2").arg(edge).arg(anchorY)));
    QTRY_COMPARE(popup->findChild<QListWidget *>()->count(), 1);
    NuvTest::saveScreenshot(popup, QStringLiteral("coursedetail-listeners-%1").arg(direction));
}

// Two popups wait at the same time for lists of different lengths, 1 and 3. If an answer went to
// the newest popup, or to all of them, one of the counts would be wrong.
void TestCourseDetailWidget::listenersGoToTheirOwnPopup()
{
    fixture.course(Course).add();
    fixture.lesson(Course, 501).startsIn(Day)
        .listeners({NuvTest::EngineFixture::listener(11, LessonRoleStudent)})
        .add(CourseEngine::EnSourceHeld);
    fixture.lesson(Course, 502).startsIn(2 * Day)
        .listeners({NuvTest::EngineFixture::listener(11, LessonRoleStudent),
                    NuvTest::EngineFixture::listener(12, LessonRoleStudent),
                    NuvTest::EngineFixture::listener(13, LessonRoleStudent)})
        .add(CourseEngine::EnSourceHeld);
    QVERIFY(makePage());
    m_page->setCourse(School, Course);
    settle();

    FetchGate *gate = courses()->fetchGate();
    gate->setHeld(true, CourseEngine::EnFetchListeners);
    click(tree()->viewport(), card(501).students);
    click(tree()->viewport(), card(502).students);
    QList<ListenerListWidget *> popups = m_page->findChildren<ListenerListWidget *>();
    QCOMPARE(popups.size(), 2);
    // Guarded pointers, because a popup deletes itself once closed and the test must see that
    // instead of following a dead pointer.
    QPointer<ListenerListWidget> first = popups.at(0);
    QPointer<ListenerListWidget> second = popups.at(1);
    // Both wait for their answers.
    QCOMPARE(first->findChild<QLabel *>(QStringLiteral("label_noMember"))->text(), QStringLiteral("Loading..."));
    gate->setHeld(false, CourseEngine::EnFetchListeners);
    QTRY_COMPARE(second->findChild<QListWidget *>()->count(), 3);
    QTRY_COMPARE(first->findChild<QListWidget *>()->count(), 1);
    QCOMPARE(second->findChild<QGroupBox *>()->title(), QStringLiteral("Students (3)"));

    // An answer for a popup closed meanwhile goes nowhere.
    gate->setHeld(true, CourseEngine::EnFetchListeners);
    click(tree()->viewport(), card(501).students);
    // The newest popup stands last among the children. It is closed while its request is held, so
    // the answer comes after the widget is gone and must neither crash nor end up in another
    // popup.
    QPointer<ListenerListWidget> third = m_page->findChildren<ListenerListWidget *>().last();
    third->close();
    QTRY_VERIFY(!third);
    gate->setHeld(false, CourseEngine::EnFetchListeners);
    settle();
    QCOMPARE(second->findChild<QListWidget *>()->count(), 3);
}

void TestCourseDetailWidget::hideAndLeaveHideTheArrowTip()
{
    fixture.course(Course).add();
    addThreeLessons();
    QVERIFY(makePage());
    m_page->setCourse(School, Course);
    settle();
    // Hovering the playback icon shows the tip window.
    moveTo(tree()->viewport(), card(302).slot[1]);
    // The tip is a window of its own and no child of the page, so it is searched for among all
    // top-level widgets. Taking a visible one skips tips left hidden.
    CourseArrowWidget *tip = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *arrow = dynamic_cast<CourseArrowWidget *>(w); arrow && arrow->isVisible())
            tip = arrow;
    }
    QVERIFY(tip);
    QCOMPARE(tip->text(), QStringLiteral("Playback"));
    // Its arrow on the top centre of the icon.
    const Card c = card(302);
    const QPoint iconTop = tree()->viewport()->mapToGlobal(QPoint(c.slot[1].x(), c.row.top() + 26));
    QVERIFY2(qAbs(tip->geometry().center().x() - iconTop.x()) <= 1, qPrintable(QString::number(tip->x())));
    // The tip stands right on the icon: the row after its last one is the icon's first, 26 pixels
    // below the top of the row.
    QCOMPARE(tip->geometry().bottom() + 1, iconTop.y());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_page.get(), &leave);
    QVERIFY(!tip->isVisible());
    // The same tip object must come back on a new hover, so that hiding the page is tried with a
    // tip that really shows.
    moveTo(tree()->viewport(), card(302).slot[1]);
    QVERIFY(tip->isVisible());
    m_page->hide();
    QVERIFY(!tip->isVisible());
}

void TestCourseDetailWidget::bubbleOnThePage()
{
    fixture.course(Course).add();
    fixture.lesson(Course, 610).state(LessonStateEnded).startsIn(-Day).studyReport()
        .attribute(LessonInfo::AttributeKeJianBanShu).add(CourseEngine::EnSourceHeld);
    QVERIFY(makePage());
    m_page->setCourse(School, Course);
    QWidget *viewport = tree()->viewport();
    // The bubble is created only after a paint has found a row for it, so the search is repeated
    // until it turns up. The assignment stands inside the condition to keep the pointer for the
    // checks below.
    ArrowBubbleTextButtonWidget *bubble = nullptr;
    QTRY_VERIFY((bubble = viewport->findChild<ArrowBubbleTextButtonWidget *>(
                     QStringLiteral("kejieListKeJianBanShuBubble"))));
    QTRY_VERIFY(bubble->isVisible());
    QCOMPARE(bubble->text(),
             QStringLiteral("The courseware and blackboard of ended lessons can be viewed here."));
    // Its pointer at the courseware icon (slot 2, beside the report).
    const Card c = card(610);
    // The bubble is a child of the viewport, so its geometry and the card's points share one
    // coordinate system. It hangs below the icon: its tip is 56 pixels under the top of the row,
    // at the icon's lower edge.
    QCOMPARE(bubble->geometry().topLeft() + bubble->arrowTip(), QPoint(c.slot[1].x(), c.row.top() + 26 + 30));
    // Fitted to its text shortly after it first shows: every line of the text fits.
    auto *label = bubble->findChild<QLabel *>();
    QTRY_VERIFY(label->height() >= label->heightForWidth(label->width()));
    NuvTest::saveScreenshot(m_page.get(), QStringLiteral("coursedetail-bubble"));

    // "OK": the bubble goes and stays away for this user.
    QTest::mouseClick(static_cast<QWidget *>(bubble->getBottomDefaultBtn()), Qt::LeftButton);
    QVERIFY(!bubble->isVisible());
    // The dismissal has to reach the model too. If a row still carried the flag, the next paint
    // would announce the bubble again.
    QVERIFY(!(rowOf(model(), 610).data(CourseDetailModel::ButtonTypesRole).value<CourseDetailModel::ButtonTypes>()
              & CourseDetailModel::KeJianBanShuBubbleTip));
    // Loads the course again and forces a paint, which gives the bubble every chance to return.
    m_page->setCourse(School, Course);
    viewport->repaint();
    settle();
    QVERIFY(!bubble->isVisible());
}

void TestCourseDetailWidget::endedLessonSlots_data()
{
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("board");
    QTest::addColumn<bool>("playback");
    QTest::addColumn<QStringList>("slotActions"); // what slot 1, 2, 3 (right to left) do

    const QString r = QStringLiteral("studyReport"), b = QStringLiteral("keJianBanShu"),
                  p = QStringLiteral("playback"), e = QStringLiteral("edit");
    // Icons fill the slots from the right in the order report, board, playback, and close up when
    // one is missing. So the playback is in slot 1, 2 or 3 depending on the others. A place
    // without an icon belongs to the card and opens the lesson for editing.
    QTest::newRow("report") << true << false << false << QStringList {r, e, e};
    QTest::newRow("board") << false << true << false << QStringList {b, e, e};
    QTest::newRow("playback") << false << false << true << QStringList {p, e, e};
    QTest::newRow("report, playback") << true << false << true << QStringList {r, p, e};
    QTest::newRow("board, playback") << false << true << true << QStringList {b, p, e};
    QTest::newRow("report, board") << true << true << false << QStringList {r, b, e};
    QTest::newRow("all three") << true << true << true << QStringList {r, b, p};
    QTest::newRow("none: the closed text") << false << false << false << QStringList {e, e, e};
}

// Clicks all three places in one run and compares totals, which also catches a click that sets off
// two actions. For "report, playback" the expected counts are one report, one playback and one
// edit.
void TestCourseDetailWidget::endedLessonSlots()
{
    QFETCH(bool, report);
    QFETCH(bool, board);
    QFETCH(bool, playback);
    QFETCH(QStringList, slotActions);

    fixture.course(Course).add();
    NuvTest::LessonBuilder lesson = fixture.lesson(Course, 600);
    lesson.state(LessonStateEnded).startsIn(-Day).attribute(board ? LessonInfo::AttributeKeJianBanShu : 0);
    if (report)
        lesson.studyReport();
    if (playback) {
        LessonVod recorded;
        recorded.record = true;
        lesson.vod(recorded);
    }
    lesson.add(CourseEngine::EnSourceHeld);
    makeTree();

    const QMap<QString, std::shared_ptr<QSignalSpy>> spies {
        {QStringLiteral("studyReport"), std::make_shared<QSignalSpy>(m_treeDelegate, &CourseDetailDelegate::studyReportClicked)},
        {QStringLiteral("keJianBanShu"), std::make_shared<QSignalSpy>(m_treeDelegate, &CourseDetailDelegate::keJianBanShuClicked)},
        {QStringLiteral("playback"), std::make_shared<QSignalSpy>(m_treeDelegate, &CourseDetailDelegate::playbackClicked)},
        {QStringLiteral("edit"), std::make_shared<QSignalSpy>(m_treeDelegate, &CourseDetailDelegate::editLessonClicked)},
    };
    QMap<QString, int> expected;
    for (int i = 0; i < 3; ++i) {
        click(m_tree->viewport(), card(600).slot[i]);
        ++expected[slotActions.at(i)];
    }
    // An action that the row does not name has no entry in the map and is read as 0, so the other
    // spies must be silent.
    for (auto it = spies.cbegin(); it != spies.cend(); ++it)
        QVERIFY2(it.value()->count() == expected.value(it.key()), qPrintable(it.key()));

    // What the row shows: icons, or the closed text in grey over the block's place.
    const QImage image = m_tree->viewport()->grab().toImage();
    const Card c = card(600);
    if (!report && !board && !playback) {
        // Walks one line of 80 pixels through the block's centre. White fails the limit of 200,
        // and the green of an enter block, such as #009265, fails the comparison of red with
        // green, so what counts is grey text.
        int grey = 0;
        for (int x = c.block.x() - 40; x < c.block.x() + 40; ++x) {
            const QColor pixel = image.pixelColor(x, c.block.y());
            grey += pixel.red() < 200 && qAbs(pixel.red() - pixel.green()) < 10 ? 1 : 0;
        }
        QVERIFY2(grey > 0, "the closed text is drawn");
    }
    NuvTest::saveScreenshot(m_tree.get(), QStringLiteral("coursedetail-slots-%1")
                                              .arg(QString::fromLatin1(QTest::currentDataTag())
                                                       .replace(QLatin1Char(' '), QLatin1Char('-'))
                                                       .remove(QLatin1Char(','))
                                                       .remove(QLatin1Char(':'))));
}

void TestCourseDetailWidget::stateTextsEndFlushRight()
{
    // A student's lesson to come and one that ended without after-class entries: two state texts
    // of different lengths, both ending where the first icon slot ends.
    fixture.course(Course).add();
    fixture.lesson(Course, 610).startsIn(7200).add(CourseEngine::EnSourceHeld);
    fixture.lesson(Course, 611).state(LessonStateEnded).startsIn(-Day).add(CourseEngine::EnSourceHeld);
    makeTree();
    // Finds the rightmost pixel that is not white in a band of 21 rows around the block's centre.
    // For a row from x 0 to 704 it looks from 590 to 679 and expects the text to end near 666, the
    // right edge of slot[0].
    const QImage image = m_tree->viewport()->grab().toImage();
    for (quint64 lessonId : {610, 611}) {
        const Card c = card(lessonId);
        int right = -1;
        for (int y = c.block.y() - 10; y <= c.block.y() + 10; ++y) {
            // Short of the card's border at the block's right end.
            for (int x = c.block.x() - 45; x <= c.block.x() + 44; ++x) {
                if (image.pixelColor(x, y) != QColor(Qt::white))
                    right = qMax(right, x);
            }
        }
        QVERIFY2(qAbs(right - (c.slot[0].x() + 14)) <= 2,
                 qPrintable(QStringLiteral("%1: %2 / %3").arg(lessonId).arg(right).arg(c.slot[0].x() + 14)));
    }
    NuvTest::saveScreenshot(m_tree.get(), QStringLiteral("coursedetail-state-texts"));
}

// A click counts only if press and release fall on the same row. Both lessons can be prepared, so
// each half alone lands on a live button and only the row differs; the second pair does the same
// on the card's body.
void TestCourseDetailWidget::pressAndReleaseOnDifferentRows()
{
    fixture.course(Course).add();
    fixture.lesson(Course, 700).role(LessonRoleTeacher).startsIn(7200).add(CourseEngine::EnSourceHeld);
    fixture.lesson(Course, 701).role(LessonRoleTeacher).startsIn(7300).add(CourseEngine::EnSourceHeld);
    makeTree();
    QSignalSpy prepares(m_treeDelegate, &CourseDetailDelegate::prepareClicked);
    QSignalSpy edits(m_treeDelegate, &CourseDetailDelegate::editLessonClicked);
    QTest::mousePress(m_tree->viewport(), Qt::LeftButton, {}, card(700).block);
    QTest::mouseRelease(m_tree->viewport(), Qt::LeftButton, {}, card(701).block);
    QTest::mousePress(m_tree->viewport(), Qt::LeftButton, {}, card(700).body);
    QTest::mouseRelease(m_tree->viewport(), Qt::LeftButton, {}, card(701).body);
    QCOMPARE(prepares.count(), 0);
    QCOMPARE(edits.count(), 0);
    // Nothing is left pressed: a whole click acts on its own row.
    click(m_tree->viewport(), card(701).block);
    QCOMPARE(prepares.count(), 1);
    QCOMPARE(prepares.first().at(0).value<SnapshotLessonPtr>()->lessonId, quint64(701));
}

void TestCourseDetailWidget::buttonsOnEachArea_data()
{
    // The rows come from a shared table. The last argument names what a click on the card's body
    // does, which here is to edit.
    NuvTest::addCardClickRows({QStringLiteral("enter"), QStringLiteral("prepare"), QStringLiteral("studyReport"),
                               QStringLiteral("keJianBanShu"), QStringLiteral("playback"), QStringLiteral("student")},
                              QStringLiteral("edit"));
}

void TestCourseDetailWidget::buttonsOnEachArea()
{
    QFETCH(int, button);
    QFETCH(QString, area);
    QFETCH(QStringList, expected);

    fixture.course(Course).add();
    addThreeLessons();
    // Lesson 302 has no courseware, so a fourth lesson supplies that icon. With the report in
    // slot[0] it lands in slot[1].
    fixture.lesson(Course, 303).state(LessonStateEnded).startsIn(-2 * Day).studyReport()
        .attribute(LessonInfo::AttributeKeJianBanShu).add(CourseEngine::EnSourceHeld);
    makeTree();
    // A list and not a map, so that the names collected below keep the order written here and can
    // be compared as a list.
    const QList<QPair<QString, std::shared_ptr<QSignalSpy>>> spies {
        {QStringLiteral("enter"), std::make_shared<QSignalSpy>(m_treeDelegate, &CourseDetailDelegate::enterClicked)},
        {QStringLiteral("prepare"), std::make_shared<QSignalSpy>(m_treeDelegate, &CourseDetailDelegate::prepareClicked)},
        {QStringLiteral("studyReport"), std::make_shared<QSignalSpy>(m_treeDelegate, &CourseDetailDelegate::studyReportClicked)},
        {QStringLiteral("keJianBanShu"), std::make_shared<QSignalSpy>(m_treeDelegate, &CourseDetailDelegate::keJianBanShuClicked)},
        {QStringLiteral("playback"), std::make_shared<QSignalSpy>(m_treeDelegate, &CourseDetailDelegate::playbackClicked)},
        {QStringLiteral("student"), std::make_shared<QSignalSpy>(m_treeDelegate, &CourseDetailDelegate::studentClicked)},
        {QStringLiteral("edit"), std::make_shared<QSignalSpy>(m_treeDelegate, &CourseDetailDelegate::editLessonClicked)},
    };
    // 300 is entered, 301 prepared; 302 has the report and the playback, 303 the report and the
    // courseware.
    const QMap<QString, QPoint> points {
        {QStringLiteral("enter"), card(300).block},
        {QStringLiteral("prepare"), card(301).block},
        {QStringLiteral("studyReport"), card(302).slot[0]},
        {QStringLiteral("playback"), card(302).slot[1]},
        {QStringLiteral("keJianBanShu"), card(303).slot[1]},
        {QStringLiteral("student"), card(301).students},
        {QStringLiteral("body"), card(301).body},
        // The gap below the card.
        {QStringLiteral("outside"), QPoint(card(301).body.x(), card(301).row.bottom() - 4)},
    };
    // An area without an entry would give the point (0, 0), so the names in the shared table have
    // to match the keys above. The point outside lies 4 pixels above the row's end, within the 10
    // pixels left free under the card.
    const QPoint point = points.value(area);
    QTest::mousePress(m_tree->viewport(), Qt::MouseButton(button), {}, point);
    QTest::mouseRelease(m_tree->viewport(), Qt::MouseButton(button), {}, point);
    // A name is added once per signal, so an action sent twice shows up as two entries and fails
    // the compare.
    QStringList seen;
    for (const auto &[name, spy] : spies) {
        for (int n = 0; n < spy->count(); ++n)
            seen << name;
    }
    QCOMPARE(seen, expected);
}

void TestCourseDetailWidget::enterBlockColours_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("afterMove");
    QTest::addColumn<QString>("afterPress");
    // The three colours in play are #009265 at rest, #0c8962 under the pointer and #00835a while
    // pressed. A block whose start is pending must keep the first one throughout.
    QTest::newRow("enabled") << true << "#0c8962" << "#00835a";
    QTest::newRow("start pending: no hover, no press") << false << "#009265" << "#009265";
}

void TestCourseDetailWidget::enterBlockColours()
{
    QFETCH(bool, enabled);
    QFETCH(QString, afterMove);
    QFETCH(QString, afterPress);
    fixture.course(Course).add();
    fixture.lesson(Course, 800).state(LessonStateInProgress).startsIn(-60).add(CourseEngine::EnSourceHeld);
    makeTree();
    m_treeModel->updateLessonButton(800, enabled);
    QSignalSpy enters(m_treeDelegate, &CourseDetailDelegate::enterClicked);
    const Card c = card(800);
    // Below the label, where the block shows its own colour.
    const QPoint probe(c.block.x() - 40, c.row.top() + 6);
    // Paints the viewport anew on each call, so the colour is that of the delegate's present state
    // and not of an earlier frame.
    auto colour = [&] { return m_tree->viewport()->grab().toImage().pixelColor(probe).name(); };
    QCOMPARE(colour(), QStringLiteral("#009265"));
    QTest::mousePress(m_tree->viewport(), Qt::LeftButton, {}, c.block);
    QCOMPARE(colour(), afterPress);
    QTest::mouseRelease(m_tree->viewport(), Qt::LeftButton, {}, c.block);
    QCOMPARE(enters.count(), enabled ? 1 : 0);
    // A plain hover on a fresh row.
    m_tree->viewport()->update();
    // Calls the delegate directly to control its state. The leave event drops what the press and
    // release left behind, and the move then gives it a hover alone, so the real pointer has no
    // part in it.
    QEvent leave(QEvent::Leave);
    QStyleOptionViewItem option;
    m_treeDelegate->editorEvent(&leave, m_treeModel, option, QModelIndex());
    QMouseEvent move(QEvent::MouseMove, c.block, m_tree->viewport()->mapToGlobal(c.block), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // The delegate works out which area lies under the pointer from this rectangle. Without it the
    // position would belong to no part of the card.
    option.rect = c.row;
    m_treeDelegate->editorEvent(&move, m_treeModel, option, rowOf(m_treeModel, 800));
    QCOMPARE(colour(), afterMove);
}

void TestCourseDetailWidget::bubbleAnnouncedOnceForTheTopmostRow()
{
    fixture.course(Course).add();
    // Later ids start earlier, so 901 is the most recent lesson and stands on top. Eight rows are
    // more than the height of 400 can show, which leaves room to scroll.
    for (quint64 id = 901; id <= 908; ++id) {
        fixture.lesson(Course, id).state(LessonStateEnded).startsIn(-Day - qint64(id))
            .attribute(LessonInfo::AttributeKeJianBanShu).add(CourseEngine::EnSourceHeld);
    }
    makeTree(400);
    // The signal is overloaded, so the wanted version has to be named by its arguments.
    QSignalSpy bubbles(m_treeDelegate, qOverload<const QModelIndex &, const QPoint &, const QString &, bool, bool>(
                                           &CourseDetailDelegate::signalShowKeJianBanShuBubbleTip));
    // Lets the announcement from the first paint arrive and then forgets it, so counting starts
    // from zero.
    settle();
    bubbles.clear();

    // After a reset the next paint finds the topmost row; the signal leaves from the event loop.
    m_treeDelegate->resetBubbleTipPosition();
    // grab() paints within the call. The count is still 0 on the next line because the delegate
    // must not emit while painting, where a slot that creates or moves widgets would interfere.
    m_tree->viewport()->grab();
    QCOMPARE(bubbles.count(), 0);
    settle();
    QCOMPARE(bubbles.count(), 1);
    const Card top = card(901);
    QCOMPARE(bubbles.first().at(1).toPoint(), QPoint(top.slot[0].x(), top.row.top() + 26));
    QCOMPARE(bubbles.first().at(3).toBool(), false);
    // Painting again announces nothing new.
    m_tree->viewport()->grab();
    settle();
    QCOMPARE(bubbles.count(), 1);

    // A scroll moves the rows: the new topmost one (902 at the top edge) is announced.
    m_tree->verticalScrollBar()->setValue(GroupHeight + 90);
    // The scroll value skips the group's heading and one card row of 90 pixels, which brings 902
    // to the top edge. Its icon then begins at y 26, and that is the height the new announcement
    // must carry.
    m_tree->viewport()->grab();
    settle();
    QCOMPARE(bubbles.count(), 2);
    QCOMPARE(card(902).row.top(), 0);
    QCOMPARE(bubbles.last().at(1).toPoint().y(), 26);
    QCOMPARE(bubbles.last().at(3).toBool(), false);

    // Dismissed: no row carries the bubble any more.
    m_treeModel->onClickedNotShowKeJianBanShuBubbleTip();
    m_treeDelegate->resetBubbleTipPosition();
    m_tree->viewport()->grab();
    settle();
    QCOMPARE(bubbles.count(), 2);
}

void TestCourseDetailWidget::emptyLessonTip_data()
{
    QTest::addColumn<bool>("canAdd");
    QTest::addColumn<int>("pictureTop");
    // With an add button below, the picture stands 46 pixels higher than without one.
    QTest::newRow("may add: picture higher") << true << 134;
    QTest::newRow("may not add") << false << 180;
}

void TestCourseDetailWidget::emptyLessonTip()
{
    QFETCH(bool, canAdd);
    QFETCH(int, pictureTop);
    EmptyLessonTipWidget tip;
    tip.setCanAddLesson(canAdd);
    tip.resize(400, 400);
    // A plain white background makes the check simple: whatever is not white was drawn by the
    // widget.
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    tip.setPalette(palette);
    tip.setAutoFillBackground(true);
    const QImage image = tip.grab().toImage();
    // The first and last rows where the centred picture (101 x 38) leaves the background.
    int first = -1, last = -1;
    // Scans 45 rows from the picture's top although the picture has 38, so anything drawn too low
    // shows up in the last row found. For a top of 134 the first row has to lie between 134 and
    // 140 and the last at 171 or above.
    for (int y = 0; y < pictureTop + 45; ++y) {
        for (int x = (400 - 101) / 2; x < (400 - 101) / 2 + 101; ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    // The picture has a small margin of its own inside its rectangle.
    QVERIFY2(first >= pictureTop && first <= pictureTop + 6, qPrintable(QString::number(first)));
    QVERIFY2(last <= pictureTop + 37, qPrintable(QString::number(last)));
    // The grey line of text under it.
    bool text = false;
    // Both loops end at the first pixel found. One drawn pixel between 40 and 80 rows below the
    // picture's top is enough; the wording is not checked.
    for (int x = 0; x < 400 && !text; ++x) {
        for (int y = pictureTop + 40; y < pictureTop + 80 && !text; ++y)
            text = image.pixelColor(x, y) != QColor(Qt::white);
    }
    QVERIFY(text);
}

void TestCourseDetailWidget::missingRecordsAskedOncePerLesson_data()
{
    QTest::addColumn<quint8>("state");
    QTest::addColumn<int>("kind");

    // Nothing was stored for the lessons: the service answers an empty list / no flags.
    QTest::newRow("participants never stored") << quint8(LessonStateNotStarted)
                                               << int(CourseEngine::EnFetchListeners);
    QTest::newRow("recording flags never stored") << quint8(LessonStateEnded)
                                                  << int(CourseEngine::EnFetchLessonVod);
}

// An empty answer could be taken for no answer, and then each repaint would ask again and cause
// the next repaint. The test holds the answers, paints several times, lets them go and checks that
// no new question follows.
void TestCourseDetailWidget::missingRecordsAskedOncePerLesson()
{
    QFETCH(quint8, state);
    QFETCH(int, kind);

    fixture.course(Course).add();
    const QList<quint64> ids {400, 401, 402};
    // The start must fit the state: ended lessons lie a day back and those not started a day
    // ahead.
    const qint64 start = state == LessonStateEnded ? -Day : Day;
    for (quint64 id : ids)
        fixture.lesson(Course, id).state(state).startsIn(start).add(CourseEngine::EnSourceHeld);
    FetchGate *gate = courses()->fetchGate();
    gate->setHeld(true, FetchGate::Kinds(kind));
    QSignalSpy listeners(CourseUtils::instance(), &CourseUtils::listenerListChanged);
    QSignalSpy recordings(CourseUtils::instance(), &CourseUtils::vodInfoChanged);
    // Both signals are watched, but the reference picks the one that belongs to the kind under
    // test, so the checks below are written once.
    QSignalSpy &answers = kind == CourseEngine::EnFetchListeners ? listeners : recordings;

    makeTree();
    for (int paint = 0; paint < 3; ++paint)
        m_tree->viewport()->repaint();
    // However often the rows paint while waiting: one question per lesson.
    QCOMPARE(gate->pendingCount(FetchGate::Kinds(kind)), ids.size());

    // The empty answers arrive and the page repaints their rows itself; those repaints ask
    // nothing more.
    NuvTest::PaintWatcher painted(m_tree->viewport());
    gate->release(FetchGate::Kinds(kind));
    QTRY_COMPARE(answers.count(), ids.size());
    for (quint64 id : ids) {
        // The region must contain the centre of each lesson's row. An answer that reached the
        // model without a repaint of its row would leave the old text on screen.
        const QRect row = m_tree->visualRect(rowOf(m_treeModel, id));
        QTRY_VERIFY2(painted.region.contains(row.center()), qPrintable(QString::number(id)));
    }
    // Gives the repaints time to ask again before the gate is counted; a repeated question would
    // be waiting or have raised the number of answers.
    settle();
    QCOMPARE(gate->pendingCount(FetchGate::Kinds(kind)), 0);
    QCOMPARE(answers.count(), ids.size());
    // An empty answer is an answer: no students, no playback.
    const QModelIndex row = rowOf(m_treeModel, 400);
    QCOMPARE(row.data(CourseDetailModel::StudentCountRole).toInt(), 0);
    QVERIFY(!(row.data(CourseDetailModel::ButtonTypesRole).value<CourseDetailModel::ButtonTypes>()
              & CourseDetailModel::PlaybackButton));
}

// The class with Q_OBJECT is defined in a source file, so the code moc generates for it has to be
// included here, after the class.
NUV_TEST_MAIN(TestCourseDetailWidget)
#include "tst_coursedetailwidget.moc"

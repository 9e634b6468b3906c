/*
 * Drives the course list widget with real mouse events over the shared course engine and checks
 * row heights, folding, picking, tracking and painted pixels. Tests put courses into the engine
 * through the fixture, show the widget with showList and find their rows in the view's model by
 * course id. The engines and the track record are process-wide, so init empties them before a test
 * fills them again. Courses added before showList are there for the first rebuild; a test that
 * adds them later calls completeSnapshot to get another one. Painting checks read single pixels
 * from a grab of the viewport, at offsets from the row's visual rectangle.
 */
#include "courselistmodel/courselistmodel.h"
#include "courselistwidget/courselistwidget.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvtrack.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

#include <memory>

using NuvEngine::CourseEngine;

namespace {

// Courses built by the fixture belong to this school, and a picked course must report it as the
// first argument of signalCourseSelected.
const quint64 School = 31;
const quint64 Me = 5001;
const NuvTest::EngineFixture fixture(School);

// Compared pixel for pixel, so a change of the painted line colour has to be made here too.
const QColor kSeparator(0xeb, 0xeb, 0xeb);

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// One flat colour, so a pixel sampled inside the cover has the same value however the 80-pixel
// picture is brought down to the 36-pixel square of the row.
QPixmap coverPixmap(const QColor &color)
{
    QPixmap pixmap(80, 80);
    pixmap.fill(color);
    return pixmap;
}

// The list shown offscreen with its first rebuild done.
struct ShownListPod
{
    // Owns the window. The two pointers below are borrowed from it and are good only while this
    // struct lives, so tests keep the struct in a local for their whole run.
    std::unique_ptr<CourseListWidget> widget;
    QTreeView *view = nullptr;
    QAbstractItemModel *model = nullptr;
};

// Returns with view and model still null when the window is not exposed in time or has no child
// called listView. QVERIFY returns without a value and cannot be used in a function with a result,
// so the callers check list.view themselves before they touch anything else.
ShownListPod showList(const QSize &size = QSize(330, 582))
{
    ShownListPod shown;
    shown.widget = std::make_unique<CourseListWidget>();
    shown.widget->resize(size);
    shown.widget->show();
    if (!QTest::qWaitForWindowExposed(shown.widget.get()))
        return shown;
    // Runs what showing the widget has queued, so that callers find the rows in place.
    QCoreApplication::processEvents();
    shown.view = shown.widget->findChild<QTreeView *>(QStringLiteral("listView"));
    shown.model = shown.view ? shown.view->model() : nullptr;
    return shown;
}

// Walks the two levels of the model, groups and then their courses, and not the view, so a course
// in a collapsed group is found as well. An unknown id gives an invalid index. The result does not
// survive a rebuild: look the course up again after completeSnapshot.
QModelIndex courseIndex(const QAbstractItemModel &model, quint64 courseId)
{
    for (int group = 0; group < model.rowCount(); ++group) {
        const QModelIndex parent = model.index(group, 0);
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (index.data(CourseListModel::CourseIdRole).toULongLong() == courseId)
                return index;
        }
    }
    return QModelIndex();
}

// The event goes to the viewport because item views take their mouse input there and visualRect
// counts in viewport coordinates.
void click(QTreeView *view, const QPoint &pos)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
}

// Grabs the viewport rather than the whole view, so that image coordinates equal those of
// visualRect at a device pixel ratio of 1.
QImage viewImage(QTreeView *view)
{
    return view->viewport()->grab().toImage();
}

// One open group with courses 1 (Alpha) and 2 (Beta), one closed group with 3 (Omega).
void addTwoGroups()
{
    fixture.course(1).name(QStringLiteral("Alpha")).add();
    fixture.course(2).name(QStringLiteral("Beta")).add();
    NuvTest::CourseBuilder closed = fixture.course(3).name(QStringLiteral("Omega"));
    // The flag has to be set before add() hands the course to the engine, since it decides which
    // group the course is listed under.
    closed.snapshot().closed = true;
    closed.add();
}

} // namespace

// Qt Test runs init and cleanup around each data row too, so the rows of one table share neither
// courses nor tracked events.
class TestCourseListWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void headerHeights();
    void releaseOnHeaderToggles_data();
    void releaseOnHeaderToggles();
    void doubleClickOnHeaderIsSwallowed();
    void resetOpensOnlyAFilledFirstGroup_data();
    void resetOpensOnlyAFilledFirstGroup();
    void pickingACourseTellsAndTracks_data();
    void pickingACourseTellsAndTracks();
    void headersCannotBePicked();
    void shownCourseStaysMarked();
    void separators_data();
    void separators();
    void coverAndBadgeArePainted();
    void courseWithoutCoverShowsDefaultCover();
    void screenshot();
};

// Queued signals and signal spies can only carry argument types the meta-object system knows, so
// the engines' types are registered once, before the first test.
void TestCourseListWidget::initTestCase()
{
    NuvEngine::ContactsEngine::registerMetaTypes();
    NuvEngine::CoreEngine::registerMetaTypes();
}

// The track record is emptied last, so that nothing tracked during the set-up itself can count in
// a test.
void TestCourseListWidget::init()
{
    courses()->clear();
    NuvEngine::ContactsEngine::instance()->reset();
    NuvTest::EngineFixture::signIn(Me);
    NuvTrack::instance()->clear();
}

// By now the test function has returned and its widget is destroyed, so emptying the engines no
// longer drives a living list.
void TestCourseListWidget::cleanup()
{
    courses()->clear();
    NuvEngine::ContactsEngine::instance()->reset();
}

// The second header is 71 pixels high, 7 more than the first, because it carries the strip that
// sets its group apart from the one above.
void TestCourseListWidget::headerHeights()
{
    addTwoGroups();
    const ShownListPod list = showList();
    QVERIFY(list.view);
    QCOMPARE(list.view->visualRect(list.model->index(0, 0)).height(), 64);
    QCOMPARE(list.view->visualRect(courseIndex(*list.model, 1)).height(), 64);
    QCOMPARE(list.view->visualRect(list.model->index(1, 0)).height(), 71);
    // No column header and no indentation: rows start at the left edge of the viewport, which the
    // fixed x positions in the painting tests rely on.
    QVERIFY(!list.view->header()->isVisible());
    QCOMPARE(list.view->indentation(), 0);
}

// y counts from the top of the header's row. The second header ignores its first ten pixels, 0 to
// 9, and reacts from 10 on; the first header has no such zone and reacts at 1 already. 70 is the
// last pixel of the 71-pixel row.
void TestCourseListWidget::releaseOnHeaderToggles_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("first header, top edge") << 0 << 1 << true;
    QTest::newRow("first header, middle") << 0 << 32 << true;
    QTest::newRow("second header, unpainted strip") << 1 << 3 << false;
    QTest::newRow("second header, last dead pixel") << 1 << 9 << false;
    QTest::newRow("second header, first live pixel") << 1 << 10 << true;
    QTest::newRow("second header, bottom") << 1 << 70 << true;
}

// Clicks the same spot twice. A live spot flips the group and then brings it back; a dead spot
// must leave it alone both times, so the last check is the same for both kinds.
void TestCourseListWidget::releaseOnHeaderToggles()
{
    QFETCH(int, group);
    QFETCH(int, y);
    QFETCH(bool, toggles);
    addTwoGroups();
    const ShownListPod list = showList();
    QVERIFY(list.view);
    const QModelIndex header = list.model->index(group, 0);
    const bool wasOpen = list.view->isExpanded(header);
    // Taken once for both clicks: opening or closing a group moves the rows below its header, not
    // the header itself.
    const QRect rect = list.view->visualRect(header);

    click(list.view, QPoint(rect.center().x(), rect.top() + y));
    QCOMPARE(list.view->isExpanded(header), toggles ? !wasOpen : wasOpen);
    click(list.view, QPoint(rect.center().x(), rect.top() + y));
    QCOMPARE(list.view->isExpanded(header), wasOpen);
}

// The events are sent one by one because QTest::mouseDClick delivers its sequence in a single
// call, with no chance to check the group in between. The closed group opens at the first release,
// stays open through the double click and closes at the second release.
void TestCourseListWidget::doubleClickOnHeaderIsSwallowed()
{
    addTwoGroups();
    const ShownListPod list = showList();
    QVERIFY(list.view);
    const QModelIndex header = list.model->index(1, 0);
    QVERIFY(!list.view->isExpanded(header));
    const QPoint pos = list.view->visualRect(header).center();

    // As the platform delivers a double click: press, release, double click, release. Each
    // release toggles; the view's own expansion on the double click would toggle a third time.
    QWidget *viewport = list.view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, pos);
    QVERIFY(list.view->isExpanded(header));
    // Sent and not posted: sendEvent delivers before it returns, so the next line sees the effect,
    // and the event may live on the stack.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, pos, viewport->mapToGlobal(pos), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &doubleClick);
    QVERIFY(list.view->isExpanded(header));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, pos);
    QVERIFY(!list.view->isExpanded(header));
}

// With an empty first group nothing opens at all; the second group, filled or not, is not opened
// in its place.
void TestCourseListWidget::resetOpensOnlyAFilledFirstGroup_data()
{
    QTest::addColumn<int>("inProgress");
    QTest::addColumn<int>("closed");
    QTest::newRow("both filled") << 2 << 1;
    QTest::newRow("first empty") << 0 << 2;
    QTest::newRow("none") << 0 << 0;
}

// Here the list is shown empty and filled afterwards, so the rebuild under test is the one
// completeSnapshot brings about, on a view that has already been in use.
void TestCourseListWidget::resetOpensOnlyAFilledFirstGroup()
{
    QFETCH(int, inProgress);
    QFETCH(int, closed);
    const ShownListPod list = showList();
    QVERIFY(list.view);
    // Stays attached while the model is rebuilt and turns a breach of the item model rules, such
    // as a wrong row count during a reset, into a test failure.
    QAbstractItemModelTester tester(list.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The two loops number from 10 and from 20, so the ids cannot meet for the small counts of the
    // table.
    for (int n = 0; n < inProgress; ++n)
        fixture.course(10 + n).add();
    for (int n = 0; n < closed; ++n) {
        NuvTest::CourseBuilder course = fixture.course(20 + n);
        course.snapshot().closed = true;
        course.add();
    }
    // Open the closed group by hand; a rebuild closes it again.
    list.view->expand(list.model->index(1, 0));
    courses()->completeSnapshot();

    QCOMPARE(list.model->rowCount(list.model->index(0, 0)), inProgress);
    QCOMPARE(list.model->rowCount(list.model->index(1, 0)), closed);
    // Trace for 0 and 2: the first group has no rows and stays shut, and the second, opened by
    // hand above, is shut again although it has two.
    QCOMPARE(list.view->isExpanded(list.model->index(0, 0)), inProgress > 0);
    QVERIFY(!list.view->isExpanded(list.model->index(1, 0)));
}

// Course 2 lies in the open group and course 3 in the closed one, as addTwoGroups sets them up;
// the tracked tab name tells the groups apart.
void TestCourseListWidget::pickingACourseTellsAndTracks_data()
{
    QTest::addColumn<quint64>("courseId");
    QTest::addColumn<QString>("tabName");
    QTest::newRow("in progress") << quint64(2) << QStringLiteral("课程-元素（学习中）");
    QTest::newRow("closed") << quint64(3) << QStringLiteral("课程-元素（已结束）");
}

// Checks the order as well as the content: the signal goes out while the track record is still
// empty, then the page view and the click are recorded, in that order.
void TestCourseListWidget::pickingACourseTellsAndTracks()
{
    QFETCH(quint64, courseId);
    QFETCH(QString, tabName);
    addTwoGroups();
    const ShownListPod list = showList();
    QVERIFY(list.view);
    // A row in a collapsed group has no visual rectangle to click on, so course 3 can be reached
    // only once its group is open.
    list.view->expand(list.model->index(1, 0));
    NuvTrack::instance()->clear();
    QSignalSpy selected(list.widget.get(), &CourseListWidget::signalCourseSelected);
    // Starts at -1 so that a signal that never came is not mistaken for one that came before the
    // first event, which gives 0.
    int eventsAtSignal = -1;
    connect(list.widget.get(), &CourseListWidget::signalCourseSelected, this,
            [&eventsAtSignal] { eventsAtSignal = NuvTrack::instance()->events().size(); });

    click(list.view, list.view->visualRect(courseIndex(*list.model, courseId)).center());

    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().at(0).toULongLong(), School);
    QCOMPARE(selected.first().at(1).toULongLong(), courseId);
    QCOMPARE(eventsAtSignal, 0);
    const QList<NuvTrackEventPod> events = NuvTrack::instance()->events();
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.at(0).event, QStringLiteral("BrowseCourseSchedulePageView"));
    QCOMPARE(events.at(0).params, (QMap<QString, QVariant>{{QStringLiteral("page_name"), QStringLiteral("课程详情")}}));
    QCOMPARE(events.at(1).event, QStringLiteral("ClassScheduleCardAllCoursesClick"));
    QCOMPARE(events.at(1).params, (QMap<QString, QVariant>{{QStringLiteral("tab_name"), tabName}}));

    // The same row again is no change; a rebuild clears the current row without telling.
    click(list.view, list.view->visualRect(courseIndex(*list.model, courseId)).center());
    courses()->completeSnapshot();
    QCOMPARE(selected.count(), 1);
    QCOMPARE(NuvTrack::instance()->events().size(), 2);
}

// The click does reach the header, but it must leave no current row, send no signal and record no
// event, so folding a group is never taken for picking something.
void TestCourseListWidget::headersCannotBePicked()
{
    addTwoGroups();
    const ShownListPod list = showList();
    QVERIFY(list.view);
    QSignalSpy selected(list.widget.get(), &CourseListWidget::signalCourseSelected);
    click(list.view, list.view->visualRect(list.model->index(0, 0)).center());
    QCOMPARE(selected.count(), 0);
    QVERIFY(!list.view->currentIndex().isValid());
    QCOMPARE(NuvTrack::instance()->events().size(), 0);
}

// Builds its widget by hand instead of through showList, because showCourse has to be called
// before the widget is shown.
void TestCourseListWidget::shownCourseStaysMarked()
{
    // The host shows course 2 before the list has its rows: once they come, its row is the picked
    // one, painted as such, with nothing told or tracked.
    addTwoGroups();
    auto widget = std::make_unique<CourseListWidget>();
    QSignalSpy selected(widget.get(), &CourseListWidget::signalCourseSelected);
    widget->showCourse(School, 2);
    widget->resize(330, 582);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    QCoreApplication::processEvents();
    auto *view = widget->findChild<QTreeView *>(QStringLiteral("listView"));
    QVERIFY(view);
    const QModelIndex shown = courseIndex(*view->model(), 2);
    QCOMPARE(view->currentIndex(), shown);
    // Guards the comparison above: were the course missing, both sides there would be invalid and
    // equal, but an invalid index is never selected.
    QVERIFY(view->selectionModel()->isSelected(shown));
    const QRect row = view->visualRect(shown);
    // Sampled five pixels in from the right and top edges, clear of the separator in the bottom
    // line, whose 0xeb is just one step from the 0xec of a marked row.
    QCOMPARE(QColor(viewImage(view).pixel(row.right() - 5, row.top() + 5)), QColor(0xec, 0xec, 0xec));
    QCOMPARE(selected.count(), 0);
    QVERIFY(NuvTrack::instance()->events().isEmpty());
    NuvTest::saveScreenshot(widget.get(), QStringLiteral("courselistwidget-shown-course"));

    // A rebuild keeps it marked; the user's pick then takes the mark, also across a rebuild.
    courses()->completeSnapshot();
    // The row is looked up anew, since the index from before the rebuild no longer stands for
    // anything.
    QCOMPARE(view->currentIndex(), courseIndex(*view->model(), 2));
    click(view, view->visualRect(courseIndex(*view->model(), 1)).center());
    QCOMPARE(selected.count(), 1);
    courses()->completeSnapshot();
    QCOMPARE(view->currentIndex(), courseIndex(*view->model(), 1));
    QVERIFY(view->selectionModel()->isSelected(view->currentIndex()));
    QCOMPARE(selected.count(), 1);
}

// A line is inset where a row of the same group follows: under an open header and between two
// courses. It runs the full width where a group ends. The number after "header" is a row, the one
// after "course" an id.
void TestCourseListWidget::separators_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("inset");
    QTest::newRow("open group with courses") << "header 0" << true;
    QTest::newRow("closed group") << "header 1" << false;
    QTest::newRow("course above another") << "course 1" << true;
    QTest::newRow("last course of its group") << "course 2" << false;
}

// The pixels at 71 and 72 pin the start of an inset line: for course 1 the bottom line is white at
// 5 and 71 and grey at 72 and 100, while for course 2 it is grey at all four.
void TestCourseListWidget::separators()
{
    QFETCH(QString, row);
    QFETCH(bool, inset);
    addTwoGroups();
    const ShownListPod list = showList();
    QVERIFY(list.view);
    const QStringList parts = row.split(QLatin1Char(' '));
    const QModelIndex index = parts.first() == QLatin1String("header") ? list.model->index(parts.last().toInt(), 0)
                                                                       : courseIndex(*list.model, parts.last().toULongLong());
    const QRect rect = list.view->visualRect(index);
    const QImage image = viewImage(list.view);
    // QRect::bottom() is the last line inside the row, so a 64-pixel row starting at 0 has its
    // separator at 63.
    const int bottom = rect.bottom();
    QCOMPARE(QColor(image.pixel(100, bottom)), kSeparator);
    QCOMPARE(QColor(image.pixel(72, bottom)), kSeparator);
    QCOMPARE(QColor(image.pixel(5, bottom)), inset ? QColor(Qt::white) : kSeparator);
    QCOMPARE(QColor(image.pixel(71, bottom)), inset ? QColor(Qt::white) : kSeparator);
}

// Course 1 gets a badge through its class type and course 2 does not, so the second row serves as
// the counter-check for the scan near the right edge.
void TestCourseListWidget::coverAndBadgeArePainted()
{
    fixture.course(1).name(QStringLiteral("Alpha")).classType(ServerProxy::ClassTypeDoubleTeacher).add();
    fixture.course(2).name(QStringLiteral("Beta")).add();
    courses()->setCourseCover(1, coverPixmap(Qt::red));
    courses()->setCourseCover(2, coverPixmap(Qt::blue));
    const ShownListPod list = showList();
    QVERIFY(list.view);
    const QImage image = viewImage(list.view);

    const QRect withBadge = list.view->visualRect(courseIndex(*list.model, 1));
    const QRect plain = list.view->visualRect(courseIndex(*list.model, 2));
    // The cover fills its 36-pixel square at (20, 14), with rounded corners.
    const QPoint coverCentre(withBadge.left() + 20 + 18, withBadge.top() + 14 + 18);
    QCOMPARE(QColor(image.pixel(coverCentre)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(plain.left() + 38, plain.top() + 32)), QColor(Qt::blue));
    QCOMPARE(QColor(image.pixel(withBadge.left() + 20, withBadge.top() + 14)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(withBadge.left() + 19, withBadge.top() + 32)), QColor(Qt::white));

    // The badge's outline is drawn within 15 pixels of the right edge; a row without one is white there.
    auto outlined = [&image](const QRect &row) {
        const int y = row.center().y();
        // Looks at 47 pixels along the middle of the row and is content with one that is not
        // white, which leaves the badge's width, text and exact colour open.
        for (int x = row.right() - 60; x <= row.right() - 14; ++x) {
            if (QColor(image.pixel(x, y)) != QColor(Qt::white))
                return true;
        }
        return false;
    };
    QVERIFY(outlined(withBadge));
    QVERIFY(!outlined(plain));
    QCOMPARE(QColor(image.pixel(withBadge.right() - 10, withBadge.center().y())), QColor(Qt::white));
}

void TestCourseListWidget::courseWithoutCoverShowsDefaultCover()
{
    // Without a picture of its own a course shows a coloured cover with its initial, never a gap.
    fixture.course(1).name(QStringLiteral("Alpha")).add();
    fixture.course(2).name(QStringLiteral("Beta")).add();
    courses()->setCourseCover(2, coverPixmap(Qt::blue));
    const ShownListPod list = showList();
    QVERIFY(list.view);
    const QImage image = viewImage(list.view);
    const QRect plain = list.view->visualRect(courseIndex(*list.model, 1));
    const QRect square(plain.left() + 20, plain.top() + 14, 36, 36);
    int coloured = 0;
    int light = 0;
    // A margin of four pixels keeps the rounded corners out. bottom() is top plus 35, so the loops
    // cover offsets 4 to 30, which makes 27 by 27, or 729 pixels.
    for (int y = square.top() + 4; y < square.bottom() - 4; ++y) {
        for (int x = square.left() + 4; x < square.right() - 4; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The two counts separate cover from letter: a strong colour has high saturation and
            // middling lightness, while white has saturation 0 and lightness 255.
            coloured += pixel.saturation() > 100 ? 1 : 0;
            light += pixel.lightness() > 200 ? 1 : 0;
        }
    }
    // The limit is 392, a little over half of the 729 pixels looked at, which leaves room for the
    // initial.
    QVERIFY2(coloured > 28 * 28 / 2, qPrintable(QString::number(coloured)));
    QVERIFY2(light > 10, "the initial is drawn");
    NuvTest::saveScreenshot(list.widget.get(), QStringLiteral("courselistwidget-default-cover"));
    // A course's own picture still wins.
    const QRect own = list.view->visualRect(courseIndex(*list.model, 2));
    QCOMPARE(QColor(image.pixel(own.left() + 38, own.top() + 32)), QColor(Qt::blue));
}

// Compares no pixels; it fills both groups with varied courses and saves a picture to look at. Its
// checks only make sure that there is something to save.
void TestCourseListWidget::screenshot()
{
    QVERIFY(NuvTest::installCatalogue());
    NuvEngine::SchoolInfo school = fixture.school(QStringLiteral("North Valley School"));
    courses()->setSchool(school, CourseEngine::EnSourceHeld);
    const QColor colours[] = {QColor(0x4f, 0x8a, 0xd9), QColor(0xe0, 0x8a, 0x3c), QColor(0x5a, 0xb5, 0x7a),
                              QColor(0xb0, 0x5c, 0xc8), QColor(0xd9, 0x53, 0x5f)};
    const QStringList names{QStringLiteral("Algebra for beginners"), QStringLiteral("Chemistry lab"),
                            QStringLiteral("Open lecture: the solar system"), QStringLiteral("English reading club"),
                            QStringLiteral("History of art, a long course name that does not fit")};
    const int types[] = {1, 1, 3, 4, 1};
    // colours, names and types are read with the same index, so a new course needs an entry in all
    // three.
    for (int n = 0; n < names.size(); ++n) {
        fixture.course(100 + n).name(names.at(n)).classType(types[n]).add();
        courses()->setCourseCover(100 + n, coverPixmap(colours[n]));
        fixture.lesson(100 + n, 1000 + n).type(types[n]).add();
    }
    fixture.cluster(100, Me).add();
    fixture.cluster(104, 9).member(Me, QStringLiteral("Me"), NuvEngine::ClusterMemberInfo::IdentityNone,
                                   NuvEngine::ClusterMemberInfo::LessonIdentityTeacher).add();
    NuvTest::CourseBuilder old = fixture.course(200).name(QStringLiteral("Last year's geometry"));
    old.snapshot().closed = true;
    old.add();
    courses()->setCourseCover(200, coverPixmap(QColor(0x88, 0x88, 0x88)));
    const ShownListPod list = showList(QSize(330, 520));
    QVERIFY(list.view);
    // A closed group starts collapsed, so without this the picture would show just its header.
    list.view->expand(list.model->index(1, 0));
    list.view->setCurrentIndex(courseIndex(*list.model, 101));
    NuvTest::saveScreenshot(list.widget.get(), QStringLiteral("courselistwidget"));
    NuvTest::removeCatalogue();
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// below it.
NUV_TEST_MAIN(TestCourseListWidget)
#include "tst_courselistwidget.moc"

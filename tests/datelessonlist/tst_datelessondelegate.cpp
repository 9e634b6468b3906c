/*
 * Drives DateLessonDelegate inside a shown tree view and checks its row heights, painted pixels,
 * click signals and hover tips. Qt Test runs init before every data row, so each run starts with a
 * new model, view, delegate and set of signal spies. A test describes its lessons with RowSetup
 * and passes them to setRows, which fills the model and shows the view. It then turns a row's
 * rectangle into a Geometry, sends mouse events to those points or reads pixels from a grabbed
 * picture, and compares the result. setRows has to come before rowRect, picture or any mouse
 * event, because row rectangles exist only once the rows are laid out.
 */
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvWidgets/nuvtreeview.h"
#include "datelessonlistwidget/datelessondelegate.h"
#include "datelessonmodel/datelessonmodel.h"
#include "support/cardclicktable.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

using namespace NuvEngine;

namespace {

using Buttons = DateLessonModel::ButtonTypes;

// The height set in init depends on Rows: 42 + 2 * 90 + 20 gives 242 px. A test that adds more
// lessons needs a larger value, or its lower rows fall outside the viewport, where clicks and
// pictures can't reach them.
constexpr int ViewWidth = 511;
constexpr int Rows = 2;

// White and Green are compared exactly, so they suit flat fills only. RedDot goes through near,
// which allows for blended pixels in so small a shape.
const QColor White(Qt::white);
const QColor Green(QStringLiteral("#009265"));
const QColor RedDot(QStringLiteral("#ff4a27"));

// What one lesson row answers, as the dated lesson model would.
struct RowSetup
{
    // Button flags kept as a plain int, so that test data columns can carry them; 0 means no
    // button. setRows turns the value back into ButtonTypes.
    int buttons = 0;
    // Tests of the after-class icons rely on this default and don't set a state. Tests of enter
    // and prepare set their own.
    int state = LessonStatusEnded;
    bool enterEnabled = true;
    QString tick;
    int progress = 0;
    bool redDot = false;
    bool lms = false;
    QString name = QStringLiteral("Algebra");
    LessonRole role = LessonRoleStudent;
};

// The Part's geometry of a card in a row rectangle (left L, top T, right R, bottom less the gap).
struct Geometry
{
    // Works from the right edge leftwards, since the icons are aligned to the right. With a row at
    // left 0 and 511 px wide, r is 511, the card and the action column end at 501, and the column
    // starts at 407. Slot 0 then spans 457 to 485, slot 1 417 to 445 and slot 2 377 to 405, so
    // slot 2 lies wholly left of the action column.
    explicit Geometry(const QRect &row)
    {
        // QRect::right() and bottom() name the last pixel inside, one less than left plus width or
        // top plus height. Converting to QRectF first gives the true edges; without it everything
        // measured from the right or the bottom would shift by one pixel.
        const qreal l = row.left(), t = row.top(), r = QRectF(row).right(), b = QRectF(row).bottom() - 10;
        const qreal x11 = r - 10, x3 = x11 - 94, x6 = x11 - 16, x5 = x6 - 28, x8 = x5 - 12, x7 = x8 - 28,
                    x10 = x7 - 12, x9 = x10 - 28;
        const qreal y7 = t + 26, y8 = y7 + 28;
        card = QRectF(QPointF(l, t), QPointF(x11, b));
        action = QRectF(QPointF(x3, t), QPointF(x11, b));
        // Slots count from the right, starting at 0, while the test data and its comments number
        // them from 1. Each is 28 px square with 12 px to the next, and starts 26 px below the
        // row's top.
        slot[0] = QRectF(QPointF(x5, y7), QPointF(x6, y8));
        slot[1] = QRectF(QPointF(x7, y7), QPointF(x8, y8));
        slot[2] = QRectF(QPointF(x9, y7), QPointF(x10, y8));
        // This point has to miss the action column and all three slots, so that a click here can
        // only mean the card itself.
        body = QPointF(l + 40, t + 60);
    }
    QRectF card;
    QRectF action;
    QRectF slot[3];
    QPointF body;
};

// Mouse events take whole pixels, and toPoint rounds to the nearest one.
QPoint pointOf(const QPointF &point)
{
    return point.toPoint();
}

// Each channel is checked by itself, so with the default tolerance a red of 249 to 255 passes for
// 255, but one channel 7 off fails the match however close the other two are.
bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// Qt Test finds the tests through the private slots and pairs each one with the slot of the same
// name ending in _data, so the two have to be renamed together. The helpers stay outside that
// section, or they would be taken for tests.
class TestDateLessonDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowSizes();
    void iconSlots_data();
    void iconSlots();
    void clicks_data();
    void clicks();
    void buttonsOnEachArea_data();
    void buttonsOnEachArea();
    void actionColumnLook_data();
    void actionColumnLook();
    void progressLine_data();
    void progressLine();
    void redDotOnPlayback();
    void hoverTipsFromThePointer();
    void studyReportTipByRole_data();
    void studyReportTipByRole();

private:
    void setRows(const QList<RowSetup> &rows);
    QModelIndex lessonIndex(int row) const;
    QRect rowRect(int row) const;
    QImage picture() const;
    // The names of the delegate's click signals that fired, in order.
    QStringList clicked() const;

    std::unique_ptr<QStandardItemModel> m_model;
    std::unique_ptr<NuvTreeView> m_view;
    // Valid only between init and cleanup: init makes a new delegate for the new view, and cleanup
    // leaves this pointer as it is.
    DateLessonDelegate *m_delegate = nullptr;
    // Runs parallel to m_spyNames: the spy at index i counts the signal named at index i.
    QList<std::shared_ptr<QSignalSpy>> m_spies;
    QStringList m_spyNames;
};

void TestDateLessonDelegate::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariant, so the lesson pointer's type has to be known
    // to the meta-type system before the first spy is made. iconSlots reads the pointer back from
    // there.
    qRegisterMetaType<QSharedPointer<SnapshotLesson>>();
    // Words as a user reads them, in the pictures too.
    QVERIFY(NuvTest::installCatalogue());
}

void TestDateLessonDelegate::init()
{
    m_model = std::make_unique<QStandardItemModel>();
    m_view = std::make_unique<NuvTreeView>();
    // As the list's form sets it up.
    m_view->setMouseTracking(true);
    m_view->setStyleSheet(QStringLiteral("QTreeView {\n\tbackground-color: transparent;\n\tborder: none;\n}"));
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lesson rows are children of the group row. With no indentation their rectangles start at the
    // same x as the group's, which keeps the left edge used by Geometry at the edge of the list.
    m_view->setIndentation(0);
    m_view->setItemsExpandable(false);
    m_view->setExpandsOnDoubleClick(false);
    m_view->header()->hide();
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->resize(ViewWidth, 42 + Rows * 90 + 20);
    m_delegate = new DateLessonDelegate(m_view.get());
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(m_model.get());

    // The order of the names has to match the order in which the spies are added below. Swapping
    // two entries in one list only would report one signal under another's name.
    m_spies.clear();
    m_spyNames = QStringList{QStringLiteral("prepare"), QStringLiteral("enter"), QStringLiteral("studyReport"),
                             QStringLiteral("evaluate"), QStringLiteral("playback"), QStringLiteral("editLesson")};
    m_spies << std::make_shared<QSignalSpy>(m_delegate, &DateLessonDelegate::prepareClicked)
            << std::make_shared<QSignalSpy>(m_delegate, &DateLessonDelegate::enterClicked)
            << std::make_shared<QSignalSpy>(m_delegate, &DateLessonDelegate::studyReportClicked)
            << std::make_shared<QSignalSpy>(m_delegate, &DateLessonDelegate::evaluateClicked)
            << std::make_shared<QSignalSpy>(m_delegate, &DateLessonDelegate::playbackClicked)
            << std::make_shared<QSignalSpy>(m_delegate, &DateLessonDelegate::editLessonClicked);
    // The page name lives in a shared instance that outlasts a test. Resetting it here keeps a
    // value set by one click from satisfying the check in the next data row.
    NuvTrack::instance()->setEnterClassForwardPage(QString());
}

void TestDateLessonDelegate::cleanup()
{
    // Torn down from the observers inwards: the spies go before the delegate they listen to, and
    // the view goes before the model it shows.
    m_spies.clear();
    m_view.reset();
    m_model.reset();
}

// Builds one group row with the lessons as its children, the shape lessonIndex expects. Lesson ids
// start at 100, so the row at index 1 carries 101, and a test can tell from the id which row a
// signal came from.
void TestDateLessonDelegate::setRows(const QList<RowSetup> &rows)
{
    m_model->clear();
    auto *group = new QStandardItem(qtTrId("ID_student_studentCourses") + QStringLiteral(" (%1)").arg(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const RowSetup &setup = rows.at(i);
        auto lesson = SnapshotLessonPtr::create();
        lesson->schoolId = 1;
        lesson->courseId = 2;
        lesson->lessonId = 100 + quint64(i);
        lesson->role = setup.role;
        auto *item = new QStandardItem(QStringLiteral("Course %1").arg(i));
        item->setData(setup.name, DateLessonModel::LessonNameRole);
        item->setData(QStringLiteral("Tue 10 Mar 09:00"), DateLessonModel::StartTimeTextRole);
        item->setData(QStringLiteral("(45 min)"), DateLessonModel::LengthTextRole);
        item->setData(setup.tick, DateLessonModel::TickTextRole);
        item->setData(QVariant::fromValue(Buttons(setup.buttons)), DateLessonModel::ButtonTypesRole);
        item->setData(setup.enterEnabled, DateLessonModel::EnterEnabledRole);
        item->setData(setup.state, DateLessonModel::LessonStateRole);
        item->setData(QVariant::fromValue(lesson), DateLessonModel::SnapshotLessonRole);
        item->setData(setup.progress, DateLessonModel::PlaybackProgressRole);
        item->setData(setup.lms, DateLessonModel::LmsLessonRole);
        item->setData(setup.redDot, DateLessonModel::LocalRecordRedDotRole);
        group->appendRow(item);
    }
    // The group has to be in the model before expandAll, which only opens rows that exist. Lessons
    // under a closed group have an empty visual rectangle, and every point derived from it would
    // be wrong.
    m_model->appendRow(group);
    m_view->expandAll();
    m_view->show();
    // Showing a window is asynchronous on many platforms, so the test waits here until it is
    // exposed before it grabs pixels or sends mouse events.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

QModelIndex TestDateLessonDelegate::lessonIndex(int row) const
{
    // The inner index is the group row, the only top-level row. A lesson row past the end gives an
    // invalid index, for which rowRect returns an empty rectangle.
    return m_model->index(row, 0, m_model->index(0, 0));
}

QRect TestDateLessonDelegate::rowRect(int row) const
{
    return m_view->visualRect(lessonIndex(row));
}

QImage TestDateLessonDelegate::picture() const
{
    // The tests use viewport coordinates directly as pixel positions in this image, which holds at
    // a device pixel ratio of 1.
    return m_view->viewport()->grab().toImage();
}

// Names are grouped by signal in the order of m_spyNames, whatever the order of the clicks, and a
// signal that fired twice appears twice. A playback click followed by a report click gives
// studyReport, playback.
QStringList TestDateLessonDelegate::clicked() const
{
    QStringList names;
    for (int i = 0; i < m_spies.size(); ++i) {
        for (int n = 0; n < m_spies.at(i)->count(); ++n)
            names << m_spyNames.at(i);
    }
    return names;
}

void TestDateLessonDelegate::rowSizes()
{
    setRows({RowSetup()});
    QCOMPARE(m_view->visualRect(m_model->index(0, 0)).height(), DateLessonDelegate::GroupRowHeight);
    QCOMPARE(rowRect(0).height(), DateLessonDelegate::LessonRowHeight);
    // The card stops 10 px above the row's end: the gap shows the list's background, not white.
    const QImage image = picture();
    const QRect row = rowRect(0);
    QCOMPARE(image.pixelColor(row.left() + 250, row.top() + 40), White);
    // QRect::bottom() is the row's last pixel, so 3 px above it is well inside the 10 px gap.
    QVERIFY(image.pixelColor(row.left() + 250, row.bottom() - 3) != White);
}

void TestDateLessonDelegate::iconSlots_data()
{
    QTest::addColumn<int>("buttons");
    // What a click in slot 1, 2 and 3 (from the right) opens.
    QTest::addColumn<QStringList>("slotClicks");

    using M = DateLessonModel;
    // An empty slot is still part of the card, so a click there opens the lesson.
    const QString body = QStringLiteral("editLesson");
    QTest::newRow("report, evaluation, playback")
        << int(M::StudyReportButton | M::EvaluateButton | M::PlaybackButton)
        << QStringList{QStringLiteral("studyReport"), QStringLiteral("evaluate"), QStringLiteral("playback")};
    QTest::newRow("report and playback")
        << int(M::StudyReportButton | M::PlaybackButton)
        << QStringList{QStringLiteral("studyReport"), QStringLiteral("playback"), body};
    // Without a report button the icons don't simply move up one place: playback takes slot 1 and
    // evaluation keeps slot 2.
    QTest::newRow("evaluation and playback")
        << int(M::EvaluateButton | M::PlaybackButton)
        << QStringList{QStringLiteral("playback"), QStringLiteral("evaluate"), body};
    QTest::newRow("playback alone") << int(M::PlaybackButton) << QStringList{QStringLiteral("playback"), body, body};
    QTest::newRow("report alone") << int(M::StudyReportButton) << QStringList{QStringLiteral("studyReport"), body, body};
}

// Clicks the three slots in turn and works out what each click added. The spies keep counting
// through the loop, so the newest signal is what remains after the names seen before are taken
// away.
void TestDateLessonDelegate::iconSlots()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, slotClicks);

    RowSetup row;
    row.buttons = buttons;
    setRows({row});
    const Geometry geometry(rowRect(0));
    QStringList seen;
    for (int slot = 0; slot < 3; ++slot) {
        QStringList before = clicked();
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pointOf(geometry.slot[slot].center()));
        QStringList now = clicked();
        // One more name per click proves that a click fires exactly one signal, neither none nor
        // an icon and the card together.
        QCOMPARE(now.size(), slot + 1);
        for (const QString &name : qAsConst(before))
            now.removeOne(name);
        seen << now;
    }
    QCOMPARE(seen, slotClicks);
    // Each click hands over the row's lesson.
    const auto &spy = m_spies.at(m_spyNames.indexOf(slotClicks.first()));
    QCOMPARE(spy->first().at(0).value<SnapshotLessonPtr>()->lessonId, quint64(100));
}

void TestDateLessonDelegate::clicks_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("enterEnabled");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("where"); // "action" or "body"
    QTest::addColumn<int>("releaseRow");
    QTest::addColumn<QStringList>("expected");

    using M = DateLessonModel;
    const int enter = M::EnterButton;
    const QStringList none;
    QTest::newRow("enter: left click") << enter << true << int(Qt::LeftButton) << "action" << 0
                                       << QStringList{QStringLiteral("enter")};
    QTest::newRow("enter: right click does nothing") << enter << true << int(Qt::RightButton) << "action" << 0 << none;
    QTest::newRow("enter: middle click does nothing") << enter << true << int(Qt::MiddleButton) << "action" << 0 << none;
    QTest::newRow("enter: pending start ignores clicks") << enter << false << int(Qt::LeftButton) << "action" << 0 << none;
    QTest::newRow("enter: released on the next row") << enter << true << int(Qt::LeftButton) << "action" << 1 << none;
    QTest::newRow("enter and prepare: enter wins") << int(M::EnterButton | M::PrepareButton) << true
                                                   << int(Qt::LeftButton) << "action" << 0
                                                   << QStringList{QStringLiteral("enter")};
    QTest::newRow("prepare: left click") << int(M::PrepareButton) << true << int(Qt::LeftButton) << "action" << 0
                                         << QStringList{QStringLiteral("prepare")};
    QTest::newRow("prepare: right click does nothing") << int(M::PrepareButton) << true << int(Qt::RightButton)
                                                       << "action" << 0 << none;
    QTest::newRow("playback: right click does nothing") << int(M::PlaybackButton) << true << int(Qt::RightButton)
                                                        << "slot1" << 0 << none;
    QTest::newRow("card body: left click opens the lesson") << enter << true << int(Qt::LeftButton) << "body" << 0
                                                            << QStringList{QStringLiteral("editLesson")};
    QTest::newRow("card body: right click does nothing") << enter << true << int(Qt::RightButton) << "body" << 0 << none;
    QTest::newRow("card body: released on the next row") << 0 << true << int(Qt::LeftButton) << "body" << 1 << none;
    QTest::newRow("the gap below the card does not start a click") << enter << true << int(Qt::LeftButton) << "gap"
                                                                   << 0 << none;
}

// Sends press and release separately, so the release can land on another row. A click counts only
// when both fall on the same row, and the page name in NuvTrack must change for enter and prepare
// alone.
void TestDateLessonDelegate::clicks()
{
    QFETCH(int, buttons);
    QFETCH(bool, enterEnabled);
    QFETCH(int, button);
    QFETCH(QString, where);
    QFETCH(int, releaseRow);
    QFETCH(QStringList, expected);

    RowSetup row;
    row.buttons = buttons;
    row.state = LessonStatusNotStarted;
    row.enterEnabled = enterEnabled;
    RowSetup other = row;
    // Only the pressed row takes the flag under test; the second row stays enabled, so a release
    // there is refused because the row changed and not because entering is disabled.
    other.enterEnabled = true;
    setRows({row, other});

    // Picks the same spot in whichever row is asked for, so a press in row 0 and a release in row
    // 1 differ only in the row. Any name not listed falls through to the card body.
    const auto pointIn = [&](int r) {
        const Geometry geometry(rowRect(r));
        if (where == QLatin1String("action"))
            return pointOf(geometry.action.center());
        if (where == QLatin1String("slot1"))
            return pointOf(geometry.slot[0].center());
        if (where == QLatin1String("gap"))
            return QPoint(rowRect(r).left() + 40, rowRect(r).bottom() - 4);
        return pointOf(geometry.body);
    };
    QTest::mousePress(m_view->viewport(), Qt::MouseButton(button), {}, pointIn(0));
    QTest::mouseRelease(m_view->viewport(), Qt::MouseButton(button), {}, pointIn(releaseRow));
    QCOMPARE(clicked(), expected);
    if (expected.contains(QStringLiteral("enter")) || expected.contains(QStringLiteral("prepare")))
        QCOMPARE(NuvTrack::instance()->enterClassForwardPage(), QStringLiteral("课程日历页面"));
    else
        QCOMPARE(NuvTrack::instance()->enterClassForwardPage(), QString());
}

void TestDateLessonDelegate::buttonsOnEachArea_data()
{
    NuvTest::addCardClickRows({QStringLiteral("enter"), QStringLiteral("prepare"), QStringLiteral("studyReport"),
                               QStringLiteral("evaluate"), QStringLiteral("playback")},
                              QStringLiteral("editLesson"));
}

// Covers the combinations of mouse button and card area supplied by the shared click table. Enter
// and prepare use the same point, so the row is given just one of them, with a matching state;
// other areas get all three after-class icons, which puts playback in slot 3.
void TestDateLessonDelegate::buttonsOnEachArea()
{
    QFETCH(int, button);
    QFETCH(QString, area);
    QFETCH(QStringList, expected);

    using M = DateLessonModel;
    RowSetup row;
    if (area == QLatin1String("enter")) {
        row.buttons = M::EnterButton;
        row.state = LessonStatusInProgress;
    } else if (area == QLatin1String("prepare")) {
        row.buttons = M::PrepareButton;
        row.state = LessonStatusNotStarted;
    } else {
        row.buttons = M::StudyReportButton | M::EvaluateButton | M::PlaybackButton;
    }
    setRows({row});
    const QRect rect = rowRect(0);
    const Geometry geometry(rect);
    const QMap<QString, QPoint> points{
        {QStringLiteral("enter"), pointOf(geometry.action.center())},
        {QStringLiteral("prepare"), pointOf(geometry.action.center())},
        {QStringLiteral("studyReport"), pointOf(geometry.slot[0].center())},
        {QStringLiteral("evaluate"), pointOf(geometry.slot[1].center())},
        {QStringLiteral("playback"), pointOf(geometry.slot[2].center())},
        {QStringLiteral("body"), pointOf(geometry.body)},
        // The gap below the card.
        {QStringLiteral("outside"), QPoint(rect.left() + 40, rect.bottom() - 4)},
    };
    // A name missing from the map yields the point 0, 0, which lies in the group row. The area
    // names in the shared table therefore have to match these keys.
    const QPoint point = points.value(area);
    QTest::mousePress(m_view->viewport(), Qt::MouseButton(button), {}, point);
    QTest::mouseRelease(m_view->viewport(), Qt::MouseButton(button), {}, point);
    QCOMPARE(clicked(), expected);
}

void TestDateLessonDelegate::actionColumnLook_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("enterEnabled");
    // What the action column shows: "green", "text" (grey words on white) or "empty".
    QTest::addColumn<QString>("look");

    using M = DateLessonModel;
    QTest::newRow("enter") << int(M::EnterButton) << int(LessonStatusInProgress) << true << "green";
    QTest::newRow("enter disabled by a pending start looks the same") << int(M::EnterButton)
                                                                      << int(LessonStatusInProgress) << false << "green";
    QTest::newRow("prepare") << int(M::PrepareButton) << int(LessonStatusNotStarted) << true << "green";
    QTest::newRow("not started") << 0 << int(LessonStatusNotStarted) << true << "text";
    QTest::newRow("ended without after-class buttons") << 0 << int(LessonStatusEnded) << true << "text";
    QTest::newRow("in progress without buttons") << 0 << int(LessonStatusInProgress) << true << "empty";
    QTest::newRow("overtime without buttons") << 0 << int(LessonStatusOvertime) << true << "empty";
}

// Classifies every pixel of the action column as green, white or other, and judges the look from
// the three counts. This recognises a button, grey words or an empty column without tying the test
// to exact glyph shapes.
void TestDateLessonDelegate::actionColumnLook()
{
    QFETCH(int, buttons);
    QFETCH(int, state);
    QFETCH(bool, enterEnabled);
    QFETCH(QString, look);

    RowSetup row;
    row.buttons = buttons;
    row.state = state;
    row.enterEnabled = enterEnabled;
    setRows({row});
    const QImage image = picture();
    NuvTest::saveScreenshot(m_view.get(), QStringLiteral("datelessondelegate-%1").arg(QTest::currentDataTag())
                                              .replace(QLatin1Char(' '), QLatin1Char('-')));
    const Geometry geometry(rowRect(0));
    // Two pixels are trimmed from each side to keep blended edge pixels out of the counts, since
    // an empty column has to be white throughout.
    const QRect action = geometry.action.toRect().adjusted(2, 2, -2, -2);
    int green = 0, white = 0, other = 0;
    for (int y = action.top(); y <= action.bottom(); ++y) {
        for (int x = action.left(); x <= action.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == Green)
                ++green;
            else if (c == White)
                ++white;
            else
                ++other;
        }
    }
    const int all = green + white + other;
    if (look == QLatin1String("green")) {
        // More than six tenths of the area has to be green: of 1000 pixels, 601 pass and 600 fail.
        // The rest is left for the label and any rounding of the shape.
        QVERIFY2(green > all * 6 / 10, qPrintable(QString::number(green)));
        QVERIFY(other > 0); // the white label
    } else if (look == QLatin1String("text")) {
        QCOMPARE(green, 0);
        QVERIFY(other > 10);
        // Every state's words end where the icons of an ended lesson end, whatever their length.
        int right = -1;
        for (int y = action.top(); y <= action.bottom(); ++y) {
            for (int x = action.left(); x <= action.right(); ++x) {
                if (image.pixelColor(x, y) != White)
                    right = qMax(right, x);
            }
        }
        // Two pixels of slack cover the blank space a font may leave beside the last glyph. With
        // the slot's right edge at 485, the last coloured pixel may lie from 483 to 487.
        QVERIFY2(qAbs(right - int(geometry.slot[0].right())) <= 2,
                 qPrintable(QStringLiteral("%1 / %2").arg(right).arg(geometry.slot[0].right())));
    } else {
        QCOMPARE(white, all);
    }
}

void TestDateLessonDelegate::progressLine_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("darkPixels");
    // The counts follow from the width of the line: a 28 px slot less 6 px on either side leaves
    // 16 px, so 50 percent gives 8 dark pixels and 100 percent gives 16.
    QTest::newRow("0: the faint track only") << 0 << 0;
    QTest::newRow("50: half") << 50 << 8;
    QTest::newRow("100: the full line") << 100 << 16;
}

void TestDateLessonDelegate::progressLine()
{
    QFETCH(int, progress);
    QFETCH(int, darkPixels);

    RowSetup row;
    row.buttons = DateLessonModel::PlaybackButton;
    row.progress = progress;
    setRows({row});
    const QImage image = picture();
    const QRectF slot = Geometry(rowRect(0)).slot[0];
    // The line runs 6 px in from the slot's edges, 7 px above its bottom.
    const int y = int(slot.bottom() - 7);
    int dark = 0, faint = 0;
    // Scans one pixel row across the line. With the slot from 457 to 485, x runs from 463 to 478,
    // which is 16 pixels. A lightness below 150 counts as played, anything else that isn't white
    // as the faint track.
    for (int x = int(slot.left() + 6); x < int(slot.right() - 6); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.lightness() < 150)
            ++dark;
        else if (c != White)
            ++faint;
    }
    QVERIFY2(qAbs(dark - darkPixels) <= 1, qPrintable(QStringLiteral("%1 dark pixels").arg(dark)));
    // Nearly the whole width must be coloured at any progress, which proves the track is drawn
    // under the unplayed part too. Two of the 16 pixels may be lost at the ends.
    QVERIFY(faint + dark >= 14);
}

void TestDateLessonDelegate::redDotOnPlayback()
{
    RowSetup withDot;
    withDot.buttons = DateLessonModel::StudyReportButton | DateLessonModel::PlaybackButton;
    withDot.redDot = true;
    withDot.progress = 40;
    withDot.lms = true;
    RowSetup without = withDot;
    without.redDot = false;
    without.lms = false;
    // The extra evaluation icon pushes playback from slot 2 to slot 3, so the two rows check the
    // dot's position in both places.
    without.buttons |= DateLessonModel::EvaluateButton;
    setRows({withDot, without});
    NuvTest::saveScreenshot(m_view.get(), QStringLiteral("datelessondelegate-after-class-icons"));
    const QImage image = picture();
    for (int row = 0; row < 2; ++row) {
        // Playback is in slot 2, then 3; the dot sits 3 px in from the top-right corner of its rectangle.
        const QRectF slot = Geometry(rowRect(row)).slot[row == 0 ? 1 : 2];
        const QColor dot = image.pixelColor(int(slot.right()) - 3, int(slot.top()) + 3);
        // Checks both directions: the dot has to be there in the first row and absent in the
        // second.
        QCOMPARE(near(dot, RedDot), row == 0);
        const QRectF report = Geometry(rowRect(row)).slot[0];
        // The report icon never carries the dot, even in the row that has one, so the mark belongs
        // to playback and not to the row as a whole.
        QVERIFY(!near(image.pixelColor(int(report.right()) - 3, int(report.top()) + 3), RedDot));
    }
}

// Follows the tip through two presses and releases. In hoverIndex, argument 1 is the anchor point,
// 2 the text and 3 is true when the tip is to be hidden.
void TestDateLessonDelegate::hoverTipsFromThePointer()
{
    using M = DateLessonModel;
    RowSetup row;
    row.buttons = M::StudyReportButton | M::EvaluateButton | M::PlaybackButton;
    setRows({row});
    QSignalSpy tips(m_delegate, &DateLessonDelegate::hoverIndex);
    const Geometry geometry(rowRect(0));
    // A press over an icon names it; a release there hides the tip once it clicked.
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, pointOf(geometry.slot[1].center()));
    QCOMPARE(tips.count(), 1);
    QCOMPARE(tips.last().at(2).toString(), qtTrId("ID_datelesson_Evaluation"));
    QCOMPARE(tips.last().at(3).toBool(), false);
    QCOMPARE(tips.last().at(1).toPoint(),
             QPoint(qRound(geometry.slot[1].center().x()), qRound(geometry.slot[1].top())));
    // Pressing on evaluation and releasing on playback in the same row fires playback: the icon
    // under the release decides which signal is sent.
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, pointOf(geometry.slot[2].center()));
    QCOMPARE(clicked(), QStringList{QStringLiteral("playback")});
    QCOMPARE(tips.last().at(3).toBool(), true);
    QCOMPARE(tips.last().at(2).toString(), QString());
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, pointOf(geometry.slot[0].center()));
    QCOMPARE(tips.last().at(2).toString(), qtTrId("ID_ClusterInfoDisplay_LearningReport"));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, pointOf(geometry.body));
    QCOMPARE(tips.last().at(3).toBool(), true);
}

void TestDateLessonDelegate::studyReportTipByRole_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("tipId");

    const QString teaching = QStringLiteral("ID_ClusterInfoDisplay_TeachingReport");
    const QString learning = QStringLiteral("ID_ClusterInfoDisplay_LearningReport");
    // The role is the lesson's own, set per row. Manager roles don't share one wording: 193 reads
    // as teaching, while 194 and 255 read as learning.
    QTest::newRow("student") << int(LessonRoleStudent) << learning;
    QTest::newRow("teacher") << int(LessonRoleTeacher) << teaching;
    QTest::newRow("assistant") << int(LessonRoleAssistant) << teaching;
    QTest::newRow("manager 193") << int(LessonRoleManager193) << teaching;
    QTest::newRow("manager 194") << int(LessonRoleManager194) << learning;
    QTest::newRow("manager 255") << int(LessonRoleManager255) << learning;
}

void TestDateLessonDelegate::studyReportTipByRole()
{
    QFETCH(int, role);
    QFETCH(QString, tipId);
    RowSetup row;
    row.buttons = DateLessonModel::StudyReportButton;
    row.role = LessonRole(role);
    setRows({row});
    NuvTest::saveScreenshot(m_view.get(), QStringLiteral("datelessondelegate-report-tip-%1").arg(role));
    // The spy starts after the rows are shown, so the single signal counted below comes from the
    // press and not from anything sent while the window was opening.
    QSignalSpy tips(m_delegate, &DateLessonDelegate::hoverIndex);
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, pointOf(Geometry(rowRect(0)).slot[0].center()));
    QCOMPARE(tips.count(), 1);
    QCOMPARE(tips.last().at(2).toString(), qtTrId(tipId.toLatin1().constData()));
}

NUV_TEST_MAIN(TestDateLessonDelegate)

#include "tst_datelessondelegate.moc"

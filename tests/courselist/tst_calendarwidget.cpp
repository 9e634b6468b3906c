/*
 * Drives a CalendarWidget through Qt Test and checks the dates, lesson counts, signals, tracking
 * events and pages it yields. Lessons go into the course engine and the date into the core engine;
 * the widget is then observed through its Qt children, through what its grid paints and through
 * its selectedDateChanged signal. The engines, the tracker and the application font are shared by
 * the whole process, so init() and cleanup() reset the first two around each run, and a test that
 * changes the font restores it itself. The engine date has to be set before a calendar is built,
 * because the widget opens on the date it finds then. Tracker clearing and signal spies come after
 * the preparing steps, so that just the action under test is counted.
 */
#include "calendarwidget/calendarwidget.h"
#include "editwidgets/recordingpaintdevice.h"
#include "support/catalogue.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"
#include "support/paintwatcher.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvTouchSupport/nuvgesture.h"
#include "NuvUtils/nuvtrack.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>

using NuvEngine::CourseEngine;

namespace {

const quint64 School = 31;
const quint64 Me = 5001;
// Shared by the tests as the source of courses and lessons. A chain begun with course() or
// lesson() is finished with add().
const NuvTest::EngineFixture fixture(School);

CourseEngine *courses()
{
    return CourseEngine::instance();
}

// The half past nine is in the machine's local time, as are the lesson times from at(), so both
// agree on which date a moment falls in.
void setToday(const QDate &date)
{
    NuvEngine::CoreEngine::instance()->setServerDateTime(QDateTime(date, QTime(9, 30)));
}

// The hour goes into a QTime and must be 0 to 23; beyond that the time is invalid. The result is
// in seconds, not milliseconds.
qint64 at(const QDate &date, int hour)
{
    return QDateTime(date, QTime(hour, 0)).toSecsSinceEpoch();
}

// The device is made on the first call and kept for the process, so the separate events of one
// stroke come from the same touch screen and repeated tests don't register further ones.
QTouchDevice *touchScreen()
{
    static QTouchDevice *device = QTest::createTouchDevice();
    return device;
}

// The widget owns the two raw pointers' targets, which are its descendants, so they are valid just
// as long as this struct is kept. A null view means the calendar wasn't exposed or a child wasn't
// found; tests check it before going on.
struct ShownCalendarPod
{
    std::unique_ptr<CalendarWidget> widget;
    QCalendarWidget *grid = nullptr;
    QTableView *view = nullptr;
};

// Reports failure through null pointers because QVERIFY returns without a value and can't be used
// in a function that returns one. Whatever the calendar reads while being built, such as the
// engine date or the application font, must be set before the call.
ShownCalendarPod showCalendar()
{
    ShownCalendarPod shown;
    shown.widget = std::make_unique<CalendarWidget>();
    shown.widget->resize(325, 676);
    shown.widget->show();
    if (!QTest::qWaitForWindowExposed(shown.widget.get()))
        return shown;
    shown.grid = shown.widget->findChild<QCalendarWidget *>(QStringLiteral("calendarWidget"));
    // This is the object name Qt itself gives the table inside a QCalendarWidget. Mouse clicks and
    // painting go through that table's viewport.
    shown.view = shown.grid ? shown.grid->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview")) : nullptr;
    return shown;
}

// The cell of a day of the shown month whose number appears once in the grid (10 to 20).
QModelIndex dayCell(QTableView *view, int day)
{
    const QAbstractItemModel *model = view->model();
    // Row 0 holds the weekday names, so the search starts below it. Days near either end of a
    // month can also appear as days of the neighbouring month, and the first match would then be
    // the wrong cell.
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data().toString() == QString::number(day))
                return index;
        }
    }
    // An invalid index leads to an empty visualRect(), so a day that isn't found shows up as a
    // wrong position and not as an error here.
    return QModelIndex();
}

// Whether anything but white is painted in the middle of the band of the cell where the count line
// goes (a long count may reach into the next cells a little).
bool countLineShown(QTableView *view, int day)
{
    const QRect cell = view->visualRect(dayCell(view, day));
    // grab() paints the viewport at once, so an engine change can be checked without waiting for a
    // repaint. Cell coordinates are used directly as image pixels, which fits a device pixel ratio
    // of 1.
    const QImage image = view->viewport()->grab().toImage();
    for (int y = cell.top() + 21; y < cell.top() + 33; ++y) {
        for (int x = cell.center().x() - 8; x <= cell.center().x() + 8; ++x) {
            if (QColor(image.pixel(x, y)) != QColor(Qt::white))
                return true;
        }
    }
    return false;
}

// The count lines of the grid as painted, each with the day whose cell it sits in.
QMap<int, QString> paintedCounts(QTableView *view)
{
    RecordingPaintDevice device(view->viewport()->size());
    view->viewport()->render(&device);
    QMap<int, QString> counts;
    for (const RecordingPaintEngine::TextPod &text : device.engine().texts) {
        bool isDayNumber = false;
        text.text.toInt(&isDayNumber);
        if (isDayNumber)
            continue;
        // The first lookup is just for the row: the text's height with the viewport's middle
        // column. Its x position isn't trusted yet, as a long text may start in the cell to the
        // left.
        const QModelIndex cell = view->indexAt(QPoint(view->viewport()->width() / 2, int(text.position.y())));
        const QRect row = view->visualRect(cell);
        // The text starts left of its cell's centre by half its width, which may reach the cell before.
        const QModelIndex owner = view->indexAt(QPoint(int(text.position.x()) + row.width() / 2, row.center().y()));
        if (owner.row() > 0) // row 0 holds the weekday names
            counts.insert(owner.data().toInt(), text.text);
    }
    return counts;
}

// The count lines of the grid that, as painted, are wider than the selected day's background (the
// cell less 4 pixels on either side).
QStringList countsWiderThanACell(QTableView *view)
{
    RecordingPaintDevice device(view->viewport()->size());
    view->viewport()->render(&device);
    const int cellWidth = view->columnWidth(0) - 8;
    QStringList wide;
    for (const RecordingPaintEngine::TextPod &text : device.engine().texts) {
        bool isDayNumber = false;
        text.text.toInt(&isDayNumber);
        // Measured with the font recorded for that text, so a count drawn in a narrowed font is
        // judged by its real width. Weekday names are not numbers and are measured as well.
        if (!isDayNumber && QFontMetrics(text.font).horizontalAdvance(text.text) > cellWidth)
            wide << text.text;
    }
    return wide;
}

// Keeps the tracker's order and drops events of other names, so tests can count calendar clicks
// whatever else was tracked.
QList<NuvTrackEventPod> calendarEvents()
{
    QList<NuvTrackEventPod> events;
    for (const NuvTrackEventPod &event : NuvTrack::instance()->events()) {
        if (event.event == QLatin1String("ClassScheduleCardCourseCalendarClick"))
            events << event;
    }
    return events;
}

// Builds the mouse events by hand because the source flag, which tells real mouse input from mouse
// events made out of touch, has to be chosen by the caller. sendEvent() delivers each one before
// returning.
void sendStroke(QWidget *target, const QPoint &from, const QPoint &to, Qt::MouseEventSource source)
{
    // QPoint division rounds, so the last move may miss the end slightly: 90 pixels give steps of
    // 23 and a last move at 92. The release is sent at the exact end point.
    const QPoint step = (to - from) / 4;
    auto windowPos = [target](const QPoint &pos) { return target->window()->mapFromGlobal(target->mapToGlobal(pos)); };
    QMouseEvent press(QEvent::MouseButtonPress, from, windowPos(from), target->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier, source);
    QApplication::sendEvent(target, &press);
    for (int n = 1; n <= 4; ++n) {
        const QPoint pos = from + step * n;
        // A move carries no button of its own, but the left one is listed as held; without that it
        // would be a hover and not a drag.
        QMouseEvent move(QEvent::MouseMove, pos, windowPos(pos), target->mapToGlobal(pos), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier, source);
        QApplication::sendEvent(target, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, windowPos(to), target->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier, source);
    QApplication::sendEvent(target, &release);
}

} // namespace

// Qt Test runs the private slots in order and pairs each with the slot of the same name plus
// _data, calling it once per row. init() and cleanup() surround each row, not just each test.
class TestCalendarWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void todayComesFromTheEngineClock();
    void countLineFollowsTheEngine();
    void countCoversEveryRoleGroup_data();
    void countCoversEveryRoleGroup();
    void changedDateRepaintsItsCell();
    void selectionChangeIsToldOnce_data();
    void selectionChangeIsToldOnce();
    void todayWhileTodayIsSelected();
    void swipes_data();
    void swipes();
    void tapStillPicksADate();
    void weekdayHeaders_data();
    void weekdayHeaders();
    void gridFitsSevenColumns_data();
    void gridFitsSevenColumns();
    void screenshot();
};

// Runs once, before the tests. If the catalogue can't be installed, Qt Test runs none of them,
// since they compare with English texts such as "Today" and "3 lessons".
void TestCalendarWidget::initTestCase()
{
    NuvEngine::ContactsEngine::registerMetaTypes();
    NuvEngine::CoreEngine::registerMetaTypes();
    // Words as a user reads them: the counts then fit their cells.
    QVERIFY(NuvTest::installCatalogue());
}

void TestCalendarWidget::init()
{
    courses()->clear();
    NuvTest::EngineFixture::signIn(Me);
    setToday(QDate(2030, 2, 15));
    // Comes last so that nothing tracked during the preparation is left for the test.
    NuvTrack::instance()->clear();
}

void TestCalendarWidget::cleanup()
{
    courses()->clear();
    // Drops the date given by setToday(), so the engine's clock no longer runs ahead of or behind
    // the real one.
    NuvEngine::CoreEngine::instance()->setServerTimeOffset(0);
}

void TestCalendarWidget::todayComesFromTheEngineClock()
{
    setToday(QDate(2030, 2, 28));
    CalendarWidget calendar;
    QCOMPARE(calendar.selectedDate(), QDate(2030, 2, 28));
    auto *grid = calendar.findChild<QCalendarWidget *>(QStringLiteral("calendarWidget"));
    QVERIFY(grid);
    QCOMPARE(grid->yearShown(), 2030);
    QCOMPARE(grid->monthShown(), 2);
    QCOMPARE(calendar.findChild<QLabel *>(QStringLiteral("label_pageIndicator"))->text(), QStringLiteral("February 2030"));
    QCOMPARE(calendar.findChild<QPushButton *>(QStringLiteral("btn_today"))->text(), QStringLiteral("Today"));
    // Opening on the engine's today, another date than the local one, is nobody's pick.
    QVERIFY(QDate::currentDate() != QDate(2030, 2, 28));
    QVERIFY(calendarEvents().isEmpty());
}

void TestCalendarWidget::countLineFollowsTheEngine()
{
    fixture.course(7).add();
    fixture.lesson(7, 70).startsAt(at(QDate(2030, 2, 12), 9)).add();
    fixture.lesson(7, 71).startsAt(at(QDate(2030, 2, 12), 14)).role(NuvEngine::LessonRoleTeacher).add();
    // Same day number, next month. It stays in the engine when both February lessons are removed,
    // so the later check on the 12th fails if lessons are counted by day number and not by full
    // date.
    fixture.lesson(7, 72).startsAt(at(QDate(2030, 3, 12), 9)).add();
    const ShownCalendarPod shown = showCalendar();
    QVERIFY(shown.view);
    QVERIFY(countLineShown(shown.view, 12));
    QVERIFY(!countLineShown(shown.view, 13));

    // From here the calendar is already on screen, so the count has to vanish and appear through
    // the engine's changes alone, without rebuilding the widget.
    courses()->removeLesson(70);
    courses()->removeLesson(71);
    QVERIFY(!countLineShown(shown.view, 12));
    fixture.lesson(7, 73).startsAt(at(QDate(2030, 2, 13), 9)).add();
    QVERIFY(countLineShown(shown.view, 13));
}

void TestCalendarWidget::countCoversEveryRoleGroup_data()
{
    QTest::addColumn<QList<int>>("roles");
    QTest::addColumn<QString>("count");

    using namespace NuvEngine;
    QTest::newRow("two as a student, one as the teacher")
        << QList<int>{LessonRoleStudent, LessonRoleTeacher, LessonRoleStudent} << "3 lessons";
    QTest::newRow("one in each role")
        << QList<int>{LessonRoleAssistant, LessonRoleStudent, LessonRoleAuditor, LessonRoleTeacher} << "4 lessons";
}

// Compares the whole map, so a missing count, a wrong number and a count on another day each fail
// the test.
void TestCalendarWidget::countCoversEveryRoleGroup()
{
    QFETCH(QList<int>, roles);
    QFETCH(QString, count);
    fixture.course(7).add();
    quint64 lessonId = 70;
    for (int role : qAsConst(roles)) {
        // Ids and hours rise together, so the lessons stay distinct and don't share a start: 70 at
        // 8:00, 71 at 9:00, up to 73 at 11:00 for four roles.
        fixture.lesson(7, lessonId).startsAt(at(QDate(2030, 2, 12), 8 + int(lessonId - 70)))
            .role(NuvEngine::LessonRole(role)).add();
        ++lessonId;
    }
    const ShownCalendarPod shown = showCalendar();
    QVERIFY(shown.view);
    // The day's lessons in all its role groups, and no count on the other days.
    QCOMPARE(paintedCounts(shown.view), (QMap<int, QString>{{12, count}}));

    // The next day gets a lesson in each of two groups while the grid shows.
    fixture.lesson(7, 90).startsAt(at(QDate(2030, 2, 13), 9)).role(NuvEngine::LessonRoleTeacher).add();
    fixture.lesson(7, 91).startsAt(at(QDate(2030, 2, 13), 10)).add();
    QCOMPARE(paintedCounts(shown.view), (QMap<int, QString>{{12, count}, {13, QStringLiteral("2 lessons")}}));
    // Whole words, narrowed to their cells rather than run into the next day's.
    QCOMPARE(countsWiderThanACell(shown.view), QStringList());
    // The two rows have 3 and 4 roles, so their pictures get different names and don't overwrite
    // each other.
    NuvTest::saveScreenshot(shown.widget.get(), QStringLiteral("calendarwidget-counts-%1").arg(roles.size()));
}

void TestCalendarWidget::changedDateRepaintsItsCell()
{
    fixture.course(7).add();
    const ShownCalendarPod shown = showCalendar();
    QVERIFY(shown.view);
    // Delivers the paints still pending from showing the window before the watcher is attached;
    // otherwise they would be taken for the effect of the new lesson.
    QCoreApplication::processEvents();
    NuvTest::PaintWatcher watcher(shown.view->viewport());

    fixture.lesson(7, 70).startsAt(at(QDate(2030, 2, 18), 9)).add();
    // The repaint arrives through the event loop, so this keeps processing events until it is seen
    // or the time limit is reached.
    QTRY_VERIFY(watcher.count > 0);
    const QRect cell = shown.view->visualRect(dayCell(shown.view, 18));
    QVERIFY(watcher.region.contains(cell.center()));
    // The 11th sits right above the 18th, in the same column one week earlier. Repainting the full
    // grid would pass the check before this one but fails here.
    QVERIFY(!watcher.region.contains(shown.view->visualRect(dayCell(shown.view, 11)).center()));
}

void TestCalendarWidget::selectionChangeIsToldOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QDate>("picked");
    QTest::newRow("click on a day") << "click" << QDate(2030, 2, 19);
    QTest::newRow("set by the program") << "program" << QDate(2030, 2, 20);
    QTest::newRow("today after another day") << "today" << QDate(2030, 2, 15);
}

void TestCalendarWidget::selectionChangeIsToldOnce()
{
    QFETCH(QString, how);
    QFETCH(QDate, picked);
    const ShownCalendarPod shown = showCalendar();
    QVERIFY(shown.view);
    if (how == QLatin1String("today")) {
        // Moves both selection and page away, so that the click on the button has to change the
        // date and bring February back. It is done before the tracker is cleared and the spy is
        // made, as this selection is a change as well.
        shown.grid->setSelectedDate(QDate(2030, 3, 20));
        QCOMPARE(shown.grid->monthShown(), 3);
    }
    NuvTrack::instance()->clear();
    QSignalSpy changed(shown.widget.get(), &CalendarWidget::selectedDateChanged);

    if (how == QLatin1String("click"))
        QTest::mouseClick(shown.view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          shown.view->visualRect(dayCell(shown.view, picked.day())).center());
    else if (how == QLatin1String("program"))
        shown.grid->setSelectedDate(picked);
    else
        QTest::mouseClick(shown.widget->findChild<QPushButton *>(QStringLiteral("btn_today")), Qt::LeftButton);

    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toDate(), picked);
    QCOMPARE(shown.widget->selectedDate(), picked);
    QCOMPARE(shown.grid->monthShown(), picked.month());
    const QList<NuvTrackEventPod> events = calendarEvents();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().params, (QMap<QString, QVariant>{{QStringLiteral("tab_name"), QStringLiteral("日期-元素")}}));
}

// Pressing the button with today already selected is no change of selection, so neither signal nor
// event may follow, yet the page has to turn back. That can't rest on the selection changing.
void TestCalendarWidget::todayWhileTodayIsSelected()
{
    const ShownCalendarPod shown = showCalendar();
    QVERIFY(shown.view);
    auto *label = shown.widget->findChild<QLabel *>(QStringLiteral("label_pageIndicator"));
    // Today stays selected while the user looks at another month.
    QTest::mouseClick(shown.widget->findChild<QPushButton *>(QStringLiteral("btn_nextMonth")), Qt::LeftButton);
    QCOMPARE(label->text(), QStringLiteral("March 2030"));
    NuvTrack::instance()->clear();
    QSignalSpy changed(shown.widget.get(), &CalendarWidget::selectedDateChanged);

    QTest::mouseClick(shown.widget->findChild<QPushButton *>(QStringLiteral("btn_today")), Qt::LeftButton);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(calendarEvents().size(), 0);
    QCOMPARE(shown.widget->selectedDate(), QDate(2030, 2, 15));
    // The page goes back to today's month.
    QCOMPARE(shown.grid->monthShown(), 2);
    QCOMPARE(label->text(), QStringLiteral("February 2030"));
}

// The stroke's direction gives the expected page, counted from February: right leads to 1, left to
// 3, and 2 means nothing turned. Mostly vertical and short strokes are among those that must not
// turn it.
void TestCalendarWidget::swipes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QPoint>("stroke");
    QTest::addColumn<int>("month");
    QTest::newRow("touch to the right") << "touch" << QPoint(90, 10) << 1;
    QTest::newRow("touch to the left") << "touch" << QPoint(-90, -10) << 3;
    QTest::newRow("touch upwards") << "touch" << QPoint(10, -90) << 2;
    QTest::newRow("touch too short") << "touch" << QPoint(20, 0) << 2;
    QTest::newRow("touch as mouse, to the right") << "synthesized" << QPoint(90, 0) << 1;
    QTest::newRow("touch as mouse, to the left") << "synthesized" << QPoint(-90, 0) << 3;
    QTest::newRow("plain mouse drag") << "mouse" << QPoint(-90, 0) << 2;
    QTest::newRow("another widget's swipe") << "other" << QPoint(90, 0) << 2;
    // Pins the edge between the directions: a horizontal swipe reported with distance 0 turns to
    // the next month, like a negative one.
    QTest::newRow("zero distance told") << "told" << QPoint(0, 0) << 3;
}

// Feeds the stroke in at three levels: as touch events on the window, as mouse events on a label,
// or as the gesture signal emitted directly. The last one sets the reported distance exactly and
// can name another widget as the target.
void TestCalendarWidget::swipes()
{
    QFETCH(QString, input);
    QFETCH(QPoint, stroke);
    QFETCH(int, month);
    const ShownCalendarPod shown = showCalendar();
    QVERIFY(shown.view);
    QCOMPARE(shown.grid->monthShown(), 2);
    QWidget *header = shown.widget->findChild<QWidget *>(QStringLiteral("widget_header"));

    if (input == QLatin1String("touch")) {
        QWidget *widget = shown.widget.get();
        const QPoint start = header->mapTo(widget, header->rect().center());
        // Each touchEvent() temporary sends its event when the statement ends, so press, moves and
        // release arrive one after another. Point id 0 throughout makes them one finger.
        QTest::touchEvent(widget, touchScreen()).press(0, start, widget);
        for (int n = 1; n <= 4; ++n)
            QTest::touchEvent(widget, touchScreen()).move(0, start + stroke * n / 4, widget);
        QTest::touchEvent(widget, touchScreen()).release(0, start + stroke, widget);
    } else if (input == QLatin1String("synthesized") || input == QLatin1String("mouse")) {
        QWidget *label = shown.widget->findChild<QWidget *>(QStringLiteral("label_pageIndicator"));
        const QPoint start = label->rect().center();
        sendStroke(label, start, start + stroke,
                   input == QLatin1String("mouse") ? Qt::MouseEventNotSynthesized : Qt::MouseEventSynthesizedBySystem);
    } else if (input == QLatin1String("other")) {
        QWidget other;
        emit NuvGesture::instance()->swipeStart(&other, Qt::Horizontal, stroke.x(), 0);
    } else {
        emit NuvGesture::instance()->swipeStart(shown.widget.get(), Qt::Horizontal, stroke.x(), 0);
    }
    QCOMPARE(shown.grid->monthShown(), month);
}

// Swipe handling must let a touch without movement through to the grid, and the tap must count
// once, not once as touch and again as mouse.
void TestCalendarWidget::tapStillPicksADate()
{
    const ShownCalendarPod shown = showCalendar();
    QVERIFY(shown.view);
    QSignalSpy changed(shown.widget.get(), &CalendarWidget::selectedDateChanged);
    // The touch is addressed to the top widget, so the cell's centre is converted from viewport
    // coordinates to the widget's.
    const QPoint cell = shown.view->viewport()->mapTo(shown.widget.get(),
                                                      shown.view->visualRect(dayCell(shown.view, 19)).center());
    QWidget *widget = shown.widget.get();
    QTest::touchEvent(widget, touchScreen()).press(0, cell, widget);
    QTest::touchEvent(widget, touchScreen()).release(0, cell, widget);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(shown.widget->selectedDate(), QDate(2030, 2, 19));
}

void TestCalendarWidget::weekdayHeaders_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("nameLength");
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << int(QCalendarWidget::SingleLetterDayNames) << 1;
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << int(QCalendarWidget::ShortDayNames) << 3;
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << int(QCalendarWidget::ShortDayNames) << 2;
}

void TestCalendarWidget::weekdayHeaders()
{
    QFETCH(QLocale, locale);
    QFETCH(int, format);
    QFETCH(int, nameLength);
    const ShownCalendarPod shown = showCalendar();
    QVERIFY(shown.view);
    shown.widget->setLanguage(locale);
    QCOMPARE(int(shown.grid->horizontalHeaderFormat()), format);
    QCOMPARE(shown.grid->firstDayOfWeek(), locale.firstDayOfWeek());
    // Row 0, column 0 is the name of the locale's first weekday. The dot is removed because some
    // locales abbreviate with one, so "Mo." and "Mo" both count as 2 letters.
    const QString name = shown.view->model()->index(0, 0).data().toString().remove(QLatin1Char('.'));
    QCOMPARE(name.size(), nameLength);
    // Setting a language changes the grid's locale but must leave the button's text, which comes
    // from the installed catalogue.
    QCOMPARE(shown.widget->findChild<QPushButton *>(QStringLiteral("btn_today"))->text(), QStringLiteral("Today"));
}

void TestCalendarWidget::gridFitsSevenColumns_data()
{
    QTest::addColumn<int>("fontDpi");
    QTest::newRow("96 dpi") << 96;
    QTest::newRow("120 dpi") << 120;
    QTest::newRow("192 dpi") << 192;
}

void TestCalendarWidget::gridFitsSevenColumns()
{
    QFETCH(int, fontDpi);
    // A font DPI above 96 (QT_FONT_DPI, a desktop's text scale) makes every point-sized font
    // larger by dpi / 96: the program runs at 96, so the application font grows by that share.
    const QFont standard = QApplication::font();
    QFont scaled = standard;
    // For a 10 point font, 120 gives 12.5 points and 192 gives 20. The font has to be set before
    // the calendar is built, so that it is laid out with it from the start.
    scaled.setPointSizeF(standard.pointSizeF() * fontDpi / 96.0);
    QApplication::setFont(scaled);
    // Restores the font even when a failed check returns early; otherwise later tests would run
    // with the enlarged one. The calendar is declared after the guard and so is destroyed before
    // the font changes back.
    const auto restore = qScopeGuard([&standard] { QApplication::setFont(standard); });
    // A Sunday, which is the first column in the United States locale set below, so the selected
    // day stands at the grid's left edge.
    setToday(QDate(2026, 12, 27));
    ShownCalendarPod shown = showCalendar();
    QVERIFY(shown.view);
    shown.widget->setLanguage(QLocale(QLocale::English, QLocale::UnitedStates));
    QCoreApplication::processEvents();
    // All seven columns inside the grid, none scrolled away, today's Sunday among them.
    QCOMPARE(shown.view->horizontalScrollBar()->maximum(), 0);
    const int viewport = shown.view->viewport()->width();
    for (int column = 0; column < 7; ++column) {
        QVERIFY2(shown.view->columnViewportPosition(column) >= 0, qPrintable(QString::number(column)));
        QVERIFY2(shown.view->columnViewportPosition(column) + shown.view->columnWidth(column) <= viewport,
                 qPrintable(QString::number(column)));
    }
    NuvTest::saveScreenshot(shown.widget.get(), QStringLiteral("calendarwidget-%1dpi").arg(fontDpi));
}

void TestCalendarWidget::screenshot()
{
    fixture.course(7).add();
    for (int day : {3, 5, 12, 15, 19, 26}) {
        // Varies the counts between 1 and 3: the 3rd, 12th and 15th get one lesson, the 19th two,
        // the 5th and 26th three. Ids are day * 10 + n, such as 260 to 262, and stay unique
        // because n is below 10.
        for (int n = 0; n < (day % 3) + 1; ++n)
            fixture.lesson(7, quint64(day * 10 + n)).startsAt(at(QDate(2030, 2, day), 9 + n)).add();
    }
    // 2 March is the Saturday that ends February's last week, so the picture also shows a lesson
    // on a day outside the shown month.
    fixture.lesson(7, 900).startsAt(at(QDate(2030, 3, 2), 9)).add();
    const ShownCalendarPod shown = showCalendar();
    QVERIFY(shown.view);
    shown.widget->setLanguage(QLocale(QLocale::English, QLocale::UnitedStates));
    NuvTest::saveScreenshot(shown.widget.get(), QStringLiteral("calendarwidget"));
}

// The test class is declared in a .cpp file, so the moc output has to be included after it for its
// slots to be known to Qt Test.
NUV_TEST_MAIN(TestCalendarWidget)
#include "tst_calendarwidget.moc"

/*
 * Drives the class form with clicks, key presses and signals emitted on behalf of its pickers,
 * then checks the signals and texts that come back. QtTest calls init before a test row and
 * cleanup after it, so a form lives for one row and no field value carries over to the next. Tests
 * with a _data partner take inputs and expected values from its table. Field texts are read from
 * the field's model through the delegate's own text function. Where the form may react late, the
 * checks poll with the QTRY macros; elsewhere they expect the result as soon as the call returns.
 */
#include "createclassformfixture.h"

#include "Model/CreateClassModel/enfromcontrol.h"
#include "createclassbottombuttongroup/createclassbottombuttongroup.h"

#include "NuvUtils/nuvutils.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/iconbutton.h"
#include "NuvWidgets/lmscomposelineeditdelegate.h"
#include "NuvWidgets/lmsdatetimeselectwidget.h"
#include "NuvWidgets/lmslessondurationselectwidget.h"
#include "NuvWidgets/lmslessonunitselectwidget.h"
#include "NuvWidgets/nuvclustomnormalwidget.h"
#include "NuvWidgets/nuvcustomlineeditwithtip.h"
#include "NuvWidgets/qcustomtooltip.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

// The fields of the new-style class form as a teacher uses them: the name, the start and the
// duration with the end time they give, the seat-number popup, the participant and unit fields
// (usable, disabled by the presenter, custom-disabled) and the tips for input the form refuses.
class TestCreateClassFormFields : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nameTyping();
    void endTime_data();
    void endTime();
    void startConfirmedAfterTexts();
    void durationPickedByClicks();
    void defaultDurationFromCustomStart_data();
    void defaultDurationFromCustomStart();
    void selectorDefaultFillsABlankFieldOnly();
    void seatRows();
    void seatPopupChoice_data();
    void seatPopupChoice();
    void seatRowCustomDisabledOpensNothing();
    void fieldClicks_data();
    void fieldClicks();
    void unitPopupHeight_data();
    void unitPopupHeight();
    void unitPopupScrolls_data();
    void unitPopupScrolls();
    void unitPicked();
    void unitAdded_data();
    void unitAdded();
    void invalidInputTips_data();
    void invalidInputTips();
    void pictures();

private:
    static QPair<QString, QString> shownTexts(QAbstractItemView *field);
    // Found by type under the container, and null if there is no such widget. The pointer is
    // looked up anew at each call because the widgets change with the fixture.
    LMSDateTimeSelectWidget *picker() const { return m_f->container->findChild<LMSDateTimeSelectWidget *>(); }
    LMSLessonDurationSelectWidget *durationSelector() const
    {
        return m_f->container->findChild<LMSLessonDurationSelectWidget *>();
    }
    // Looked up by name, because the type alone does not settle it: the unit list sits in a
    // NuvClustomNormalWidget too, named twoListPopup.
    NuvClustomNormalWidget *seatPopup() const { return m_f->child<NuvClustomNormalWidget>("seatNumPopup"); }
    void expandAssistants() const;

    // Owns the form and its container. It is empty between cleanup and the next init, and widget
    // pointers taken from it are valid within one test row.
    std::unique_ptr<CreateClassFormFixture> m_f;
};

void TestCreateClassFormFields::initTestCase()
{
    // Must come before a spy records signalClickWithouPermission: the spy keeps arguments as
    // QVariant, and fieldClicks reads the enum back with value<EnFromControl>().
    qRegisterMetaType<EnFromControl>();
    // Expected texts are built with qtTrId, which gives back the bare id when no translator knows
    // it. Without the catalogue the templates would have no %1 and %2 for arg() to fill.
    QVERIFY(NuvTest::installCatalogue());
}

// A failed QVERIFY in here makes QtTest skip the test row, so the tests can use m_f without
// checking it for null.
void TestCreateClassFormFields::init()
{
    m_f.reset(new CreateClassFormFixture);
    QVERIFY(m_f->exposed);
    QVERIFY(m_f->waitReady());
}

// The form goes first, then the tool tip. The tip and its call record are static, so they would
// outlast the form and a call from one row would be counted in the next.
void TestCreateClassFormFields::cleanup()
{
    m_f.reset();
    QCustomToolTip::hideText();
    QCustomToolTip::resetRecord();
}

// Reads the object in row 0 of the field's model and lets the delegate turn it into a pair: first
// is the main text, second the note beside it, such as the end time of the duration field. The
// pair is a copy, so a test can keep it and compare it with what the field shows later.
QPair<QString, QString> TestCreateClassFormFields::shownTexts(QAbstractItemView *field)
{
    const QModelIndex index = field->model()->index(0, 0);
    return LMSComposeLineEditDelegate::displayTexts(
        index.data(Qt::DisplayRole).value<QSharedPointer<OpaqueCommonPod>>());
}

// Unfolds the participant section. The assistant list is hidden until then, so a test that clicks
// or pictures it has to call this first.
void TestCreateClassFormFields::expandAssistants() const
{
    // The search starts at teachersRootWidget because the name expandBtn is not unique in the
    // form; the classroom settings section has a button of that name as well.
    auto *expand = m_f->child<IconButton>("expandBtn", m_f->child("teachersRootWidget"));
    QTest::mouseClick(expand, Qt::LeftButton);
    // A failure here leaves this helper but not the test that called it: the test is marked as
    // failed and its remaining lines still run.
    QVERIFY(m_f->child("listViewAssistant")->isVisible());
}

// Types 55 letters into the name edit. The last five are refused and must not be reported, so the
// spy ends at 50 signals and the last one carries the same 50 letters that the edit shows.
void TestCreateClassFormFields::nameTyping()
{
    auto *edit = m_f->child<NuvCustomLineEditWithTip>("lineEditCourseName");
    QSignalSpy changed(m_f->form(), &LMSCreateClassLeftPartViewNew::signalClassnameChanged);
    edit->setFocus();
    QTest::keyClicks(edit, QString(55, QLatin1Char('a')));
    // Every change is told; the edit takes no more than 50 characters.
    QCOMPARE(changed.count(), 50);
    QCOMPARE(edit->text().size(), 50);
    QCOMPARE(changed.last().at(0).toString(), QString(50, QLatin1Char('a')));
    // Removing one character makes room again and is a change like typing: signal 51 carries 49
    // letters.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(changed.count(), 51);
    QCOMPARE(changed.last().at(0).toString().size(), 49);
}

void TestCreateClassFormFields::endTime_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    // Seconds that signalDurationChanged must carry, so 1 h 30 min is 3600 + 1800 = 5400.
    QTest::addColumn<qulonglong>("duration");
    QTest::addColumn<bool>("nextDay");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");

    // 23:30 plus 3600 s passes midnight and gives 00:30, which needs the next-day template. Hour
    // and minute are expected with two digits, hence "00".
    QTest::newRow("23:30 + 1 h ends the next day") << QTime(23, 30) << 1 << 0 << 3600ull << true << "00"
                                                   << "30";
    QTest::newRow("10:00 + 1 h 30") << QTime(10, 0) << 1 << 30 << 5400ull << false << "11"
                                    << "30";
    // The -5 becomes 0 instead of being taken off the hour: 3600 s, not 3300 s, and an end at
    // 11:00.
    QTest::newRow("negative minutes count as none") << QTime(10, 0) << 1 << -5 << 3600ull << false << "11"
                                                    << "00";
    // Each part is cut at zero by itself, so the 30 minutes stay although the hours are negative:
    // 1800 s and an end at 10:30.
    QTest::newRow("negative hours count as none") << QTime(10, 0) << -1 << 30 << 1800ull << false << "10"
                                                  << "30";
    // Nothing is left of the duration, so the end equals the start. 09:05 also checks the leading
    // zeros of both parts.
    QTest::newRow("both negative") << QTime(9, 5) << -2 << -30 << 0ull << false << "09"
                                   << "05";
}

// Sets a start, reports a duration as the selector would, and follows it to two places: the signal
// to the presenter and the two texts of the duration field.
void TestCreateClassFormFields::endTime()
{
    QFETCH(QTime, start);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(qulonglong, duration);
    QFETCH(bool, nextDay);
    QFETCH(QString, hour);
    QFETCH(QString, minute);

    // Three days ahead keeps the start in the future whatever the time of day the test runs.
    const QDate day = QDate::currentDate().addDays(3);
    m_f->form()->setStartDateTime(QDateTime(day, start));
    // Created after the start is set, so that the count of 1 below stands for the duration report
    // alone.
    QSignalSpy durationChanged(m_f->form(), &LMSCreateClassLeftPartViewNew::signalDurationChanged);
    // Emitted from outside in place of clicks in the selector, which lets the table pass negative
    // values. The results are read straight after the emit, so the form has to handle the signal
    // synchronously.
    emit durationSelector()->sigDurationChanged(hours, minutes);

    QCOMPARE(durationChanged.count(), 1);
    QCOMPARE(durationChanged.at(0).at(0).value<qulonglong>(), duration);
    const auto texts = shownTexts(m_f->child<QAbstractItemView>("listViewCourseSpan"));
    QCOMPARE(texts.first, formatDurationHourMinute(duration));
    // The template depends on whether the end falls on another date than the start. Two arguments
    // in one arg() call fill %1 with the hour and %2 with the minute.
    const char *templateId =
        nextDay ? "ID_lmsCreateCourse_EndTimeStrTemplateNextDay" : "ID_lmsCreateCourse_EndTimeStrTemplateSameDay";
    QCOMPARE(texts.second, qtTrId(templateId).arg(hour, minute));

    // Confirming the same start rewrites the texts the same way.
    emit picker()->sigConfirmDateTime(day, start, false);
    QCOMPARE(shownTexts(m_f->child<QAbstractItemView>("listViewCourseSpan")).second, texts.second);
}

// Checks the order of work when a start is confirmed: both fields must already show the new start
// and end when signalStartTimeChanged goes out, because a receiver may read them at that moment.
void TestCreateClassFormFields::startConfirmedAfterTexts()
{
    const QDate day = QDate::currentDate().addDays(2);
    m_f->form()->setStartDateTime(QDateTime(day, QTime(8, 0)));
    // Two hours from 08:00 end on the same day at 10:00. The later start moves this end past
    // midnight, so a text that was not refreshed would be noticed.
    emit durationSelector()->sigDurationChanged(2, 0);
    auto *dateField = m_f->child<QAbstractItemView>("listViewDateTime");
    auto *durationField = m_f->child<QAbstractItemView>("listViewCourseSpan");

    // The picker confirms 22:45 after the user moved it there.
    picker()->setTime(QTime(22, 45));
    // Filled by the slot below during the signal. Reading the fields after the emit would not show
    // whether the texts were written before or after it.
    QPair<QString, QString> durationSeen;
    QString dateSeen;
    QDateTime started;
    // Starts as true so that the check for false further down also proves that the slot has run.
    bool currentTime = true;
    connect(m_f->form(), &LMSCreateClassLeftPartViewNew::signalStartTimeChanged, this,
            [&](const QDateTime &dt, bool useCurrent) {
                durationSeen = shownTexts(durationField);
                dateSeen = shownTexts(dateField).first;
                started = dt;
                currentTime = useCurrent;
            });
    emit picker()->sigConfirmDateTime(day, QTime(22, 45), false);

    QCOMPARE(started, QDateTime(day, QTime(22, 45)));
    QVERIFY(!currentTime);
    // 22:45 plus the two hours set earlier is 00:45, so the same-day text has to change into the
    // next-day one.
    QCOMPARE(durationSeen.second, qtTrId("ID_lmsCreateCourse_EndTimeStrTemplateNextDay").arg("00", "45"));
    QVERIFY(dateSeen.endsWith(qtTrId("ID_Start")));
    // The word after the time reads as a note on it, as "(now)" does after a date.
    QVERIFY2(dateSeen.endsWith(QLatin1String("22:45 (start)")), qPrintable(dateSeen));
    QVERIFY(!picker()->isUseDefaultCurrentTime());

    // "Current time": the field names it instead of the time, and the picker knows.
    emit picker()->sigConfirmDateTime(day, QTime(22, 45), true);
    QVERIFY(currentTime);
    QVERIFY(shownTexts(dateField).first.endsWith(qtTrId("ID_CurrentTime")));
    QVERIFY(!shownTexts(dateField).first.contains(QLatin1String("22:45")));
    QVERIFY(picker()->isUseDefaultCurrentTime());
}

// Goes the whole way by mouse: the field opens the selector, one item is clicked in the hour list
// and one in the minute list, and the form reports the sum.
void TestCreateClassFormFields::durationPickedByClicks()
{
    m_f->form()->setStartDateTime(QDateTime(QDate::currentDate().addDays(1), QTime(9, 0)));
    auto *field = m_f->child<QAbstractItemView>("listViewCourseSpan");
    CreateClassFormFixture::clickField(field);
    LMSLessonDurationSelectWidget *selector = durationSelector();
    // Polls while events are processed, since the popup need not be visible at the moment the
    // click returns.
    QTRY_VERIFY(selector->isVisible());

    QSignalSpy durationChanged(m_f->form(), &LMSCreateClassLeftPartViewNew::signalDurationChanged);
    // Clicks the first item whose text begins with the given digits, so a unit after the number
    // does not matter. A failed check inside returns from the lambda and not from the test.
    auto clickItem = [](QListWidget *list, const QString &text) {
        const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchStartsWith);
        QVERIFY(!items.isEmpty());
        // An item scrolled out of sight has its rectangle outside the viewport, and a click at its
        // centre would miss the list.
        list->scrollToItem(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(items.first()).center());
    };
    clickItem(selector->hourList(), QStringLiteral("2"));
    clickItem(selector->minuteList(), QStringLiteral("15"));
    // The two clicks may report separately, so the last signal counts: 2 * 3600 + 15 * 60 = 8100
    // s. From 09:00 that ends at 11:15.
    QVERIFY(!durationChanged.isEmpty());
    QCOMPARE(durationChanged.last().at(0).value<qulonglong>(), qulonglong(2 * 3600 + 15 * 60));
    QCOMPARE(shownTexts(field).second, qtTrId("ID_lmsCreateCourse_EndTimeStrTemplateSameDay").arg("11", "15"));
}

// The 3599 s row with a custom start tells whole minutes from exact seconds. 59 minutes from
// 10:00:30 give 10:59:30, shown as 10:59, while adding all 3599 s would give 11:00:29, shown as
// 11:00. From the picker's 10:00:00 both ways lead to 10:59. The row for March 2040 lies past
// January 2038, when a signed 32-bit count of seconds runs out.
void TestCreateClassFormFields::defaultDurationFromCustomStart_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("customStart");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");

    // The picker starts at 10:00; the custom start is 10:00:30. From a custom start the duration
    // counts in whole minutes: 3599 s end 59 minutes later.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    QTest::newRow("custom start, 3599 s") << tomorrow << 3599 << true << "10"
                                          << "59";
    QTest::newRow("custom start, 5400 s") << tomorrow << 5400 << true << "11"
                                          << "30";
    QTest::newRow("picker start, 3599 s") << tomorrow << 3599 << false << "10"
                                          << "59";
    // The -600 s count as 0, so the end is the custom start itself, 10:00:30, shown as 10:00 and
    // not as 09:50.
    QTest::newRow("negative duration is none") << tomorrow << -600 << true << "10"
                                               << "00";
    // Seconds since the epoch beyond 32 bits.
    QTest::newRow("custom start in 2040") << QDate(2040, 3, 1) << 5400 << true << "11"
                                          << "30";
}

// Passes a default duration together with an optional custom start and reads the end time from the
// field. The expected texts use the same-day template throughout, as no row reaches midnight.
void TestCreateClassFormFields::defaultDurationFromCustomStart()
{
    QFETCH(QDate, day);
    QFETCH(int, seconds);
    QFETCH(bool, customStart);
    QFETCH(QString, hour);
    QFETCH(QString, minute);

    const QDateTime start(day, QTime(10, 0));
    // Raised before the start is set, so that the row in 2040 lies within the allowed dates.
    m_f->form()->setMaximumStartDate(QDate(2041, 1, 1));
    m_f->form()->setStartDateTime(start);
    // Zero stands for no custom start, and the end then counts from the picker. The extra 30 s
    // make the two starts differ by less than a minute.
    const qint64 custom = customStart ? start.toSecsSinceEpoch() + 30 : 0;
    m_f->form()->setDefaultDuration(seconds, false, custom);
    const auto texts = shownTexts(m_f->child<QAbstractItemView>("listViewCourseSpan"));
    QCOMPARE(texts.second, qtTrId("ID_lmsCreateCourse_EndTimeStrTemplateSameDay").arg(hour, minute));
    // The length is formatted from the seconds that were passed in, with a negative number taken
    // as 0.
    QCOMPARE(texts.first, formatDurationHourMinute(quint64(std::max(0, seconds))));
}

// Calls setDefaultDuration twice with its second argument true. The first call meets a blank field
// and fills it: 5400 s from 10:00 end at 11:30. The second one, with 2700 s, would end at 10:45,
// but both texts have to stay as they were.
void TestCreateClassFormFields::selectorDefaultFillsABlankFieldOnly()
{
    // A new class keeps the selector's own default: the blank field shows it at once, a field that
    // already shows a duration keeps its texts until the next refresh.
    auto *field = m_f->child<QAbstractItemView>("listViewCourseSpan");
    const QDateTime start(QDate::currentDate().addDays(1), QTime(10, 0));
    m_f->form()->setStartDateTime(start);
    m_f->form()->setDefaultDuration(5400, true, start.toSecsSinceEpoch());
    const auto texts = shownTexts(field);
    QCOMPARE(texts.first, formatDurationHourMinute(5400));
    QCOMPARE(texts.second, qtTrId("ID_lmsCreateCourse_EndTimeStrTemplateSameDay").arg("11", "30"));

    m_f->form()->setDefaultDuration(2700, true, start.toSecsSinceEpoch());
    QCOMPARE(shownTexts(field), texts);
}

// Follows the seat list through filling, selecting, replacing and emptying, and reads the rows
// from the model instead of the screen.
void TestCreateClassFormFields::seatRows()
{
    auto *list = m_f->child<QAbstractItemView>("listViewSeatNumPopup");
    // Attached before the first change, so it watches the row signals of all the updates below and
    // turns a breach of the model rules into a test failure.
    QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_f->form()->setSeatNumList(CreateClassFormFixture::usableSeats(), CreateClassFormFixture::unusableSeats());

    // Writes a row as name:flag from values 1 and 2 of its object. The flag is 1 for a seat from
    // the unusable list, and those rows come after the usable ones.
    const auto rows = [list] {
        QStringList shown;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const auto pod = list->model()->index(row, 0).data().value<QSharedPointer<OpaqueCommonPod>>();
            shown << QStringLiteral("%1:%2").arg(pod->value(1).toString()).arg(pod->value(2).toInt());
        }
        return shown;
    };
    QCOMPARE(rows(), QStringList({"1V0:0", "1V6:0", "1V12:0", "1V16:1"}));

    m_f->form()->setCurrentSeatNum(QStringLiteral("1V12"));
    QCOMPARE(list->currentIndex().row(), 2);
    // A name that is not in the list leaves the selection alone, so row 2 with 1V12 stays current.
    m_f->form()->setCurrentSeatNum(QStringLiteral("1V99"));
    QCOMPARE(list->currentIndex().row(), 2);

    // A second list replaces the rows; an empty one leaves none.
    m_f->form()->setSeatNumList({Org::SeatDetailResponsePod(6, 0, 0, QStringLiteral("1V6"))}, {});
    QCOMPARE(rows(), QStringList({"1V6:0"}));
    m_f->form()->setCurrentSeatNum(QStringLiteral("1V6"));
    QCOMPARE(list->currentIndex().row(), 0);
    m_f->form()->setSeatNumList({}, {});
    QCOMPARE(rows(), QStringList());
}

// Row numbers refer to the order checked in seatRows: 1 is 1V6, 2 is 1V12 and 3 is the unusable
// 1V16. An empty chosen list means that the click must not report a seat.
void TestCreateClassFormFields::seatPopupChoice_data()
{
    QTest::addColumn<bool>("omoShown");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("chosen");

    QTest::newRow("seat-half-width") << true << 1 << QStringList({"1V6"});
    QTest::newRow("seat-full-width") << false << 2 << QStringList({"1V12"});
    QTest::newRow("seat-unusable") << true << 3 << QStringList();
}

// Runs the popup in both widths of the seat row: 261 px when the station broadcast box stands
// beside it, and 525 px when the row has the line to itself.
void TestCreateClassFormFields::seatPopupChoice()
{
    QFETCH(bool, omoShown);
    QFETCH(int, row);
    QFETCH(QStringList, chosen);

    m_f->form()->setSeatNumList(CreateClassFormFixture::usableSeats(), CreateClassFormFixture::unusableSeats());
    m_f->form()->resizeSeatNumPopup(omoShown);
    // Lets the layout settle, because the widths and positions below are read directly and without
    // polling.
    QCoreApplication::processEvents();
    QWidget *seatRow = m_f->child("seatNumRoot");
    QCOMPARE(seatRow->width(), omoShown ? 261 : 525);
    QCOMPARE(m_f->child("OMOStationBroadcastWidget")->isVisible(), omoShown);
    // The row starts where the boxes above and below it start.
    const auto leftOf = [this](QWidget *w) { return w->mapTo(m_f->form(), QPoint()).x(); };
    QWidget *firstBox = omoShown ? m_f->child("OMOStationBroadcastWidget") : seatRow;
    QCOMPARE(leftOf(firstBox), leftOf(m_f->child("recGroupRootWidget")));
    QCOMPARE(leftOf(firstBox), leftOf(m_f->child("listViewDateTime")));

    // The press alone opens the popup. The release is sent after the geometry has been checked.
    QTest::mousePress(seatRow, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    NuvClustomNormalWidget *popup = seatPopup();
    QTRY_VERIFY(popup->isVisible());
    // Centred under the row's centre, 23 px below it.
    const QPoint centre = seatRow->mapToGlobal(seatRow->rect().center());
    QCOMPARE(popup->width(), omoShown ? 261 : 525);
    // The half width is an integer division: a 261 px popup starts 130 px left of the row's
    // centre.
    QCOMPARE(popup->geometry().topLeft(), QPoint(centre.x() - popup->width() / 2, centre.y() + 23));
    QTest::mouseRelease(seatRow, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    NuvTest::saveScreenshot(popup, QStringLiteral("createclassform-seat-popup-%1").arg(QTest::currentDataTag()));

    QSignalSpy seatChanged(m_f->form(), &LMSCreateClassLeftPartViewNew::signalSeatNumChanged);
    auto *list = m_f->child<QAbstractItemView>("listViewSeatNumPopup");
    const QModelIndex index = list->model()->index(row, 0);
    // The clicked row may be outside the visible part of the list, and its rectangle is usable for
    // a click only once it has been scrolled into view.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
    QStringList emitted;
    for (const QList<QVariant> &args : seatChanged)
        emitted << args.at(0).toString();
    // Comparing the whole list also catches a seat reported twice, and for the unusable seat it
    // demands silence.
    QCOMPARE(emitted, chosen);
    if (!chosen.isEmpty())
        QVERIFY(!popup->isVisible());
}

// A press on the disabled row must not open the popup. The second half enables the row again and
// opens it, which shows that the point (20, 20) does reach the row.
void TestCreateClassFormFields::seatRowCustomDisabledOpensNothing()
{
    m_f->form()->setSeatNumList(CreateClassFormFixture::usableSeats(), {});
    m_f->form()->setSeatNumEnabled(false);
    QTest::mouseClick(m_f->child("seatNumRoot"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // Gives a popup that opens late the chance to appear before its absence is checked.
    QCoreApplication::processEvents();
    QVERIFY(!seatPopup()->isVisible());

    m_f->form()->setSeatNumEnabled(true);
    QTest::mousePress(m_f->child("seatNumRoot"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTRY_VERIFY(seatPopup()->isVisible());
    seatPopup()->hide();
}

// Three fields in three states give nine rows. A usable field sends its own clicked signal once
// and the other two none; int(usable) supplies that 1 or 0. Only the assistant field answers a
// click in a blocked state with a refusal.
void TestCreateClassFormFields::fieldClicks_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("teacherClicks");
    QTest::addColumn<int>("assistantClicks");
    QTest::addColumn<int>("studentClicks");
    QTest::addColumn<bool>("refusedAsAssistant");

    for (const QString &state :
         {QStringLiteral("usable"), QStringLiteral("disabled"), QStringLiteral("custom-disabled")}) {
        const bool usable = state == QLatin1String("usable");
        QTest::addRow("teacher, %s", qPrintable(state))
            << QByteArray("listViewTeacher") << state << int(usable) << 0 << 0 << false;
        QTest::addRow("assistant, %s", qPrintable(state))
            << QByteArray("listViewAssistant") << state << 0 << int(usable) << 0 << !usable;
        QTest::addRow("student, %s", qPrintable(state))
            << QByteArray("listViewStudent") << state << 0 << 0 << int(usable) << false;
    }
}

// Blocks a field in one of two ways, clicks it, and counts four signals at once, so that a click
// reported for the wrong participant is noticed too.
void TestCreateClassFormFields::fieldClicks()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, state);
    QFETCH(int, teacherClicks);
    QFETCH(int, assistantClicks);
    QFETCH(int, studentClicks);
    QFETCH(bool, refusedAsAssistant);

    LMSCreateClassLeftPartViewNew *form = m_f->form();
    expandAssistants();
    auto *view = m_f->child<QAbstractItemView>(field.constData());
    if (state == QLatin1String("disabled")) {
        if (field == "listViewTeacher")
            form->setTeacherEnabled(false);
        else if (field == "listViewAssistant")
            form->setAssistantEnabled(false);
        else
            form->setStudentEnabled(false);
    } else if (state == QLatin1String("custom-disabled")) {
        // Marks the view itself, without the form's setter. The click must be blocked just as
        // after setTeacherEnabled(false) and its siblings.
        NuvUtils::setCustomedDisabled(view, true);
    }

    QSignalSpy teacher(form, &LMSCreateClassLeftPartViewNew::signalTeacherButtonClicked);
    QSignalSpy assistant(form, &LMSCreateClassLeftPartViewNew::signalAssistantButtonClicked);
    QSignalSpy student(form, &LMSCreateClassLeftPartViewNew::signalStudentButtonClicked);
    QSignalSpy refused(form, &LMSCreateClassLeftPartViewNew::signalClickWithouPermission);
    CreateClassFormFixture::clickField(view);

    QCOMPARE(teacher.count(), teacherClicks);
    QCOMPARE(assistant.count(), assistantClicks);
    QCOMPARE(student.count(), studentClicks);
    QCOMPARE(refused.count(), int(refusedAsAssistant));
    if (refusedAsAssistant) {
        QCOMPARE(refused.at(0).at(0).value<QWidget *>(), static_cast<QWidget *>(view));
        QCOMPARE(refused.at(0).at(1).value<EnFromControl>(), EnFromAssistant);
        // Pins the number behind the enum name, so that renumbering EnFromControl makes this test
        // fail.
        QCOMPARE(int(refused.at(0).at(1).value<EnFromControl>()), 5);
    }
}

// A unit adds 40 px to a base of 60: one gives 100 and five give 260. Six would need 300, but the
// height stops at 280, and nine units get the same.
void TestCreateClassFormFields::unitPopupHeight_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("height");

    QTest::newRow("none") << 0 << 60;
    QTest::newRow("one") << 1 << 100;
    QTest::newRow("five") << 5 << 260;
    QTest::newRow("six") << 6 << 280;
    QTest::newRow("nine") << 9 << 280;
}

void TestCreateClassFormFields::unitPopupHeight()
{
    QFETCH(int, units);
    QFETCH(int, height);

    QStringList names;
    for (int i = 0; i < units; ++i)
        names << QStringLiteral("Unit %1").arg(i + 1);
    m_f->form()->setUnitList(CreateClassFormFixture::units(names));
    CreateClassFormFixture::clickField(m_f->child<QAbstractItemView>("listViewUnit"));
    auto *selector = m_f->container->findChild<LMSLessonUnitSelectWidget *>();
    QTRY_VERIFY(selector->isVisible());
    QCOMPARE(selector->unitList().size(), units);
    // The selector is nested in the popup at a depth the test does not assume, so it climbs the
    // parents until one has the popup's class.
    QWidget *popup = selector->parentWidget();
    while (popup && !qobject_cast<NuvClustomNormalWidget *>(popup))
        popup = popup->parentWidget();
    QVERIFY(popup);
    QCOMPARE(popup->size(), QSize(525, height));
}

// Up to five units every row and the add row show at once; from six on the list scrolls.
void TestCreateClassFormFields::unitPopupScrolls_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<bool>("scrolls");

    // The counts of one to five are tried one by one, because a row height wrong by a few pixels
    // could start the scrolling at some of them and not at others.
    for (int units = 1; units <= 5; ++units)
        QTest::addRow("%d", units) << units << false;
    QTest::newRow("6") << 6 << true;
    QTest::newRow("9") << 9 << true;
}

void TestCreateClassFormFields::unitPopupScrolls()
{
    QFETCH(int, units);
    QFETCH(bool, scrolls);

    QStringList names;
    for (int i = 0; i < units; ++i)
        names << QStringLiteral("Unit %1").arg(i + 1);
    m_f->form()->setUnitList(CreateClassFormFixture::units(names));
    CreateClassFormFixture::clickField(m_f->child<QAbstractItemView>("listViewUnit"));
    auto *selector = m_f->container->findChild<LMSLessonUnitSelectWidget *>();
    QTRY_VERIFY(selector->isVisible());
    QListWidget *list = selector->unitListWidget();
    QScrollBar *bar = list->verticalScrollBar();
    // The list lays its rows out late; read the scroll range after that.
    QTRY_VERIFY(list->visualItemRect(list->item(units - 1)).isValid());
    // By the heights in unitPopupHeight_data, six units need 300 px in a popup of 280, so a scroll
    // range has to exist; five fit exactly. Polled because the range follows the late layout.
    QTRY_COMPARE(bar->maximum() > 0, scrolls);
    QCOMPARE(bar->isVisible(), scrolls);
    if (!scrolls) {
        // The last unit and the add row are whole inside the frame.
        QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(units - 1))));
        // The button's corner is moved into the selector's coordinates before the rectangles are
        // compared.
        const QRect add(selector->addUnitButton()->mapTo(selector, QPoint()), selector->addUnitButton()->size());
        QVERIFY(selector->rect().contains(add));
    }
    if (units == 2)
        NuvTest::saveScreenshot(m_f->container.get(), QStringLiteral("createclassform-unit-popup-two"));
}

// Picks the second unit by mouse. The presenter and the selector must get the full name, while the
// field shows a shortened one.
void TestCreateClassFormFields::unitPicked()
{
    const QString longName = QStringLiteral("Unit 3: Fractions, decimals and percentages in everyday shopping");
    m_f->form()->setUnitList(CreateClassFormFixture::units({QStringLiteral("Unit 1"), longName}));
    m_f->form()->setCurrentUnit(QStringLiteral("Unit 1"));
    auto *field = m_f->child<QAbstractItemView>("listViewUnit");
    // Both spies start after setCurrentUnit, so the counts cover the click on the field and the
    // pick alone.
    QSignalSpy unitChanged(m_f->form(), &LMSCreateClassLeftPartViewNew::signalUnitChanged);
    QSignalSpy unitButton(m_f->form(), &LMSCreateClassLeftPartViewNew::signalUnitButtonClicked);

    CreateClassFormFixture::clickField(field);
    auto *selector = m_f->container->findChild<LMSLessonUnitSelectWidget *>();
    QTRY_VERIFY(selector->isVisible());
    QWidget *popup = selector->parentWidget();
    while (popup && !qobject_cast<NuvClustomNormalWidget *>(popup))
        popup = popup->parentWidget();
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), QStringLiteral("twoListPopup"));
    QCOMPARE(popup->height(), 2 * 40 + 60);
    NuvTest::saveScreenshot(m_f->container.get(), QStringLiteral("createclassform-unit-popup"));
    QListWidget *list = selector->unitListWidget();
    const QListWidgetItem *item = list->item(1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());

    QCOMPARE(unitChanged.count(), 1);
    QCOMPARE(unitChanged.at(0).at(0).toString(), longName);
    // Opening the list with a click on the field must not send signalUnitButtonClicked.
    QCOMPARE(unitButton.count(), 0);
    QTRY_VERIFY(!selector->isVisible());
    // The field shows the name cut to 230 px; the selector keeps the whole name.
    const QString shown = shownTexts(field).first;
    QVERIFY(shown != longName);
    // U+2026 is the single ellipsis character; three separate dots would fail here. The width is
    // measured with the field's own font.
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(field->font()).horizontalAdvance(shown) <= 230);
    QCOMPARE(selector->currentUnit(), longName);
}

// An empty typed text stands for adding a unit and confirming without a name, in which case the
// former Unit 1 has to come back.
void TestCreateClassFormFields::unitAdded_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("committed");

    QTest::newRow("typed, Enter") << "Unit 9" << int(Qt::Key_Enter) << "Unit 9";
    QTest::newRow("typed, Return") << "Geometry" << int(Qt::Key_Return) << "Geometry";
    QTest::newRow("nothing typed keeps the unit") << "" << int(Qt::Key_Return) << "Unit 1";
}

// Follows the add button through its stages: the selector closes, a line edit appears in the
// field, the keys are reported as they are typed, and Enter or Return commits the text.
void TestCreateClassFormFields::unitAdded()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, committed);

    m_f->form()->setUnitList(CreateClassFormFixture::units({QStringLiteral("Unit 1")}));
    m_f->form()->setCurrentUnit(QStringLiteral("Unit 1"));
    auto *field = m_f->child<QAbstractItemView>("listViewUnit");
    CreateClassFormFixture::clickField(field);
    auto *selector = m_f->container->findChild<LMSLessonUnitSelectWidget *>();
    QTRY_VERIFY(selector->isVisible());

    QSignalSpy unitChanged(m_f->form(), &LMSCreateClassLeftPartViewNew::signalUnitChanged);
    QTest::mouseClick(selector->addUnitButton(), Qt::LeftButton);
    QTRY_VERIFY(!selector->isVisible());
    // The editor sits as an index widget on row 0 of the field. The cast gives null if there is
    // none or if it is not a QLineEdit.
    auto *editor = qobject_cast<QLineEdit *>(field->indexWidget(field->model()->index(0, 0)));
    QVERIFY(editor);
    // Opening the editor reports an empty name at once, so the former unit no longer counts while
    // the user types.
    QCOMPARE(unitChanged.count(), 1);
    QCOMPARE(unitChanged.at(0).at(0).toString(), QString());

    QTest::keyClicks(editor, typed);
    QCOMPARE(unitChanged.count(), 1 + typed.size());
    // Signal 0 is the empty name, so key i is found at 1 + i and carries the first i + 1 letters:
    // "U", "Un", "Uni" and so on.
    for (int i = 0; i < typed.size(); ++i)
        QCOMPARE(unitChanged.at(1 + i).at(0).toString(), typed.left(i + 1));
    NuvTest::saveScreenshot(m_f->container.get(), QStringLiteral("createclassform-unit-editor"));

    QTest::keyClick(editor, Qt::Key(key));
    QCoreApplication::processEvents();
    // One signal for opening, one for a typed letter and one for the commit: "Unit 9" makes 1 + 6
    // + 1 = 8, and nothing typed makes 2.
    QCOMPARE(unitChanged.count(), 2 + typed.size());
    QCOMPARE(unitChanged.last().at(0).toString(), committed);
    QCOMPARE(shownTexts(field).first, committed);
    QTRY_VERIFY(!field->indexWidget(field->model()->index(0, 0)));
}

// The texts can be built here with qtTrId because QtTest calls this after initTestCase has
// installed the catalogue. The arguments 2 and 15 are the minutes the messages must name.
void TestCreateClassFormFields::invalidInputTips_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");

    QTest::newRow("start date") << 12 << QByteArray("listViewDateTime")
                                << qtTrId("ID_lmsCreateCourse_LessonStartDateMustTodayOrLater");
    QTest::newRow("start time") << 13 << QByteArray("listViewDateTime")
                                << qtTrId("ID_lmsCreateCourse_LessonStartTimeMust1MinLater").arg(2);
    QTest::newRow("duration") << 14 << QByteArray("listViewCourseSpan")
                              << qtTrId("ID_lmsCreateCourse_LessonDurationMustSomeMinOrLonger").arg(15);
}

// Calls the tip method that belongs to the row and checks the one recorded call in full: text,
// place, owner, time, margins and colours.
void TestCreateClassFormFields::invalidInputTips()
{
    QFETCH(int, tip);
    QFETCH(QByteArray, field);
    QFETCH(QString, text);

    // A leftover %1 would mean that the expected text itself is unfinished, and comparing with it
    // would prove little.
    QVERIFY(!text.contains(QLatin1String("%1")));
    QCustomToolTip::resetRecord();
    if (tip == EnFromStartDate)
        m_f->form()->showStartDateInvalidTip();
    else if (tip == EnFromStartTime)
        m_f->form()->showStartTimeInvalidTip();
    else
        m_f->form()->showDurationInvalidTip();

    QCOMPARE(QCustomToolTip::callCount(), 1);
    const QCustomToolTip::Call call = QCustomToolTip::lastCall();
    QWidget *anchor = m_f->child(field.constData());
    QCOMPARE(call.text, text);
    // The tip is placed 65 px below the field's top left corner, in screen coordinates.
    QCOMPARE(call.pos, anchor->mapToGlobal(QPoint(0, 0)) + QPoint(0, 65));
    QCOMPARE(call.widget.data(), static_cast<QWidget *>(m_f->form()));
    QCOMPARE(call.msecDisplayTime, 1000);
    QCOMPARE(call.margins, QMargins(5, 5, 5, 5));
    QCOMPARE(call.textColor, QColor(Qt::white));
    QCOMPARE(call.backgroundColor, QColor(242, 83, 83, 216));
    // A picture is taken only if a tip widget exists at this point; the checks above rely on the
    // recorded call and do not need it.
    if (QCustomToolTip::tipWidget())
        NuvTest::saveScreenshot(QCustomToolTip::tipWidget(), QStringLiteral("createclassform-tip-%1").arg(tip));
}

// Saves pictures of the form filled, disabled and with its popups open. Apart from a few
// visibility checks it compares nothing, so a wrong look does not fail here.
void TestCreateClassFormFields::pictures()
{
    m_f->fillSample();
    expandAssistants();
    NuvTest::saveScreenshot(m_f->container.get(), QStringLiteral("createclassform-filled-assistants"));
    LMSCreateClassLeftPartViewNew *form = m_f->form();
    form->setClassNameEnabled(false);
    form->setStartTimeEnabled(false);
    form->setDurationEnabled(false);
    form->setStudentEnabled(false);
    form->setTeacherEnabled(false);
    form->setAssistantEnabled(false);
    form->setUnitEnabled(false);
    form->setSeatNumEnabled(false);
    form->setOmoStationBroadcastEnabled(false);
    form->setRecordClassroomToggleEnabled(false);
    form->setRecordSceneToggleEnabled(false);
    form->setRecordingSettingBtnEnabled(false);
    form->setAllowStudentViewReportToggleEnabled(false);
    QCoreApplication::processEvents();
    NuvTest::saveScreenshot(m_f->container.get(), QStringLiteral("createclassform-disabled"));

    // The fields were all disabled for the picture before, and a disabled field does not open its
    // popup, so the start and the duration are enabled again just before their clicks.
    form->setClassNameEnabled(true);
    form->setStartTimeEnabled(true);
    CreateClassFormFixture::clickField(m_f->child<QAbstractItemView>("listViewDateTime"));
    QTRY_VERIFY(picker()->isVisible());
    NuvTest::saveScreenshot(m_f->container.get(), QStringLiteral("createclassform-start-picker"));
    CreateClassFormFixture::clickField(m_f->child<QAbstractItemView>("listViewDateTime"));
    form->setDurationEnabled(true);
    CreateClassFormFixture::clickField(m_f->child<QAbstractItemView>("listViewCourseSpan"));
    QTRY_VERIFY(durationSelector()->isVisible());
    NuvTest::saveScreenshot(m_f->container.get(), QStringLiteral("createclassform-duration-popup"));
}

// The class with Q_OBJECT is declared in this .cpp file and not in a header, so its moc output has
// to be included at the end.
NUV_TEST_MAIN(TestCreateClassFormFields)
#include "tst_createclassformfields.moc"

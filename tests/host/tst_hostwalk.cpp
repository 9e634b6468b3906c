#include "demo/democreateentries.h"
#include "demo/demoevaluationpage.h"
#include "demo/demomainpage.h"
#include "demo/demosummary.h"
#include "demo/demotheme.h"
#include "demo/sampledatafiller.h"
#include "demo/sampledataloader.h"
#include "demo/samplemeeting.h"

#include "blackboardsaveandshare/summaryafterclassdlg.h"
#include "calendarwidget/calendarwidget.h"
#include "courselistmodel/courselistmodel.h"
#include "courselistwidget/courselistwidget.h"
#include "datelessonlistwidget/datelessondelegate.h"
#include "datelessonlistwidget/datelessonlistwidget.h"
#include "datelessonmodel/datelessonmodel.h"
#include "LessonEval/courseevalstudents.h"
#include "LessonEval/courseevalroles.h"
#include "LessonEval/courseevaltablemodel.h"
#include "LessonEval/coursescoreeditor.h"
#include "lessondetaildialog/lessondetaildialog.h"
#include "Model/CreateClassModel/createclassservicemodel.h"
#include "videolistdialog/videolistdialog.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/lmsdatetimeselectwidget.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "View/LMSCreateClassView/lmscreateclassleftpartview.h"
#include "View/LMSCreateClassViewNew/lmscreateclassviewnew.h"
#include "webservice/webroutes.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvWidgets/nuvlistview.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "webservice/localwebservice.h"
#include "support/catalogue.h"
#include "support/datetimepick.h"
#include "support/nuvtest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QUrlQuery>
#include <QtTest>

#include <functional>
#include <memory>

using namespace NuvEngine;

namespace {

const QString Api = QStringLiteral("/api/velunar.api.php");
// The sample's ended and recorded lesson of Algebra I.
const quint64 kSystemsOfEquations = 8800000000000010003ULL;
// Generous: the sanitizers slow the forms' requests and the player down.
constexpr int kStepMs = 30000;

// Waits for the condition while the event loop runs; the modal responder's answer function may
// not return before its window has done what it was asked.
bool waitFor(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, kStepMs);
}

QJsonObject classJsonOf(const WebRequestRecord &request)
{
    return QJsonDocument::fromJson(request.fields.value(QStringLiteral("classJson")).toUtf8()).object();
}

QPushButton *visibleButton(QWidget *root, const QString &name)
{
    for (QPushButton *button : root->findChildren<QPushButton *>(name)) {
        if (button->isVisible())
            return button;
    }
    return nullptr;
}

// The visible top-level window of the type that holds a lesson form.
NuvCustomNormalWindow *lessonFormWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<NuvCustomNormalWindow *>(top);
        if (window && window->isVisible() && window->findChild<CreateClassServiceModel *>())
            return window;
    }
    return nullptr;
}

// The cell of a day of the month the calendar shows, not one of the neighbouring months' days.
QModelIndex dayCell(QTableView *view, int day)
{
    const QAbstractItemModel *model = view->model();
    for (int row = 1; row < model->rowCount(); ++row) {
        // The first weeks hold the month's small numbers, the last its large ones.
        if ((day <= 14 && row > 3) || (day > 14 && row < 3))
            continue;
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data().toString() == QString::number(day))
                return index;
        }
    }
    return QModelIndex();
}

// Types the lesson's name into the form's name field, as a user replaces it.
bool typeName(QWidget *form, const QString &text)
{
    auto *name = form->findChild<QLineEdit *>(QStringLiteral("lineEditCourseName"));
    if (!name || !name->isEnabled())
        return false;
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, text);
    return name->text() == text;
}

// Picks the start in the form's date and time picker, opened from its field, and confirms it.
bool pickStart(QWidget *form, const QDateTime &start)
{
    auto *field = form->findChild<NuvListView *>(QStringLiteral("listViewDateTime"));
    if (!field || !field->isEnabled())
        return false;
    QTest::mouseClick(field->viewport(), Qt::LeftButton, Qt::NoModifier,
                      field->visualRect(field->model()->index(0, 0)).center());
    auto *picker = form->findChild<LMSDateTimeSelectWidget *>();
    if (!picker || !waitFor([picker] { return picker->isVisible(); }))
        return false;
    return NuvTest::pickDateTime(picker, start) && !picker->isVisible();
}

// The row of the course in the all-courses list, under its group.
QModelIndex courseRow(const QAbstractItemModel *model, quint64 courseId)
{
    const QModelIndexList found = model->match(model->index(0, 0), CourseListModel::CourseIdRole, courseId, 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// The row of the lesson in a list of lessons grouped under headers.
QModelIndex lessonRow(const QAbstractItemModel *model, quint64 lessonId, const QModelIndex &parent = QModelIndex())
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const auto lesson = index.data(DateLessonModel::SnapshotLessonRole).value<SnapshotLessonPtr>();
        if (lesson && lesson->lessonId == lessonId)
            return index;
        const QModelIndex child = lessonRow(model, lessonId, index);
        if (child.isValid())
            return child;
    }
    return QModelIndex();
}

} // namespace

// The host's main page walked through as a user does, over the local web service: a class
// created, a lesson added to a course, found on the calendar, opened, renamed and moved, a recording played,
// a lesson's students evaluated and the lesson deleted; each step's request is read at the wire.
class TestHostWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void createsAClass();
    void addsALesson();
    void findsTheLessonOnTheCalendar();
    void editsTheLessonFromItsDetail();
    void playsARecording();
    void evaluatesTheStudents();
    void evaluationPageListsTheStudentsAsTheSummary();
    void deletesTheLesson();
    void entriesOpenTheDataSetsLessons();
    void classFormSavesToTheService_data();
    void classFormSavesToTheService();
    void oldClassFormShowsTheDataSet();

private:
    QList<WebRequestRecord> actions(const QString &action) const { return m_service.requestsFor(Api, action); }
    // 10:00 of the day that many days after the walk's start.
    QDateTime startInDays(int days) const { return QDateTime(m_today.addDays(days), QTime(10, 0)); }
    // Clicks the lesson's card on the calendar tab's list of the lesson's date.
    bool showOnTheCalendar(quint64 lessonId);
    // Clicks the course's row in the all-courses tab's list.
    bool pickCourse(quint64 courseId);
    void clickCard(quint64 lessonId);
    // Waits until the detail has loaded the lesson: its teacher named and Edit offered.
    bool detailLoaded(LessonDetailDialog *detail);
    // Opens the lesson's detail from its card; the detail runs in the answer function of the
    // responder, which hands it to drive.
    void openDetail(quint64 lessonId, const std::function<void(LessonDetailDialog *)> &drive);
    // Fills the lesson form in the window once its model has filled it, then publishes it.
    void publishForm(NuvCustomNormalWindow *window, const QString &picture, const std::function<bool(QWidget *)> &fill);

    LocalWebService m_service;
    SampleDataPod m_data;
    std::unique_ptr<NuvModalTestResponder> m_responder;
    std::unique_ptr<QWidget> m_window;
    // What the answer function does with a window of the kind; message boxes are answered Ok.
    std::function<int(QDialog *)> m_driveDialog;
    QStringList m_messages;
    QDate m_today;
    quint64 m_createdCourseId = 0;
    quint64 m_courseId = 0;
    quint64 m_lessonId = 0;
};

void TestHostWalk::initTestCase()
{
    QVERIFY(NuvTest::installCatalogue());
    installDemoTheme(*qApp);
    CoreEngine::registerMetaTypes();
    ContactsEngine::registerMetaTypes();
    Org::SchoolSettingManager::registerMetaTypes();
    const SampleDataLoadResult loaded =
        SampleDataLoader::loadFile(SampleDataLoader::bundledPath(), QDateTime::currentDateTime());
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    m_data = loaded.data;
    m_today = QDate::currentDate();
    QVERIFY(m_service.start());
    // As the program starts.
    SampleDataFiller::prepareHost(m_data, *m_data.user(m_data.signedInKey), m_service,
                                  QStringLiteral(NUV_DEMO_MEDIA_DIR), QStringLiteral(NUV_DEMO_KEY_DIR));
    DemoCreateEntries::prepare(m_service);

    m_responder = std::make_unique<NuvModalTestResponder>();
    m_responder->setAnswerFunc([this](QDialog *dialog) {
        if (auto *box = qobject_cast<NuvMessageBox *>(dialog)) {
            m_messages << box->text();
            return int(QMessageBox::Ok);
        }
        if (m_driveDialog) {
            const std::function<int(QDialog *)> drive = std::move(m_driveDialog);
            m_driveDialog = nullptr;
            return drive(dialog);
        }
        return int(QDialog::Rejected);
    });
    m_window = DemoMainPage::make(QStringLiteral("calendar"), true);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    NuvTest::saveScreenshot(m_window.get(), QStringLiteral("hostwalk-main"));
}

void TestHostWalk::cleanupTestCase()
{
    m_responder.reset();
    m_window.reset();
}

void TestHostWalk::createsAClass()
{
    QPointer<QWidget> shown;
    m_driveDialog = [&shown](QDialog *dialog) {
        shown = dialog;
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("courseNameEditOfPage1"));
        auto *create = dialog->findChild<QPushButton *>(QStringLiteral("IM_GreenBgWhiteText_Button"));
        if (!name || !create || !waitFor([dialog] { return dialog->isEnabled(); }))
            return int(QDialog::Rejected);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Geometry 7A"));
        NuvTest::saveScreenshot(dialog, QStringLiteral("hostwalk-create-class"));
        QTest::mouseClick(create, Qt::LeftButton);
        // The wizard closes itself once the class is created.
        const QPointer<QDialog> guard(dialog);
        waitFor([guard] { return !guard || !guard->isVisible(); });
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("demoCreateCourseButton")), Qt::LeftButton);
    // The page asks for the user's schools first, then opens the wizard.
    QTRY_VERIFY_WITH_TIMEOUT(!actions(QStringLiteral("getMySchoolList")).isEmpty(), kStepMs);
    QTRY_COMPARE_WITH_TIMEOUT(actions(QStringLiteral("addCourse")).size(), 1, kStepMs);
    QCOMPARE(actions(QStringLiteral("addCourse")).first().fields.value(QStringLiteral("courseName")),
             QStringLiteral("Geometry 7A"));
    QTRY_VERIFY_WITH_TIMEOUT(!shown || !shown->isVisible(), kStepMs);
    QVERIFY(m_messages.isEmpty());
    // The service's push brings the new class to the course engine.
    const auto created = [this] {
        for (const SnapshotCoursePtr &course : CourseEngine::instance()->allCourses()) {
            if (course && course->name == QLatin1String("Geometry 7A"))
                m_createdCourseId = course->courseId;
        }
        return m_createdCourseId != 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(created(), kStepMs);
    // It shows in the all-courses list, and its page offers its first lesson.
    QVERIFY(pickCourse(m_createdCourseId));
    auto *listView = m_window->findChild<CourseListWidget *>()->findChild<QAbstractItemView *>(QStringLiteral("listView"));
    QCOMPARE(courseRow(listView->model(), m_createdCourseId).data().toString(), QStringLiteral("Geometry 7A"));
    QTRY_VERIFY_WITH_TIMEOUT(visibleButton(m_window.get(), QStringLiteral("btn_addLesson_empty")), kStepMs);
    NuvTest::saveScreenshot(m_window.get(), QStringLiteral("hostwalk-created-class"));
}

void TestHostWalk::publishForm(NuvCustomNormalWindow *window, const QString &picture,
                               const std::function<bool(QWidget *)> &fill)
{
    auto *model = window->findChild<CreateClassServiceModel *>();
    QVERIFY(model);
    QTRY_VERIFY_WITH_TIMEOUT(model->isViewFilled(), kStepMs);
    QVERIFY(fill(window));
    NuvTest::saveScreenshot(window, QStringLiteral("hostwalk-lesson-form-") + picture);
    QPushButton *publish = window->findChild<QPushButton *>(QStringLiteral("btnPublish"));
    QVERIFY(publish && publish->isVisible());
    QTest::mouseClick(publish, Qt::LeftButton);
}

void TestHostWalk::addsALesson()
{
    CourseEngine *courses = CourseEngine::instance();
    // The lesson goes to the class just created, in the user's own space (named by the user's id).
    SnapshotCoursePtr course;
    for (const SnapshotCoursePtr &held : courses->allCourses()) {
        if (held->name == QStringLiteral("Geometry 7A"))
            course = held;
    }
    QVERIFY(course);
    m_courseId = course->courseId;
    QSet<quint64> before;
    for (const SnapshotLessonPtr &lesson : courses->courseLessons(course->schoolId, course->courseId, true))
        before.insert(lesson->lessonId);
    QVERIFY(pickCourse(m_courseId));
    QTRY_VERIFY_WITH_TIMEOUT(visibleButton(m_window.get(), QStringLiteral("btn_addLesson_empty")), kStepMs);
    QTest::mouseClick(visibleButton(m_window.get(), QStringLiteral("btn_addLesson_empty")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(lessonFormWindow(), kStepMs);
    // Two days ahead, so that its edit may still move it.
    publishForm(lessonFormWindow(), QStringLiteral("add"), [this](QWidget *form) {
        return typeName(form, QStringLiteral("Angles in a triangle")) && pickStart(form, startInDays(2));
    });
    QTRY_COMPARE_WITH_TIMEOUT(actions(QStringLiteral("addCourseClass")).size(), 1, kStepMs);
    const WebRequestRecord added = actions(QStringLiteral("addCourseClass")).first();
    QCOMPARE(added.fields.value(QStringLiteral("clientCourseId")), QString::number(course->courseId));
    QCOMPARE(classJsonOf(added).value(QStringLiteral("className")).toString(), QStringLiteral("Angles in a triangle"));
    QCOMPARE(classJsonOf(added).value(QStringLiteral("startTime")).toVariant().toLongLong(),
             startInDays(2).toSecsSinceEpoch());
    // The window closes on the answer, and the course's lessons have the new one.
    QTRY_VERIFY_WITH_TIMEOUT(!lessonFormWindow(), kStepMs);
    QTRY_COMPARE(courses->courseLessons(course->schoolId, course->courseId, true).size(), before.size() + 1);
    for (const SnapshotLessonPtr &lesson : courses->courseLessons(course->schoolId, course->courseId, true)) {
        if (!before.contains(lesson->lessonId))
            m_lessonId = lesson->lessonId;
    }
    QVERIFY(m_lessonId != 0);
    QCOMPARE(courses->heldLessonInfo(m_lessonId)->name, QStringLiteral("Angles in a triangle"));
    NuvTest::saveScreenshot(m_window.get(), QStringLiteral("hostwalk-course-with-lesson"));
    QVERIFY(m_messages.isEmpty());
}

bool TestHostWalk::pickCourse(quint64 courseId)
{
    QTest::mouseClick(m_window->findChild<QAbstractButton *>(QStringLiteral("btn_all")), Qt::LeftButton);
    auto *list = m_window->findChild<CourseListWidget *>();
    auto *view = list ? list->findChild<QAbstractItemView *>(QStringLiteral("listView")) : nullptr;
    if (!view || !waitFor([view, courseId] { return courseRow(view->model(), courseId).isValid(); }))
        return false;
    const QModelIndex row = courseRow(view->model(), courseId);
    view->scrollTo(row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(row).center());
    return view->currentIndex() == row;
}

bool TestHostWalk::showOnTheCalendar(quint64 lessonId)
{
    const SnapshotLessonPtr lesson = CourseEngine::instance()->snapshotLesson(lessonId);
    if (!lesson)
        return false;
    QTest::mouseClick(m_window->findChild<QAbstractButton *>(QStringLiteral("btn_calendar")), Qt::LeftButton);
    auto *calendar = m_window->findChild<CalendarWidget *>();
    auto *grid = calendar->findChild<QCalendarWidget *>(QStringLiteral("calendarWidget"));
    auto *view = grid->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    const QDate date = QDateTime::fromSecsSinceEpoch(lesson->startTime).date();
    // The month of the lesson, by the calendar's own buttons.
    for (int turns = 0; turns < 24 && (grid->yearShown() * 12 + grid->monthShown()) != (date.year() * 12 + date.month());
         ++turns) {
        const bool later = (grid->yearShown() * 12 + grid->monthShown()) < (date.year() * 12 + date.month());
        QTest::mouseClick(calendar->findChild<QAbstractButton *>(later ? QStringLiteral("btn_nextMonth")
                                                                        : QStringLiteral("btn_prevMonth")),
                          Qt::LeftButton);
    }
    const QModelIndex cell = dayCell(view, date.day());
    if (!cell.isValid())
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
    return calendar->selectedDate() == date;
}

void TestHostWalk::clickCard(quint64 lessonId)
{
    auto *list = m_window->findChild<DateLessonListWidget *>();
    QVERIFY(list);
    auto *view = list->findChild<QAbstractItemView *>();
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(lessonRow(view->model(), lessonId).isValid(), kStepMs);
    const QModelIndex row = lessonRow(view->model(), lessonId);
    view->scrollTo(row);
    const QRect card = view->visualRect(row);
    // The card's body, left of its buttons.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, card.topLeft() + QPoint(40, 60));
}

void TestHostWalk::findsTheLessonOnTheCalendar()
{
    QVERIFY(m_lessonId);
    QVERIFY(showOnTheCalendar(m_lessonId));
    auto *view = m_window->findChild<DateLessonListWidget *>()->findChild<QAbstractItemView *>();
    QTRY_VERIFY_WITH_TIMEOUT(lessonRow(view->model(), m_lessonId).isValid(), kStepMs);
    QCOMPARE(lessonRow(view->model(), m_lessonId).data(DateLessonModel::LessonNameRole).toString(),
             QStringLiteral("Angles in a triangle"));
    NuvTest::saveScreenshot(m_window.get(), QStringLiteral("hostwalk-calendar"));
}

void TestHostWalk::openDetail(quint64 lessonId, const std::function<void(LessonDetailDialog *)> &drive)
{
    bool driven = false;
    m_driveDialog = [&driven, drive](QDialog *frame) {
        auto *detail = frame->findChild<LessonDetailDialog *>();
        if (!detail)
            return int(QDialog::Rejected);
        driven = true;
        const QPointer<QDialog> guard(frame);
        drive(detail);
        // The detail closes its frame itself after its actions.
        waitFor([guard] { return !guard || !guard->isVisible(); });
        return int(QDialog::Rejected);
    };
    clickCard(lessonId);
    QTRY_VERIFY_WITH_TIMEOUT(driven, kStepMs);
}

bool TestHostWalk::detailLoaded(LessonDetailDialog *detail)
{
    // Once the school's rules have turned Close into Edit and the lesson's record has come.
    QPushButton *edit = detail->findChild<QPushButton *>(QStringLiteral("okButton"));
    auto *teacher = detail->findChild<QLabel *>(QStringLiteral("teacherLabel"));
    return waitFor([detail, edit, teacher] {
        return (detail->okButtonMode() == LessonDetailDialog::EnOkModeEdit
                || detail->okButtonMode() == LessonDetailDialog::EnOkModeEditNotStarted)
               && edit->isEnabled() && teacher && !teacher->text().isEmpty();
    });
}

void TestHostWalk::editsTheLessonFromItsDetail()
{
    QVERIFY(m_lessonId);
    bool loadedFirst = false;
    openDetail(m_lessonId, [this, &loadedFirst](LessonDetailDialog *detail) {
        loadedFirst = detailLoaded(detail);
        NuvTest::saveScreenshot(detail->window(), QStringLiteral("hostwalk-lesson-detail"));
        QTest::mouseClick(detail->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    QVERIFY(loadedFirst);
    QTRY_VERIFY_WITH_TIMEOUT(lessonFormWindow(), kStepMs);
    // Renamed and moved to tomorrow.
    publishForm(lessonFormWindow(), QStringLiteral("edit"), [this](QWidget *form) {
        return typeName(form, QStringLiteral("Angles and their sum")) && pickStart(form, startInDays(1));
    });
    QTRY_COMPARE_WITH_TIMEOUT(actions(QStringLiteral("editCourseClass")).size(), 1, kStepMs);
    const WebRequestRecord edited = actions(QStringLiteral("editCourseClass")).first();
    QCOMPARE(edited.fields.value(QStringLiteral("clientCourseId")), QString::number(m_courseId));
    const QJsonObject record = classJsonOf(edited);
    QCOMPARE(record.value(QStringLiteral("classId")).toString(), QString::number(m_lessonId));
    QCOMPARE(record.value(QStringLiteral("className")).toString(), QStringLiteral("Angles and their sum"));
    QCOMPARE(record.value(QStringLiteral("startTime")).toVariant().toLongLong(), startInDays(1).toSecsSinceEpoch());
    QVERIFY(record.value(QStringLiteral("endTime")).toVariant().toLongLong() > startInDays(1).toSecsSinceEpoch());
    QTRY_VERIFY_WITH_TIMEOUT(!lessonFormWindow(), kStepMs);
    QVERIFY(m_messages.isEmpty());

    // The card has moved to tomorrow, and its detail loads again with the new name.
    QVERIFY(showOnTheCalendar(m_lessonId));
    bool loaded = false;
    QString name;
    openDetail(m_lessonId, [this, &loaded, &name](LessonDetailDialog *detail) {
        loaded = detailLoaded(detail);
        if (auto *label = detail->findChild<QLabel *>(QStringLiteral("lessonNameLabel")))
            name = label->text();
        NuvTest::saveScreenshot(detail->window(), QStringLiteral("hostwalk-lesson-detail-edited"));
        detail->window()->close();
    });
    QVERIFY(loaded);
    QCOMPARE(name, QStringLiteral("Angles and their sum"));
}

void TestHostWalk::playsARecording()
{
    // A lesson just added has no recording: the sample's ended, recorded lesson is played, from
    // its card's playback icon (its detail offers no playback entry).
    QVERIFY(showOnTheCalendar(kSystemsOfEquations));
    m_service.clearRequests();
    auto *view = m_window->findChild<DateLessonListWidget *>()->findChild<QAbstractItemView *>();
    QTRY_VERIFY_WITH_TIMEOUT(lessonRow(view->model(), kSystemsOfEquations).isValid(), kStepMs);
    const QModelIndex row = lessonRow(view->model(), kSystemsOfEquations);
    const int buttons = int(row.data(DateLessonModel::ButtonTypesRole).value<DateLessonModel::ButtonTypes>());
    QVERIFY(buttons & DateLessonModel::PlaybackButton);
    view->scrollTo(row);
    const DateLessonDelegate::CardGeometry card(view->visualRect(row), buttons);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, card.playbackSlot.center().toPoint());
    QTRY_VERIFY_WITH_TIMEOUT(VideoListDialog::instance() && VideoListDialog::instance()->isVisible(), kStepMs);
    VideoListDialog *window = VideoListDialog::instance();
    // Played once its length shows: the clip came over the media route.
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QLabel *>(QStringLiteral("label_duration"))
                                 && window->findChild<QLabel *>(QStringLiteral("label_duration"))->text()
                                        != QLatin1String("00:00"),
                             kStepMs);
    bool mediaAsked = false;
    for (const WebRequestRecord &request : m_service.requests())
        mediaAsked = mediaAsked || request.path.startsWith(QLatin1String("/media/"));
    QVERIFY(mediaAsked);
    NuvTest::saveScreenshot(window, QStringLiteral("hostwalk-playback"));
    window->close();
    QTRY_VERIFY(!VideoListDialog::instance() || !VideoListDialog::instance()->isVisible());
}

void TestHostWalk::evaluatesTheStudents()
{
    // The walk's own lesson has not ended and cannot be ended from the main page: the page's
    // evaluation action runs for the sample's ended lesson with students, and opens its summary.
    m_service.clearRequests();
    bool ready = false;
    bool driven = false;
    QString student;
    m_driveDialog = [this, &ready, &driven, &student](QDialog *dialog) {
        auto *summary = qobject_cast<SummaryAfterClassDlg *>(dialog);
        auto *page = summary ? summary->findChild<CourseEvalStudents *>() : nullptr;
        if (!page || !waitFor([&ready] { return ready; }))
            return int(QDialog::Rejected);
        driven = true;
        // The second student gets all five stars, by a click on the last; then the release.
        auto *table = page->findChild<QTableView *>();
        auto *stars = table ? qobject_cast<CourseScoreEditor *>(
                                  table->indexWidget(table->model()->index(1, CourseEval::ColumnScore)))
                            : nullptr;
        const QList<QPushButton *> starButtons = stars ? stars->findChildren<QPushButton *>() : QList<QPushButton *>();
        auto *release = page->findChild<QPushButton *>(QStringLiteral("okButton"));
        if (starButtons.size() != 5 || !release)
            return int(QDialog::Rejected);
        QTest::mouseClick(starButtons.at(4), Qt::LeftButton);
        // Within the summary the release waits for a change.
        if (!waitFor([release] { return release->isEnabled(); }))
            return int(QDialog::Rejected);
        student = table->model()->index(1, CourseEval::ColumnName).data(CourseEval::StudentUidRole).toString();
        NuvTest::saveScreenshot(summary, QStringLiteral("hostwalk-evaluation"));
        // With the host's theme (its padding) the button's word still fits inside the button.
        QStyleOptionButton option;
        option.initFrom(release);
        option.text = release->text();
        const QRect words = release->style()->subElementRect(QStyle::SE_PushButtonContents, &option, release);
        if (release->fontMetrics().horizontalAdvance(release->text()) > words.width())
            return int(QDialog::Rejected);
        QTest::mouseClick(release, Qt::LeftButton);
        waitFor([this] { return !actions(QStringLiteral("updateStudentComment")).isEmpty(); });
        return int(QDialog::Rejected);
    };
    QVERIFY(DemoSummary::open(QStringLiteral("summary"), m_data, m_data.user(m_data.signedInKey)->uid, m_window.get(),
                              [&ready](QWidget *shown) { ready = shown != nullptr; }));
    QTRY_VERIFY_WITH_TIMEOUT(driven, kStepMs);
    QVERIFY(!actions(QStringLiteral("getStudentComment")).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(actions(QStringLiteral("updateStudentComment")).size(), 1, kStepMs);
    const QJsonArray sent = QJsonDocument::fromJson(
        actions(QStringLiteral("updateStudentComment")).first().fields.value(QStringLiteral("studentInfo")).toUtf8()).array();
    bool starred = false;
    for (const QJsonValue &entry : sent) {
        starred = starred || (entry.toObject().value(QStringLiteral("studentUid")).toString() == student
                              && entry.toObject().value(QStringLiteral("starNum")).toInt() == 5);
    }
    QVERIFY2(!student.isEmpty() && starred, QJsonDocument(sent).toJson().constData());
}

namespace {

// The students of an evaluation page's table, top to bottom.
QList<quint64> studentRows(const CourseEvalStudents *page)
{
    QList<quint64> uids;
    const QAbstractItemModel *model = page->findChild<QTableView *>()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        uids.append(model->index(row, CourseEval::ColumnName).data(CourseEval::StudentUidRole).toULongLong());
    return uids;
}

} // namespace

// The host's evaluation page lists the lesson's students in the order its summary does.
void TestHostWalk::evaluationPageListsTheStudentsAsTheSummary()
{
    bool ready = false;
    QList<quint64> inSummary;
    m_driveDialog = [&ready, &inSummary](QDialog *dialog) {
        auto *summary = qobject_cast<SummaryAfterClassDlg *>(dialog);
        auto *page = summary ? summary->findChild<CourseEvalStudents *>() : nullptr;
        if (page && waitFor([&ready] { return ready; }))
            inSummary = studentRows(page);
        return int(QDialog::Rejected);
    };
    QVERIFY(DemoSummary::open(QStringLiteral("summary"), m_data, m_data.user(m_data.signedInKey)->uid, m_window.get(),
                              [&ready](QWidget *shown) { ready = shown != nullptr; }));
    QTRY_VERIFY_WITH_TIMEOUT(inSummary.size() >= 2, kStepMs);

    QPointer<QWidget> shown;
    QVERIFY(DemoEvaluationPage::open(m_data, [&shown](QWidget *page) { shown = page; }));
    QTRY_VERIFY_WITH_TIMEOUT(shown, kStepMs);
    QCOMPARE(studentRows(qobject_cast<CourseEvalStudents *>(shown.data())), inSummary);
    shown->close();
}

void TestHostWalk::deletesTheLesson()
{
    QVERIFY(m_lessonId);
    QVERIFY(showOnTheCalendar(m_lessonId));
    openDetail(m_lessonId, [](LessonDetailDialog *detail) {
        QPushButton *remove = detail->findChild<QPushButton *>(QStringLiteral("deleteButton"));
        waitFor([remove] { return remove->isVisible() && remove->isEnabled(); });
        // Its confirmation is a message box, answered Ok.
        QTest::mouseClick(remove, Qt::LeftButton);
    });
    QTRY_COMPARE_WITH_TIMEOUT(actions(QStringLiteral("delCourseClass")).size(), 1, kStepMs);
    QCOMPARE(actions(QStringLiteral("delCourseClass")).first().fields.value(QStringLiteral("classId")),
             QString::number(m_lessonId));
    QCOMPARE(m_messages.size(), 1);
    // The service's push takes the lesson off the lists.
    auto *view = m_window->findChild<DateLessonListWidget *>()->findChild<QAbstractItemView *>();
    QTRY_VERIFY_WITH_TIMEOUT(!lessonRow(view->model(), m_lessonId).isValid(), kStepMs);
    QVERIFY(!CourseEngine::instance()->snapshotLesson(m_lessonId));
    NuvTest::saveScreenshot(m_window.get(), QStringLiteral("hostwalk-deleted"));
}

// The host's entries open lessons of the data set: the web-live QR code carries a lesson the
// course engine holds, and the lesson form edits a lesson the user teaches, never the meeting.
void TestHostWalk::entriesOpenTheDataSetsLessons()
{
    SampleMeeting::addTo(m_data, *m_data.user(m_data.signedInKey), m_service);
    const QUrlQuery live(QUrl(DemoCreateEntries::sampleWebLiveUrl()).query());
    const quint64 liveLessonId = live.queryItemValue(QStringLiteral("classId")).toULongLong();
    QVERIFY2(CourseEngine::instance()->snapshotLesson(liveLessonId), qPrintable(DemoCreateEntries::sampleWebLiveUrl()));

    QVERIFY(DemoCreateEntries::openEditLesson(m_window.get()));
    NuvCustomNormalWindow *window = nullptr;
    QVERIFY(waitFor([&window] { return (window = lessonFormWindow()) != nullptr; }));
    auto *model = window->findChild<CreateClassServiceModel *>();
    QTRY_VERIFY_WITH_TIMEOUT(model->isViewFilled(), kStepMs);
    NuvTest::saveScreenshot(window, QStringLiteral("hostwalk-edit-lesson-entry"));
    auto *name = window->findChild<QLineEdit *>(QStringLiteral("lineEditCourseName"));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("The quadratic formula"));
    window->close();
}

// The new-style class form of the host's entry opens over the first course of the data set, with
// its teacher and class, and saves at the local web service; a class "now" starts at the server's
// time plus the form's two-minute lead, as its model sends it.
void TestHostWalk::classFormSavesToTheService_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("publishFlag");
    QTest::newRow("publish") << "btnPublish" << 2;
    QTest::newRow("save as draft") << "btnSaveDraft" << 0;
}

void TestHostWalk::classFormSavesToTheService()
{
    QFETCH(QString, button);
    QFETCH(int, publishFlag);
    const int before = m_service.requestsFor(WebRoutes::lmsClassCreatePath()).size();
    DemoCreateEntries::openCreateClassForm(m_window.get());
    LMSCreateClassViewNew *form = nullptr;
    QVERIFY(waitFor([&form] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *found = top->isVisible() ? top->findChild<LMSCreateClassViewNew *>() : nullptr;
            if (found)
                form = found;
        }
        return form != nullptr;
    }));
    QPointer<QWidget> dialog(form->window());
    QPushButton *save = nullptr;
    QVERIFY(waitFor([&] {
        save = visibleButton(form, button);
        return save && save->isEnabled() && !NuvUtils::isCustomedDisabled(save);
    }));
    NuvTest::saveScreenshot(form->window(), QStringLiteral("hostwalk-class-form"));
    const qint64 clicked = CoreEngine::instance()->getServerTimeSecs();
    QTest::mouseClick(save, Qt::LeftButton);
    const bool posted = waitFor([this, before] { return m_service.requestsFor(WebRoutes::lmsClassCreatePath()).size() == before + 1; });
    QVERIFY2(posted, qPrintable(m_messages.join(QLatin1Char('|'))));
    const WebRequestRecord request = m_service.requestsFor(WebRoutes::lmsClassCreatePath()).last();
    const SampleUserPod *teacher = m_data.user(m_data.signedInKey);
    QCOMPARE(request.fields.value(QStringLiteral("courseId")), QString::number(m_data.courses.first().courseId));
    QCOMPARE(request.fields.value(QStringLiteral("teacherUid")), QString::number(teacher->uid));
    QCOMPARE(request.fields.value(QStringLiteral("publishFlag")).toInt(), publishFlag);
    const qint64 start = request.fields.value(QStringLiteral("startTime")).toLongLong();
    QVERIFY2(start >= clicked + 120 && start <= CoreEngine::instance()->getServerTimeSecs() + 120,
             qPrintable(QStringLiteral("start %1, clicked at %2").arg(start).arg(clicked)));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), kStepMs);
}

// The old-style class form of the host's entry holds a new class of the first course: its name,
// the signed-in user as teacher and the course's assistant, all of the data set.
void TestHostWalk::oldClassFormShowsTheDataSet()
{
    DemoCreateEntries::openOldCreateClassForm(m_window.get());
    LMSCreateClassLeftPartView *form = nullptr;
    QVERIFY(waitFor([&form] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *found = top->isVisible() ? top->findChild<LMSCreateClassLeftPartView *>() : nullptr)
                form = found;
        }
        return form && !form->className().isEmpty();
    }));
    QCOMPARE(form->className(), m_data.courses.first().name);
    const auto fieldTexts = [form] {
        QStringList texts;
        for (NuvListView *field : form->findChildren<NuvListView *>()) {
            if (!field->model() || field->model()->rowCount() == 0)
                continue;
            // A field's record: its text first.
            const auto record = field->model()->index(0, 0).data().value<QSharedPointer<OpaqueCommonPod>>();
            if (record)
                texts << record->value(1).toString();
        }
        return texts;
    };
    const bool named = waitFor([&] { return fieldTexts().contains(QStringLiteral("Lena Hart")); });
    QVERIFY2(named, qPrintable(fieldTexts().join('|')));
    QVERIFY2(fieldTexts().contains(QStringLiteral("Mr Okafor")), qPrintable(fieldTexts().join('|')));
    NuvTest::saveScreenshot(form->window(), QStringLiteral("hostwalk-old-class-form"));
    form->window()->close();
}

NUV_TEST_MAIN(TestHostWalk)
#include "tst_hostwalk.moc"

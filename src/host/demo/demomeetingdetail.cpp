/*
 * Opens the sample meeting's detail in four views that share one dialog class and differ in the
 * data it gets: the engine's lesson, a copy with the student role, or a search hit made from the
 * lesson, for a user or for a visitor. prepare() registers web answers the detail needs, so it
 * belongs before open(). open() shows the dialog at once and reports it after a fixed delay rather
 * than on a signal.
 */
#include "demomeetingdetail.h"

#include "demolog.h"
#include "samplemeeting.h"

#include "NuvCommon/imsignalobject.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/publiccoursesearchresult.h"
#include "meeting/meetingdetaildialog.h"
#include "meeting/meetingdialogtitle.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QFuture>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace {

const char kChairEntry[] = "meeting-detail";
const char kConfereeEntry[] = "meeting-detail-conferee";
const char kSearchEntry[] = "meeting-search";
const char kVisitorEntry[] = "meeting-detail-visitor";
const char kSearchKey[] = "MEET-0001";
// Long enough for the student number to come back from the local web service.
const int kSettleMs = 800;

// What the engine holds now; nothing when it would have to fetch (the GUI thread never waits).
template <typename T>
T readyResult(const QFuture<T> &future)
{
    // result() would block on an unfinished future, hence the test first. For the shared pointers
    // used here, T() is null, which callers take as "not available".
    return future.isFinished() ? future.result() : T();
}

// The meeting as the public-course search finds it: open in five minutes, not joined yet.
NuvEngine::PublicCourseSearchResult searchHitOf(const NuvEngine::SnapshotLessonPtr &lesson)
{
    // Each part starts from the engine's record where one is ready. The ids are written after the
    // copy, so the hit names the right school, course and lesson even when no record was there.
    NuvEngine::CourseEngine *courses = NuvEngine::CourseEngine::instance();
    NuvEngine::PublicCourseSearchResult hit;
    if (const NuvEngine::SchoolInfoPtr school = readyResult(courses->getSchoolInfo(lesson->schoolId, false)))
        hit.school = *school;
    hit.school.schoolId = lesson->schoolId;
    if (const NuvEngine::CourseInfoPtr course = readyResult(courses->getCourseInfo(lesson->schoolId, lesson->courseId)))
        hit.course = *course;
    hit.course.schoolId = lesson->schoolId;
    hit.course.courseId = lesson->courseId;
    // Set after the copy as well, so the hit counts as a meeting whatever the record held.
    hit.course.classType = ServerProxy::ClassTypeMeeting;
    if (const NuvEngine::LessonInfoPtr detail = readyResult(courses->getLessonInfo(lesson)))
        hit.lesson = *detail;
    hit.lesson.lessonId = lesson->lessonId;
    // Start and state replace the sample's own: with the engine's clock at 1000 the hit starts at
    // 1300, so it is about to begin whenever the host runs.
    hit.lesson.startTime = courses->currentSecsSinceEpoch() + 300;
    hit.lesson.state = NuvEngine::LessonStateNotStarted;
    hit.searchKey = QString::fromLatin1(kSearchKey);
    hit.role = NuvEngine::LessonRoleNone;
    return hit;
}

} // namespace

bool DemoMeetingDetail::isEntry(const QString &name)
{
    return name == QLatin1String(kChairEntry) || name == QLatin1String(kConfereeEntry)
           || name == QLatin1String(kSearchEntry) || name == QLatin1String(kVisitorEntry);
}

void DemoMeetingDetail::prepare(LocalWebService &service)
{
    const QString api = WebRoutes::webApiPath();
    // The number is sent as a JSON string, not as a JSON number.
    service.setRoute(api, QStringLiteral("getCourseStudentNum"), WebReply::ok(QJsonObject{{"num", "8"}}));
    service.setRoute(api, QStringLiteral("addMeetingClassStudent"), WebReply::ok(QJsonArray()));
}

// A name that matches none of the first three entries gets the visitor's view, so callers test it
// with isEntry() first.
void DemoMeetingDetail::open(const QString &name, QWidget *parent, const std::function<void(QWidget *)> &shown)
{
    const NuvEngine::SnapshotLessonPtr lesson =
        NuvEngine::CourseEngine::instance()->snapshotLesson(SampleMeeting::kLessonId);
    // Checked before the dialog is created, so this exit has nothing to clean up.
    if (!lesson) {
        if (shown)
            shown(nullptr);
        return;
    }
    auto *dialog = new MeetingDetailDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The host takes over a visitor who chose to log in, and starts the guest's classroom.
    QObject::connect(dialog, &MeetingDetailDialog::clickedLoginAndSignUpNow, dialog,
                     [] { qCInfo(demoLog).noquote() << "demo: clickedLoginAndSignUpNow: the host shows its log-in"; });
    // The signal comes from the shared bus, not from this dialog, so a guest start-up raised
    // elsewhere is logged too while the dialog lives. The dialog as context ends the connection
    // with it.
    QObject::connect(ImSignalObject::instance(), &ImSignalObject::signalGuestStartupClassroom, dialog,
                     [](quint64 schoolId, quint64 lessonId, quint64 courseId) {
                         qCInfo(demoLog).noquote()
                             << QStringLiteral("demo: signalGuestStartupClassroom school %1 lesson %2 course %3")
                                    .arg(schoolId)
                                    .arg(lessonId)
                                    .arg(courseId);
                     });
    if (name == QLatin1String(kChairEntry)) {
        dialog->initData(lesson);
    } else if (name == QLatin1String(kConfereeEntry)) {
        // The same meeting seen by one of its conferees.
        auto conferee = NuvEngine::SnapshotLessonPtr::create(*lesson);
        // The role is changed on a copy, because the engine's snapshot is shared and would
        // otherwise turn the user into a conferee for its other holders.
        conferee->role = NuvEngine::LessonRoleStudent;
        dialog->initData(conferee);
    } else {
        const NuvEngine::PublicCourseSearchResult hit = searchHitOf(lesson);
        // Both the search and the visitor view come through here; the engine gets the hit before
        // the dialog is filled from it.
        NuvEngine::CourseEngine::instance()->addPublicCourseSearchResult(hit);
        if (name == QLatin1String(kSearchEntry))
            dialog->initData(hit);
        else
            dialog->initDataForVisitor(hit, true, QStringLiteral("Guest of the open day"));
    }
    // The frame has no title of its own: the window is named as its title bar.
    dialog->setWindowTitle(dialog->titleBar()->title());
    dialog->show();
    if (!shown)
        return;
    const QPointer<MeetingDetailDialog> guard(dialog);
    // The context is parent, not the dialog: if the dialog is closed during the delay, shown still
    // runs and gets null. The title is copied again because the answers may have changed the title
    // bar since.
    QTimer::singleShot(kSettleMs, parent, [guard, shown] {
        if (guard)
            guard->setWindowTitle(guard->titleBar()->title());
        shown(guard.data());
    });
}

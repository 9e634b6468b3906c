#include "lessondetaildialog.h"
#include "lmslessondetailwindow.h"
#include "nuvcourselog/nuvcourselog.h"

#include "lessoneditbase/lessondetaildialoghelper.h"
#include "publiclessondetaildialog/publiclessondetaildialog.h"

#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvHomework/lmswebwindow.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/qfuturepromise.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvdialog.h"
#include "NuvWidgets/nuvmodal.h"
#include "asyncfuture/asyncfuture.h"

#include <QApplication>
#include <QPointer>

// The opening of a lesson's detail (LessonDetailDialogHelper::viewLesson), kept beside the
// dialogs it opens.

using namespace NuvEngine;

namespace {

const int kPublicLessonType = 3;

// The detail in its frame, shown window-modally without a nested loop; the promise finishes when
// the frame ends, also when the detail closes itself (it hides the frame and goes).
void openInFrame(QWidget *content, const QString &title, QWidget *parent, const NuvUtils::QFuturePromise<void> &promise)
{
    auto *frame = new NuvCustomNormalDialog(parent, Qt::WindowFlags(), nullptr);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setTitleText(title);
    frame->setCenterWidget(content, true);
    frame->setCurrentMargin(10, 10, 0, 10);
    frame->setCurrentTitleMargin(0, 0, 10, 0);
    QObject::connect(frame, &QDialog::finished, frame, [promise, frame] {
        promise.finish();
        frame->deleteLater();
    });
    // A frame its parent takes down without an answer ends the wait as well.
    QObject::connect(frame, &QObject::destroyed, qApp, [promise] { promise.finish(); });
    const QPointer<NuvCustomNormalDialog> guard(frame);
    // Queued: by then a frame that was being destroyed with its content is gone.
    QObject::connect(
        content, &QObject::destroyed, qApp,
        [guard] {
            if (guard && guard->isHidden())
                guard->done(QDialog::Rejected);
        },
        Qt::QueuedConnection);
    NuvModal::open(frame);
}

void route(const SnapshotLessonPtr &lesson, const LessonInfoPtr &info, QWidget *parent, int fromType,
           const NuvUtils::QFuturePromise<void> &promise)
{
    CourseEngine *engine = CourseEngine::instance();
    const bool isLms = info && engine->isLmsLesson(info);
    QString title;
    QWidget *content = nullptr;
    if (lesson->lessonType == kPublicLessonType || engine->isPublicLesson(lesson->lessonId)) {
        title = lesson->schoolId == LessonDetailDialogHelper::kCourseStyleSchoolId
                    ? qtTrId("ID_lessoneditbase_CourseDetails")
                    : qtTrId("ID_lessoneditbase_PublicCourseDetails");
        content = PublicLessonDetailDialog::createDetailDialog(lesson, parent);
        if (auto *publicDetail = qobject_cast<PublicLessonDetailDialog *>(content))
            publicDetail->initFromType(fromType);
    } else {
        title = qtTrId("ID_lessoneditbase_LessonDetails");
        if (isLms) {
            content = showLmsLessonDetailWindow(lesson, parent);
        } else {
            content = LessonDetailDialog::createDetailDialog(lesson, parent);
            if (auto *detail = qobject_cast<LessonDetailDialog *>(content))
                detail->initFromType(fromType);
        }
    }
    NuvTrack::instance()->track(QStringLiteral("BrowseCourseSchedulePageView"),
                                {{QStringLiteral("page_name"), QStringLiteral("课节详情")}});
    if (!content) {
        promise.finish();
        return;
    }
    if (isLms && qobject_cast<LMSWebWindow *>(content)) {
        // A window of its own: nothing to wait for.
        NuvModal::show(content);
        promise.finish();
        return;
    }
    openInFrame(content, title, parent, promise);
}

} // namespace

QFuture<void> LessonDetailDialogHelper::viewLesson(const SnapshotLessonPtr &lesson, QWidget *parent, int fromType)
{
    NuvUtils::QFuturePromise<void> promise;
    if (!lesson) {
        promise.finish();
        return promise.future();
    }
    const QPointer<QWidget> parentGuard(parent);
    const bool hadParent = parent != nullptr;
    AsyncFuture::observe(CourseEngine::instance()->getLessonInfo(lesson))
        .subscribe(
            qApp,
            [lesson, parentGuard, hadParent, fromType, promise](const LessonInfoPtr &info) {
                // A parent that went while the record was on its way: nothing to show over.
                if (hadParent && !parentGuard) {
                    promise.finish();
                    return;
                }
                route(lesson, info, parentGuard.data(), fromType, promise);
            },
            [promise] {
                qCInfo(nuvCourseLog) << "view lesson: the lesson record did not come, nothing shown";
                promise.finish();
            });
    return promise.future();
}

void LessonDetailDialogHelper::viewLesson(const PublicCourseSearchResult &result, QWidget *parent)
{
    QWidget *content = PublicLessonDetailDialog::createDetailDialog(result, parent);
    if (!content)
        return;
    auto *dialog = new NuvDialog(content, qtTrId("ID_lessoneditbase_PublicCourseDetails"), false, true, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    NuvModal::open(dialog);
}

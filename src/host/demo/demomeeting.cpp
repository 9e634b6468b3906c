/*
 * Opens the meeting form, either empty or on the sample meeting, and reports it once it is filled.
 * open() starts the loading with initData(), shows the dialog without blocking and passes it to
 * whenFilled(), which polls the form's widgets until the answers are in or the time is up. If the
 * dialog is destroyed while waiting, shown is not called.
 */
#include "demomeeting.h"

#include "samplemeeting.h"

#include "meeting/meetingcreatedialog.h"
#include "meeting/meetingcreatewidget.h"
#include "meeting/meetingiconlistwidget.h"

#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/snapshotlesson.h"

#include <QPointer>
#include <QTimer>

using NuvEngine::CourseEngine;

namespace {

// Waiting is counted in poll steps, not by a clock: the first check runs after 50 ms with waitedMs
// at 0, and the 101st, with waitedMs at 5000, is the last.
constexpr int kFillLimitMs = 5000;
constexpr int kFillPollMs = 50;

// Hands the dialog on once its answers have filled it (the spinner stopped, the conferees listed).
void whenFilled(MeetingCreateDialog *dialog, const std::function<void(QWidget *)> &shown, int waitedMs = 0)
{
    if (!shown)
        return;
    const QPointer<MeetingCreateDialog> guard(dialog);
    QTimer::singleShot(kFillPollMs, dialog, [guard, shown, waitedMs] {
        if (!guard)
            return;
        const auto *conferees = guard->findChild<MeetingIconListWidget *>(QStringLiteral("confereeListWidget"));
        const bool filled = guard->createWidget()->isEnabled() && conferees && conferees->meetingItemCount() > 0;
        // At the limit the dialog is handed over as it stands, even if still unfilled.
        if (filled || waitedMs >= kFillLimitMs) {
            shown(guard);
            return;
        }
        whenFilled(guard, shown, waitedMs + kFillPollMs);
    });
}

} // namespace


bool DemoMeeting::isEntry(const QString &name)
{
    return name == QLatin1String("meeting-create") || name == QLatin1String("meeting-edit");
}

// Any name but "meeting-edit" opens the create form, so callers test the name with isEntry()
// first.
void DemoMeeting::open(const QString &name, QWidget *parent, const std::function<void(QWidget *)> &shown)
{
    auto *dialog = new MeetingCreateDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (name == QLatin1String("meeting-edit")) {
        const NuvEngine::SnapshotLessonPtr lesson = CourseEngine::instance()->snapshotLesson(SampleMeeting::kLessonId);
        if (!lesson) {
            // Deleted by hand because the dialog was never shown or closed, so WA_DeleteOnClose
            // would not free it.
            delete dialog;
            if (shown)
                shown(nullptr);
            return;
        }
        dialog->setTitle(qtTrId("ID_MeetingDetail_EditMeeting"));
        dialog->setWindowTitle(qtTrId("ID_MeetingDetail_EditMeeting"));
        dialog->initData(lesson, 1);
    } else {
        dialog->setWindowTitle(qtTrId("ID_meetingmainwidget_CreateMeeting"));
        dialog->initData();
    }
    // Modeless here: the host's own loop keeps running for the picture.
    dialog->show();
    whenFilled(dialog, shown);
}

#pragma once

#include "NuvCourseEngine/publiccoursesearchresult.h"
#include "NuvCourseEngine/snapshotlesson.h"

#include <QFuture>
#include <QSharedPointer>
#include <QtGlobal>

class QWidget;

// The ways into a lesson's detail that every page shares.
class LessonDetailDialogHelper
{
public:
    // When the school's storage is full, tells the user so (a light OK-only box on the parent,
    // not waited for) and answers true; otherwise shows nothing and answers false.
    static bool tipMsgBoxWhenStorageLimited(QWidget *parent, quint64 schoolId);

    // Opens the lesson's detail in the window its kind asks for: the public lesson detail (a
    // public class), the learning-management web window (a learning-management lesson) or the
    // lesson detail dialog. The future finishes when the detail was shown and, for the dialogs,
    // closed again; at once for a null lesson; also when the lesson's record never comes.
    static QFuture<void> viewLesson(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, QWidget *parent,
                                    int fromType);
    // The public lesson detail of a search hit, in a dialog of its own (not waited for).
    static void viewLesson(const NuvEngine::PublicCourseSearchResult &result, QWidget *parent);

    // School whose public classes are presented as courses.
    static constexpr quint64 kCourseStyleSchoolId = 2574554;

private:
    LessonDetailDialogHelper() = delete;
};

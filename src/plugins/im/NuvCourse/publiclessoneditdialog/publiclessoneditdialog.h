#pragma once

#include <QSharedPointer>
#include <QWidget>

namespace NuvEngine {
struct SnapshotLesson;
}

// What the public lesson detail's ok button opens: the edit form of a class that has not started,
// is in progress or has ended; or nothing, when it only closes. The edit form takes the first three
// as the class's status.
enum LessonEditType {
    LessonEditNone = 0,
    LessonEditNotStarted = 1,
    LessonEditInProgress = 2,
    LessonEditEnded = 3,
    LessonEditCloseOnly = 4,
};

// The factories of the public-class form: each assembles the view, its service model and its
// presenter (the two die with the view), starts loading and returns the view, not shown, for the
// caller to put into its window. The window given as parent parents the model's boxes and is the
// window the form closes.
class PublicLessonEditDialog : public QWidget
{
    Q_OBJECT
public:
    PublicLessonEditDialog();
    ~PublicLessonEditDialog() override;

    // A new public class; the flag is handed on with the created lesson (the course main page
    // passes true).
    static QWidget *createAddDialog(QWidget *parent, bool addFlag);
    // The lesson's public class, with what may still be changed following type.
    static QWidget *createEditDialog(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, LessonEditType type,
                                     QWidget *parent);
};

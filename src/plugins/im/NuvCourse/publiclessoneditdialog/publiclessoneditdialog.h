#pragma once

#include <QWidget>

// What the public lesson detail's ok button opens: the edit form of a class that has not started,
// is in progress or has ended; or nothing, when it only closes.
enum LessonEditType {
    LessonEditNone = 0,
    LessonEditNotStarted = 1,
    LessonEditInProgress = 2,
    LessonEditEnded = 3,
    LessonEditCloseOnly = 4,
};

// The factories of the public-class forms.
class PublicLessonEditDialog : public QWidget
{
    Q_OBJECT
public:
    PublicLessonEditDialog();
    ~PublicLessonEditDialog() override;

    // The add-public-class form (an LMSCreatePublicClassViewNew in add mode) inside parent, not
    // shown; the flag is the form's add mode.
    static QWidget *createAddDialog(QWidget *parent, bool addMode);
};

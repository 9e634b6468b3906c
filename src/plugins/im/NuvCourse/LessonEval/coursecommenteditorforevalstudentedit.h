#pragma once

#include "coursecommenteditorforevalstudentshow.h"

class QTimer;

// The floating editor the students page lays over a comment cell while the comment is written:
// sized by its lines, taller while focused, and it reports focus-out once the mouse has left it
// and the text field has no focus (a 100 ms poll, since the field may never get focus).
class CourseCommentEditorForEvalStudentEdit : public CourseCommentEditorForEvalStudentShow
{
    Q_OBJECT
public:
    explicit CourseCommentEditorForEvalStudentEdit(QWidget *parent = nullptr);
    ~CourseCommentEditorForEvalStudentEdit() override;

    void setComment(const QString &comment) override;

public slots:
    void slot_timeout();
    void slot_edit_focusIn() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QTimer *m_pTimer = nullptr;
};

#pragma once

#include "coursecommenteditor.h"

// The comment cell of the students table: a comment only shown ("CommentTextEdit_unborder")
// is cut to one line with "..." (again whenever the cell's width changes, since the view sets
// the data before it lays the cell out); a framed one ("CommentTextEdit") shows whole.
class CourseCommentEditorForEvalStudentShow : public CourseCommentEditor
{
    Q_OBJECT
public:
    explicit CourseCommentEditorForEvalStudentShow(QWidget *parent = nullptr);

    void setComment(const QString &comment) override;
    void setEditStyle(const QString &objectName);

private:
    bool isPlainStyle() const;
    void onWidthChanged();
};

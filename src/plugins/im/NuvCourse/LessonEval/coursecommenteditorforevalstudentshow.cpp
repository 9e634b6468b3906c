#include "coursecommenteditorforevalstudentshow.h"

#include "qcommenttextedit.h"

CourseCommentEditorForEvalStudentShow::CourseCommentEditorForEvalStudentShow(QWidget *parent)
    : CourseCommentEditor(parent)
{
}

void CourseCommentEditorForEvalStudentShow::setComment(const QString &comment)
{
    if (m_pTextEdit->objectName() == QLatin1String("CommentTextEdit_unborder"))
        setShortenedComment(comment, 1);
    else
        CourseCommentEditor::setComment(comment);
}

void CourseCommentEditorForEvalStudentShow::setEditStyle(const QString &objectName)
{
    applyEditStyle(objectName);
}

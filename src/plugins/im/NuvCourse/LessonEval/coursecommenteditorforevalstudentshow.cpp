/*
 * Chooses between the cut and the whole comment by the text field's object name, and repeats the
 * cut from the stored comment when the field's width changes.
 */
#include "coursecommenteditorforevalstudentshow.h"

#include "qcommenttextedit.h"

CourseCommentEditorForEvalStudentShow::CourseCommentEditorForEvalStudentShow(QWidget *parent)
    : CourseCommentEditor(parent)
{
    connect(m_pTextEdit, &QCommentTextEdit::signal_widthChanged, this,
            &CourseCommentEditorForEvalStudentShow::onWidthChanged);
}

void CourseCommentEditorForEvalStudentShow::setComment(const QString &comment)
{
    if (isPlainStyle())
        setShortenedComment(comment, 1);
    else
        CourseCommentEditor::setComment(comment);
}

void CourseCommentEditorForEvalStudentShow::setEditStyle(const QString &objectName)
{
    applyEditStyle(objectName);
}

bool CourseCommentEditorForEvalStudentShow::isPlainStyle() const
{
    return m_pTextEdit->objectName() == QLatin1String("CommentTextEdit_unborder");
}

void CourseCommentEditorForEvalStudentShow::onWidthChanged()
{
    // The cut starts again from m_comment, not from the text on display, which may already end in
    // "...".
    if (isPlainStyle() && !m_comment.isEmpty())
        setShortenedComment(m_comment, 1);
}

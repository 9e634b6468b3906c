/*
 * Shows the comment cut to four lines or whole, depending on the text field's object name, which a
 * change of the editable state switches as well.
 */
#include "coursecommenteditorforsingle.h"

#include "qcommenttextedit.h"

namespace {
constexpr int kShownLines = 4;
}

CourseCommentEditorForSingle::CourseCommentEditorForSingle(QWidget *parent)
    : CourseCommentEditor(parent)
{
}

void CourseCommentEditorForSingle::setComment(const QString &comment)
{
    if (m_pTextEdit->objectName() == QLatin1String("CommentTextEdit_unborder"))
        setShortenedComment(comment, kShownLines);
    else
        CourseCommentEditor::setComment(comment);
}

void CourseCommentEditorForSingle::setCommentEditable(bool editable)
{
    setEditStyle(editable ? QStringLiteral("CommentTextEdit") : QStringLiteral("CommentTextEdit_unborder"));
    CourseCommentEditor::setCommentEditable(editable);
    // Comes last because setComment picks the cut or the whole form by the style applied above.
    setComment(m_comment);
}

void CourseCommentEditorForSingle::setEditStyle(const QString &objectName)
{
    applyEditStyle(objectName);
}

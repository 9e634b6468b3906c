/*
 * An editor that shows the whole comment and sizes itself to it: the height follows the line count
 * on show and goes to the full one on focus. A timer polls the cursor, so leaving is noticed even
 * without a mouse event.
 */
#include "coursecommenteditorforevalstudentedit.h"

#include "qcommenttextedit.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QScrollBar>
#include <QTimer>

namespace {
constexpr int kPollMs = 100;
constexpr int kHeightTwoLines = 61;
constexpr int kHeightThreeLines = 80;
constexpr int kHeightFull = 101;
} // namespace

CourseCommentEditorForEvalStudentEdit::CourseCommentEditorForEvalStudentEdit(QWidget *parent)
    : CourseCommentEditorForEvalStudentShow(parent)
{
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CourseCommentEditorForEvalStudentEdit::slot_timeout);
    // Runs from construction on, so signal_edit_focusOut can repeat every 100 ms while the cursor
    // is outside and the field has no focus.
    m_pTimer->start(kPollMs);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0.0, 6.0);
    shadow->setColor(QColor(QStringLiteral("#24000000")));
    shadow->setBlurRadius(30.0);
    setGraphicsEffect(shadow);
}

CourseCommentEditorForEvalStudentEdit::~CourseCommentEditorForEvalStudentEdit() = default;

void CourseCommentEditorForEvalStudentEdit::setComment(const QString &comment)
{
    // Skips the direct base class and sets the text uncut up to the limit.
    CourseCommentEditor::setComment(comment);
}

void CourseCommentEditorForEvalStudentEdit::showEvent(QShowEvent *e)
{
    CourseCommentEditor::showEvent(e);
    const int lines = lineCount();
    setFixedHeight(lines <= 2 ? kHeightTwoLines : lines == 3 ? kHeightThreeLines : kHeightFull);
    m_pTextEdit->verticalScrollBar()->setValue(0);
}

void CourseCommentEditorForEvalStudentEdit::slot_edit_focusIn()
{
    // Replaces the inherited slot, so keyboard focus emits no signal_edit_focusIn here; mouse
    // entry still does.
    setFixedHeight(kHeightFull);
}

void CourseCommentEditorForEvalStudentEdit::slot_timeout()
{
    if (!cursorInside())
        slot_edit_focusOut();
}

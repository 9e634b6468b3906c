#include "qcommenttextedit.h"

#include "coursecommenteditortip.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QTextDocument>

QCommentTextEdit::QCommentTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

QCommentTextEdit::QCommentTextEdit(const QString &text, QWidget *parent)
    : QTextEdit(parent)
{
    // Comments are plain text: markup typed by a teacher stays as typed.
    setPlainText(text);
}

int QCommentTextEdit::lineCount() const
{
    const QTextDocument *doc = document();
    if (!doc)
        return 0;
    const int lineHeight = QFontMetrics(font()).boundingRect(toPlainText()).height();
    if (lineHeight < 1)
        return 0;
    return int((doc->size().height() - 2 * doc->documentMargin()) / lineHeight);
}

bool QCommentTextEdit::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Enter:
        if (isEnabled())
            emit signal_mouseEnter();
        break;
    case QEvent::Leave:
        if (isEnabled())
            emit signal_mouseLeave();
        break;
    case QEvent::ToolTip: {
        const bool clipped = document()->size().height() > height();
        if ((m_nTipMode == TipWhenClipped && clipped) || m_nTipMode == TipAlways) {
            // No parent: the bubble is a window of its own and deletes itself when it closes.
            auto *tip = new CourseCommentEditorTip(nullptr);
            tip->setAnchor(QCursor::pos());
            tip->setText(toPlainText());
            tip->show();
        }
        break;
    }
    default:
        break;
    }
    return QTextEdit::event(e);
}

void QCommentTextEdit::focusInEvent(QFocusEvent *e)
{
    QTextEdit::focusInEvent(e);
    if (isEnabled())
        emit signal_focusIn();
}

void QCommentTextEdit::focusOutEvent(QFocusEvent *e)
{
    QTextEdit::focusOutEvent(e);
    if (isEnabled())
        emit signal_focusOut();
}

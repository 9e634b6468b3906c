#include "qcommenttextedit.h"

#include "coursecommenteditortip.h"

#include <QCursor>
#include <QEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QResizeEvent>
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
    if (!doc || doc->isEmpty())
        return 0;
    // The lines as laid out: dividing the document's height by a font height miscounts where the
    // font's line spacing is below its bounding box.
    doc->size(); // finishes the layout
    int lines = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (const QTextLayout *layout = block.layout())
            lines += layout->lineCount();
    }
    return lines;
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

void QCommentTextEdit::resizeEvent(QResizeEvent *e)
{
    QTextEdit::resizeEvent(e);
    if (e->size().width() != e->oldSize().width())
        emit signal_widthChanged();
}

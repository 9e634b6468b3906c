/*
 * Couples a text field to m_comment, the accepted text that every signal reports. Typing runs
 * onTextChanged, which cuts text over the limit, stores the rest and emits textChanged. Text set
 * by the program goes through the same slot with m_bSetting raised, so the setter stores the
 * comment itself and no textChanged goes out. Focus and mouse events of the field are merged, so
 * that leaving is reported only when both the cursor and the focus are gone.
 */
#include "coursecommenteditor.h"

#include "qcommenttextedit.h"

#include "NuvUtils/nuvutilswidgets.h"

#include <QCursor>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTextCursor>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace {
const char kShadowImage[] = ":/LessonEval/images/shadow.png";
constexpr int kMargin = 4;

// Moves a cut position off the low half of a surrogate pair, towards the start.
int codePointStart(const QString &text, int pos)
{
    // The bounds test keeps both at() calls in range. With a pair at indexes 999 and 1000, a cut
    // at 1000 would keep a lone high half, so it moves to 999.
    if (pos > 0 && pos < text.size() && text.at(pos).isLowSurrogate() && text.at(pos - 1).isHighSurrogate())
        return pos - 1;
    return pos;
}
} // namespace

CourseCommentEditor::CourseCommentEditor(QWidget *parent)
    : QWidget(parent)
{
    setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    auto *vLayout = new QVBoxLayout(this);
    vLayout->setObjectName(QStringLiteral("vLayout"));
    vLayout->setContentsMargins(0, 0, 0, 0);

    m_pTextEdit = new QCommentTextEdit(this);
    m_pTextEdit->setObjectName(QStringLiteral("CommentTextEdit"));
    m_pTextEdit->setAcceptRichText(false);
    m_pTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTextEdit->setPlaceholderText(qtTrId("ID_courseevaleditor_EditerPlaceholderText"));
    QPalette palette = m_pTextEdit->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(QStringLiteral("#999999")));
    m_pTextEdit->setPalette(palette);
    vLayout->addWidget(m_pTextEdit);

    connect(m_pTextEdit, &QTextEdit::textChanged, this, &CourseCommentEditor::onTextChanged);
    connect(m_pTextEdit, &QCommentTextEdit::signal_focusIn, this, &CourseCommentEditor::slot_edit_focusIn);
    connect(m_pTextEdit, &QCommentTextEdit::signal_focusOut, this, &CourseCommentEditor::slot_edit_focusOut);
    connect(m_pTextEdit, &QCommentTextEdit::signal_mouseEnter, this, &CourseCommentEditor::slot_mouseEnter);
    connect(m_pTextEdit, &QCommentTextEdit::signal_mouseLeave, this, &CourseCommentEditor::slot_mouseLeave);
}

CourseCommentEditor::~CourseCommentEditor()
{
    // Deleted here rather than by the QWidget destructor, which runs after m_comment is gone: a
    // signal the field sends while dying still finds the members its slots use.
    delete m_pTextEdit;
}

QString CourseCommentEditor::limitedComment(const QString &text)
{
    if (text.size() <= kMaxCommentLength)
        return text;
    return text.left(codePointStart(text, kMaxCommentLength));
}

void CourseCommentEditor::setComment(const QString &comment)
{
    // The flag must be up before setPlainText, which calls onTextChanged synchronously.
    m_bSetting = true;
    m_pTextEdit->setPlainText(comment);
    m_bSetting = false;
    m_comment = limitedComment(comment);
}

void CourseCommentEditor::setCommentEnabled(bool enabled)
{
    m_pTextEdit->setEnabled(enabled);
}

void CourseCommentEditor::setCommentEditable(bool editable)
{
    m_pTextEdit->setReadOnly(!editable);
    // Must follow setReadOnly, which picks interaction flags itself and leaves mouse selection on
    // in a read-only field.
    m_pTextEdit->setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
}

bool CourseCommentEditor::hasEditFocus() const
{
    return m_pTextEdit->hasFocus();
}

void CourseCommentEditor::clearEditFocus()
{
    m_pTextEdit->clearFocus();
}

void CourseCommentEditor::setTipMode(int mode)
{
    m_pTextEdit->setTipMode(mode);
}

int CourseCommentEditor::lineCount() const
{
    return m_pTextEdit->lineCount();
}

void CourseCommentEditor::onTextChanged()
{
    const QString text = m_pTextEdit->toPlainText();
    const int length = text.size();
    if (length > kMaxCommentLength) {
        const int excess = length - kMaxCommentLength;
        const int cursorPos = m_pTextEdit->textCursor().position();
        // Remove the run just typed or pasted (it ends at the cursor); when the cursor is too
        // near the start, the end of the text goes instead. Cuts never split a surrogate pair.
        const bool atCursor = cursorPos >= excess;
        // With 1005 characters and the cursor at 300, the excess is 5 and 295 to 300 goes; with
        // the cursor at 3, the range is 1000 to 1005.
        int from = atCursor ? cursorPos - excess : kMaxCommentLength;
        int to = atCursor ? cursorPos : length;
        from = codePointStart(text, from);
        // A pair cut by the end of the range is removed whole, so the result may be shorter than
        // the limit but never longer, and the nested call has nothing to cut.
        if (to < length && text.at(to).isLowSurrogate() && text.at(to - 1).isHighSurrogate())
            ++to;
        QString shortened = text;
        shortened.remove(from, to - from);
        // Runs this operation again for the shortened text.
        m_pTextEdit->setPlainText(shortened);
        if (atCursor) {
            // setPlainText put the cursor at the start; this returns it to where the removed run
            // began.
            QTextCursor cursor = m_pTextEdit->textCursor();
            cursor.setPosition(from);
            m_pTextEdit->setTextCursor(cursor);
        }
        // Sent for a too long comment set by the program as well; m_bSetting holds back only the
        // lines below.
        emit signal_showMaxInput(qtTrId("ID_courseevaleditor_EvaluationMaximum").arg(kMaxCommentLength));
    }
    if (!m_bSetting) {
        m_comment = m_pTextEdit->toPlainText();
        emit textChanged();
    }
}

void CourseCommentEditor::slot_edit_focusIn()
{
    emit signal_edit_focusIn(m_comment);
}

bool CourseCommentEditor::cursorInside() const
{
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

void CourseCommentEditor::slot_edit_focusOut()
{
    // Losing focus under the cursor reports nothing yet; the later mouse leave comes through here
    // again and does.
    if (!cursorInside() && !m_pTextEdit->hasFocus())
        emit signal_edit_focusOut(m_comment);
}

void CourseCommentEditor::slot_mouseEnter()
{
    // Emits directly instead of calling the virtual slot_edit_focusIn, so what a subclass does on
    // focus is not triggered by hovering.
    emit signal_edit_focusIn(m_comment);
}

void CourseCommentEditor::slot_mouseLeave()
{
    slot_edit_focusOut();
}

void CourseCommentEditor::slot_setComment(const QString &comment)
{
    setComment(comment);
    // setComment keeps quiet, so the change is announced here, once m_comment is up to date.
    emit textChanged();
}

void CourseCommentEditor::slot_setDisable(bool bDisable)
{
    setCommentEnabled(!bDisable);
}

void CourseCommentEditor::slot_setReadOnly(bool bDisable)
{
    setCommentEditable(!bDisable);
}

void CourseCommentEditor::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_bFocusOnShow)
        m_pTextEdit->setFocus();
}

void CourseCommentEditor::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    if (!m_pTextEdit->hasFocus())
        return;
    static const QPixmap shadow(QString::fromLatin1(kShadowImage));
    QPainter painter(this);
    const QMargins borders = contentsMargins();
    // The same margins serve as source and target borders, so the corners keep their size and only
    // the edges stretch to the widget.
    qDrawBorderPixmap(&painter, rect(), borders, shadow, shadow.rect(), borders);
}

void CourseCommentEditor::applyEditStyle(const QString &objectName)
{
    if (m_pTextEdit->objectName() == objectName)
        return;
    m_pTextEdit->setObjectName(objectName);
    NuvUtils::repolish(m_pTextEdit);
}

void CourseCommentEditor::setShortenedComment(const QString &comment, int maxLines)
{
    // Stays up through all the trial texts below, so none of them reaches m_comment or
    // textChanged.
    m_bSetting = true;
    m_pTextEdit->setPlainText(comment);
    if (m_pTextEdit->lineCount() > maxLines) {
        // The longest start of the comment that fits with "..." after it; the line count grows
        // with the text, so halving the range finds what dropping one character at a time would.
        const auto fits = [&](int keep) {
            m_pTextEdit->setPlainText(comment.left(keep) + QStringLiteral("..."));
            return m_pTextEdit->lineCount() <= maxLines;
        };
        int low = 0;
        // The whole comment has just failed, so at least one character goes. For 1000 characters
        // the range 0 to 999 takes about ten trials.
        int high = comment.size() - 1;
        while (low < high) {
            // Rounds up so that low = mid always advances: with 3 and 4 left, rounding down would
            // try 3 for ever.
            const int mid = (low + high + 1) / 2;
            if (fits(mid))
                low = mid;
            else
                high = mid - 1;
        }
        low = codePointStart(comment, low);
        // Needed even after a search that succeeded, because the last trial may have left a text
        // that did not fit in the field.
        m_pTextEdit->setPlainText(comment.left(low) + QStringLiteral("..."));
    }
    m_bSetting = false;
    m_comment = limitedComment(comment);
}

#pragma once

#include <QTextEdit>

// The text field of the comment editors: reports focus and mouse entry while enabled, and on a
// tool-tip event can show the whole text in a bubble (CourseCommentEditorTip).
class QCommentTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    // When a tool-tip event shows the bubble.
    enum EnTipMode {
        TipNone = 0,
        TipWhenClipped = 1, // only when the text is taller than the field
        TipAlways = 2,
    };

    explicit QCommentTextEdit(QWidget *parent = nullptr);
    QCommentTextEdit(const QString &text, QWidget *parent = nullptr);

    void setTipMode(int mode) { m_nTipMode = mode; }
    int tipMode() const { return m_nTipMode; }
    // The number of text lines the field shows (0 without text).
    int lineCount() const;

signals:
    void signal_focusIn();
    void signal_focusOut();
    void signal_mouseEnter();
    void signal_mouseLeave();
    // The field's width changed, and with it where its lines break.
    void signal_widthChanged();

protected:
    bool event(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    int m_nTipMode = TipNone;
};

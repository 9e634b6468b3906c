#pragma once

#include <QString>
#include <QWidget>

class QCommentTextEdit;

// A comment of a teacher about a student, in a text field: keeps the accepted comment (at most
// kMaxCommentLength characters), cuts longer input where it was typed, and reports focus and
// mouse entry and leave with the comment. The editing operations are virtual so that the cell,
// floating and single-student editors can show the comment their own way.
class CourseCommentEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxCommentLength = 1000;

    explicit CourseCommentEditor(QWidget *parent = nullptr);
    ~CourseCommentEditor() override;

    virtual void setComment(const QString &comment);
    virtual void setCommentEnabled(bool enabled);
    virtual void setCommentEditable(bool editable);

    QString comment() const { return m_comment; }
    bool hasEditFocus() const;
    void clearEditFocus();
    void setTipMode(int mode);
    int lineCount() const;
    void setFocusOnShow(bool focus) { m_bFocusOnShow = focus; }
    QCommentTextEdit *textEdit() const { return m_pTextEdit; }

    // The text cut to the limit, never inside a surrogate pair (so at most the limit).
    static QString limitedComment(const QString &text);

signals:
    void textChanged();
    void signal_showMaxInput(const QString &message);
    void signal_edit_focusIn(const QString &comment);
    void signal_edit_focusOut(const QString &comment);

public slots:
    virtual void onTextChanged();
    virtual void slot_edit_focusIn();
    void slot_edit_focusOut();
    void slot_mouseEnter();
    void slot_mouseLeave();
    void slot_setComment(const QString &comment);
    void slot_setDisable(bool bDisable);
    void slot_setReadOnly(bool bDisable);

protected:
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

    // Gives the text field the style sheet rule of the object name; the same name changes nothing.
    void applyEditStyle(const QString &objectName);
    // Shows the comment cut to at most maxLines lines with "..." after it, keeping the whole
    // (limited) comment as the one reported.
    void setShortenedComment(const QString &comment, int maxLines);
    bool cursorInside() const;

    QCommentTextEdit *m_pTextEdit = nullptr;
    QString m_comment;
    bool m_bSetting = false;
    bool m_bFocusOnShow = false;
};

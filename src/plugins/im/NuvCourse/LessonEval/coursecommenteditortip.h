#pragma once

#include <QPoint>
#include <QWidget>

class QTextEdit;

// A dark bubble above a point that shows a comment whole; it grows or shrinks in steps of 16 by 9
// pixels until the text fits. A frameless popup that deletes itself when it closes.
class CourseCommentEditorTip : public QWidget
{
    Q_OBJECT
public:
    explicit CourseCommentEditorTip(QWidget *parent = nullptr);

    void setText(const QString &text);
    void setAnchor(const QPoint &globalPoint);
    QString text() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void fitToText();
    void applyScale();

    QTextEdit *m_pTextEdit = nullptr;
    QPoint m_anchor;
    int m_nScale = 10;
    int m_nWidthUnit = 16;
    int m_nHeightUnit = 9;
    int m_nBorder = 10;
    int m_nArrowHeight = 30;
    int m_nArrowX = 12;
};

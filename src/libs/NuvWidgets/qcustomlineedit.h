#pragma once

#include <QLineEdit>

// A line edit that says when it gains (true) or loses (false) the keyboard focus, so that the
// frame around it can change its look.
class QCustomLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit QCustomLineEdit(QWidget *parent = nullptr);
    ~QCustomLineEdit() override;

signals:
    void focus(bool focused);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

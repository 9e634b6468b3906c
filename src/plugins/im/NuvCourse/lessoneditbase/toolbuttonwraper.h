#pragma once

#include <QToolButton>

// A tool button that lets its enter and leave events travel on to its parent.
class ToolButtonWraper : public QToolButton
{
    Q_OBJECT
public:
    explicit ToolButtonWraper(QWidget *parent = nullptr);
    ~ToolButtonWraper() override;

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

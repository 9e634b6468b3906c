#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// The thinnest service model: it knows the widget its message boxes and dialogs are parented on.
class ThinServiceBase : public QObject
{
    Q_OBJECT
public:
    explicit ThinServiceBase(QObject *parent = nullptr);
    ~ThinServiceBase() override;

    void setOnlyUseAsParentView(QWidget *view);
    // Null when none was set or it is gone.
    QWidget *getOnlyUseAsParentView() const;

    // Asks the view to show (true) or hide (false).
    virtual void showView(bool show);

signals:
    void signalShowView(bool show);

private:
    QPointer<QWidget> m_parentView;
};

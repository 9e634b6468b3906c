#pragma once

#include "viewbase.h"

#include <QPointer>
#include <QString>

class WaitingSpinnerWidget;

// A view with a loading overlay: a spinner with a caption over the whole view, which blocks the
// view's controls while it spins. Service models reach it through their loading functions.
class LoadingViewBase : public ViewBase
{
    Q_OBJECT
public:
    explicit LoadingViewBase(QWidget *parent = nullptr);
    ~LoadingViewBase() override;

    virtual void showLoading(const QString &text);
    virtual void stopLoading();
    bool isLoading() const;
    QString loadingText() const;

private:
    WaitingSpinnerWidget *spinner();

    // Made on the first showLoading: most forms never load long enough to show it.
    QPointer<WaitingSpinnerWidget> m_spinner;
};

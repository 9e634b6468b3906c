#pragma once

#include "nuvreadypromise.h"
#include "thinservicebase.h"

#include <QFuture>
#include <QSize>
#include <QString>

#include <functional>

// A service model: loads what its view needs (getDataReadyFuture finishes once it has), shows and
// stops the view's loading indicator through installed functions, and closes its view.
class ServiceBase : public ThinServiceBase
{
    Q_OBJECT
public:
    using ShowLoadingFunc = std::function<void(const QString &text)>;
    using StopLoadingFunc = std::function<void()>;

    explicit ServiceBase(QObject *parent = nullptr);
    ~ServiceBase() override;

    virtual QFuture<void> getDataReadyFuture();
    bool isDataReady() const;

    void setShowLoadingFunc(const ShowLoadingFunc &func);
    void setStopLoadingFunc(const StopLoadingFunc &func);
    // Call the installed functions; nothing happens while none is installed.
    void showLoading(const QString &text = QString());
    void stopLoading();

    // The size of the framed dialog the view is shown in (invalid: the view's own size).
    void setCustomedNormalDialogSize(const QSize &size);
    void setCustomedNormalDialogSize(int width, int height);
    QSize customedNormalDialogSize() const;

    // Closes the dialog the model serves: emits signalViewClosed.
    void closeView();

signals:
    void signalViewClosed();

protected:
    // Finishes the data-ready future; returns false when it was finished already.
    bool finishDataReady();

private:
    NuvReadyPromise m_dataReady;
    ShowLoadingFunc m_showLoading;
    StopLoadingFunc m_stopLoading;
    QSize m_dialogSize;
};

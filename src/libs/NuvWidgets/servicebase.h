#pragma once

#include "nuvreadypromise.h"
#include "thinservicebase.h"

#include <QFuture>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

// A service model: loads what its view needs (getDataReadyFuture finishes once it has), shows and
// stops the view's loading indicator through installed functions, and closes its view. A service
// that loads again calls resetDataReady first, so that the next finishDataReady finishes a new
// data-ready future (futures handed out before stay finished).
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
    // Re-arms a finished data-ready state: getDataReadyFuture hands out a new, unfinished future.
    // While the state is not finished yet, the future handed out stays the one to wait on.
    void resetDataReady();

private:
    std::unique_ptr<NuvReadyPromise> m_dataReady;
    ShowLoadingFunc m_showLoading;
    StopLoadingFunc m_stopLoading;
    QSize m_dialogSize;
};

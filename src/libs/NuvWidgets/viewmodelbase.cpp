/*
 * Ties a view to its model and can host the view in a dialog whose result arrives through a
 * future. Both public show methods end in showInDialog, which builds the frame, places the view in
 * it and connects the ways to close it. The call returns without waiting for the dialog's result,
 * so callers must take that from the future.
 */
#include "viewmodelbase.h"

#include "icustomedtitlebar.h"
#include "modelbase.h"
#include "nuvcustomnormaldialog.h"
#include "nuvmodal.h"
#include "servicebase.h"
#include "viewbase.h"

#include "NuvUtils/qfuturepromise.h"

ViewModelBase::ViewModelBase(ViewBase *view, ModelBase *model, QObject *parent, ICustomedTitleBar *titleBar)
    : QObject(parent)
    , m_view(view)
    , m_model(model)
    , m_titleBar(titleBar)
{
}

ViewModelBase::~ViewModelBase() = default;

ViewBase *ViewModelBase::getView() const
{
    return m_view;
}

ModelBase *ViewModelBase::getModel() const
{
    return m_model;
}

ServiceBase *ViewModelBase::getServiceModel() const
{
    // Null both when there is no model and when the model is of another kind; showInDialog then
    // skips the service's size and its close signal.
    return dynamic_cast<ServiceBase *>(m_model);
}

ICustomedTitleBar *ViewModelBase::getTitleBar() const
{
    return m_titleBar;
}

NuvCustomNormalDialog *ViewModelBase::getDialog() const
{
    return m_dialog;
}

QFuture<int> ViewModelBase::showInNormalDialogAsync(bool modal, QWidget *parent, const QString &title)
{
    return showInDialog(modal, parent, title, nullptr);
}

QFuture<int> ViewModelBase::showInNormalDialogWithTitleBarAsync(bool modal, QWidget *parent, const QString &title)
{
    return showInDialog(modal, parent, title, m_titleBar);
}

QFuture<int> ViewModelBase::showInDialog(bool modal, QWidget *parent, const QString &title,
                                         ICustomedTitleBar *titleBar)
{
    NuvUtils::QFuturePromise<int> result;
    // The first code counts: a dialog that finishes and then dies reports only its finish.
    auto finish = [result](int code) { result.finish(code); };
    // The QPointer is also null once the view has been deleted, for instance with an earlier
    // dialog, so a second show yields a future already finished with Rejected.
    if (!m_view) {
        finish(QDialog::Rejected);
        return result.future();
    }

    auto *dialog = new NuvCustomNormalDialog(parent, Qt::WindowFlags(), titleBar);
    m_dialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose, true);
    dialog->setTitleText(title);
    dialog->setCenterWidget(m_view, true);
    ServiceBase *service = getServiceModel();
    // A default QSize is -1 by -1 and not valid, so a service that sets no size leaves the
    // dialog's own.
    if (service && service->customedNormalDialogSize().isValid())
        dialog->setCurrentFixSize(service->customedNormalDialogSize().width(),
                                  service->customedNormalDialogSize().height());
    dialog->setSendCloseStatus(true);
    // Weak copy for the lambda below: the view may be deleted while the dialog still stands.
    QPointer<ViewBase> view = m_view;
    connect(dialog, &NuvCustomNormalDialog::closeBtnClicked, dialog, [dialog, view] {
        // The view's model decides when someone listens; otherwise the frame just closes.
        if (!view || !view->onClose(QVariant(true)).toBool())
            dialog->reject();
    });
    // With the dialog as context the connection ends when the dialog dies, so a service that
    // outlives it never calls accept() on a dangling pointer.
    if (service)
        connect(service, &ServiceBase::signalViewClosed, dialog, [dialog] { dialog->accept(); });
    connect(dialog, &QDialog::finished, dialog, finish);
    // Covers a dialog deleted without ever emitting finished; its future would otherwise stay
    // open.
    connect(dialog, &QObject::destroyed, [finish] { finish(QDialog::Rejected); });

    if (modal)
        NuvModal::open(dialog);
    else
        NuvModal::show(dialog);
    return result.future();
}

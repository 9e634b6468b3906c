#pragma once

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>

class ICustomedTitleBar;
class ModelBase;
class NuvCustomNormalDialog;
class ServiceBase;
class ViewBase;
class QWidget;

// Binds a view to its model. It can show the view in a framed dialog: the dialog closes when the
// service model closes its view (closeView) and its close button asks the view (ViewBase::onClose).
class ViewModelBase : public QObject
{
    Q_OBJECT
public:
    ViewModelBase(ViewBase *view, ModelBase *model, QObject *parent = nullptr, ICustomedTitleBar *titleBar = nullptr);
    ~ViewModelBase() override;

    ViewBase *getView() const;
    ModelBase *getModel() const;
    // The model as a service model, or null.
    ServiceBase *getServiceModel() const;
    ICustomedTitleBar *getTitleBar() const;
    NuvCustomNormalDialog *getDialog() const;

    // Shows the view in a new framed dialog on the parent (window-modal with modal, else a plain
    // window) with the title; the dialog deletes itself (and the view) when closed. The future
    // yields the dialog's result: QDialog::Accepted after closeView, QDialog::Rejected otherwise.
    virtual QFuture<int> showInNormalDialogAsync(bool modal, QWidget *parent, const QString &title);
    // The same with the title bar given at construction.
    virtual QFuture<int> showInNormalDialogWithTitleBarAsync(bool modal, QWidget *parent, const QString &title);

private:
    QFuture<int> showInDialog(bool modal, QWidget *parent, const QString &title, ICustomedTitleBar *titleBar);

    QPointer<ViewBase> m_view;
    ModelBase *m_model = nullptr;
    QPointer<ICustomedTitleBar> m_titleBar;
    QPointer<NuvCustomNormalDialog> m_dialog;
};

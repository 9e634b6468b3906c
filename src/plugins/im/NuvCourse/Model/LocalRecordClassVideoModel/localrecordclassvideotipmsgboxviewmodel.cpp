/*
 * Connects the reminder box to its model, then sets up its buttons once from the model. Clicks
 * travel from view to model through connections that Qt drops when either end is destroyed. If the
 * view or the model is missing, nothing is connected or set.
 */
#include "localrecordclassvideotipmsgboxviewmodel.h"

#include "localrecordclassvideotipmsgboxmodel.h"

#include "NuvWidgets/msgboxwithcheckboxview.h"

LocalRecordClassVideoTipMsgBoxViewModel::LocalRecordClassVideoTipMsgBoxViewModel(
    MsgBoxWithCheckBoxView *view, LocalRecordClassVideoTipMsgBoxModel *model, QObject *parent)
    : ViewModelBase(view, model, parent, nullptr)
    , m_view(view)
    , m_model(model)
{
    if (!m_view || !m_model)
        return;
    connect(m_view.data(), &MsgBoxWithCheckBoxView::signalRightButtonClicked, m_model.data(),
            &LocalRecordClassVideoTipMsgBoxModel::onClickedRightBtn);
    QPointer<MsgBoxWithCheckBoxView> viewGuard = m_view;
    QPointer<LocalRecordClassVideoTipMsgBoxModel> modelGuard = m_model;
    // The signal's own bool is ignored. The check box is read at the moment of closing, and a view
    // that is already gone counts as unchecked.
    connect(m_view.data(), &ViewBase::signalTryCloseView, m_model.data(), [viewGuard, modelGuard](bool) {
        if (modelGuard)
            modelGuard->onClickedClose(viewGuard ? viewGuard->isCheckBoxChecked() : false);
    });
    connect(m_view.data(), &MsgBoxWithCheckBoxView::signalAnchorClicked, m_model.data(),
            &LocalRecordClassVideoTipMsgBoxModel::onClickedOpenLocalDirAnchor);
    m_view->setDisplayLeftButton(m_model->getNeedShowLeftButton());
    m_view->setButtonText(m_model->getRigthBtnTxt(), false);
}

LocalRecordClassVideoTipMsgBoxViewModel::~LocalRecordClassVideoTipMsgBoxViewModel() = default;

#pragma once

#include "NuvWidgets/viewmodelbase.h"

#include <QPointer>

class LocalRecordClassVideoTipMsgBoxModel;
class MsgBoxWithCheckBoxView;

// Binds the local-recording reminder box to its model: the right button, the frame's close and
// the folder link go to the model; the left button is hidden and the right one named by the model.
class LocalRecordClassVideoTipMsgBoxViewModel : public ViewModelBase
{
    Q_OBJECT
public:
    explicit LocalRecordClassVideoTipMsgBoxViewModel(MsgBoxWithCheckBoxView *view = nullptr,
                                                     LocalRecordClassVideoTipMsgBoxModel *model = nullptr,
                                                     QObject *parent = nullptr);
    ~LocalRecordClassVideoTipMsgBoxViewModel() override;

private:
    QPointer<MsgBoxWithCheckBoxView> m_view;
    QPointer<LocalRecordClassVideoTipMsgBoxModel> m_model;
};

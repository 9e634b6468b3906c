#pragma once

#include "NuvWidgets/servicemodelbase.h"

#include <QString>

class QUrl;

// What the local-recording reminder is about and what the user chose in it.
class LocalRecordClassVideoTipMsgBoxModel : public ServiceModelBase
{
    Q_OBJECT
public:
    explicit LocalRecordClassVideoTipMsgBoxModel(quint64 classId = 0, bool hasRemoteVideo = false,
                                                 QObject *parent = nullptr);
    ~LocalRecordClassVideoTipMsgBoxModel() override;

    void onClickedRightBtn(bool notTipAgain);
    void onClickedClose(bool notTipAgain);
    // Opens the class's folder, whatever the link's own address says.
    void onClickedOpenLocalDirAnchor(const QUrl &url);

    QString getRigthBtnTxt() const;
    bool getNeedShowLeftButton() const;
    bool isUserChooseViewRemoteVideo() const;
    bool isNotTipAgain() const;

    quint64 classId() const { return m_classId; }
    QString localDir() const { return m_localDir; }

private:
    quint64 m_classId = 0;
    bool m_hasRemoteVideo = false;
    QString m_localDir;
    bool m_rightButtonClicked = false;
    bool m_notTipAgain = false;
};

/*
 * Keeps what one reminder is about and what the user answered in it. The constructor works out the
 * recording folder from the signed-in user and the class; the click handlers store the answer as
 * flags and close the view. Nothing here saves "do not tip again" or opens the replay: both
 * answers are read afterwards through isNotTipAgain() and isUserChooseViewRemoteVideo().
 */
#include "localrecordclassvideotipmsgboxmodel.h"

#include "nuvcourselog/nuvcourselog.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/nuvutils.h"

#include <QUrl>

LocalRecordClassVideoTipMsgBoxModel::LocalRecordClassVideoTipMsgBoxModel(quint64 classId, bool hasRemoteVideo,
                                                                         QObject *parent)
    : ServiceModelBase(parent)
    , m_classId(classId)
    , m_hasRemoteVideo(hasRemoteVideo)
{
    // Without an engine the user id falls back to 0, so a path is still built.
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    m_localDir = NuvUtils::getFixLocalRecordPath(core ? core->getCurrentUid() : 0, m_classId);
}

LocalRecordClassVideoTipMsgBoxModel::~LocalRecordClassVideoTipMsgBoxModel()
{
    qCInfo(nuvCourseLog) << "destr";
}

void LocalRecordClassVideoTipMsgBoxModel::onClickedRightBtn(bool notTipAgain)
{
    // Both answers are stored before closeView(), so whatever the closing triggers already finds
    // them.
    m_rightButtonClicked = true;
    m_notTipAgain = notTipAgain;
    closeView();
}

void LocalRecordClassVideoTipMsgBoxModel::onClickedClose(bool notTipAgain)
{
    m_notTipAgain = notTipAgain;
    closeView();
    ModelBase::onClose(QVariant(false));
}

void LocalRecordClassVideoTipMsgBoxModel::onClickedOpenLocalDirAnchor(const QUrl &url)
{
    Q_UNUSED(url) // the link only names the action: the folder is always the class's own
    qCInfo(nuvCourseLog) << "open local video root dir" << m_localDir;
    NuvUtils::openLocalFileUrl(m_localDir);
}

QString LocalRecordClassVideoTipMsgBoxModel::getRigthBtnTxt() const
{
    return m_hasRemoteVideo ? qtTrId("ID_LocalRecord_ViewRecordClassReplay") : qtTrId("ID_Iknow_know");
}

bool LocalRecordClassVideoTipMsgBoxModel::getNeedShowLeftButton() const
{
    return false;
}

bool LocalRecordClassVideoTipMsgBoxModel::isUserChooseViewRemoteVideo() const
{
    // Without a remote video the same button only acknowledges the reminder, so the click alone is
    // not enough.
    return m_hasRemoteVideo && m_rightButtonClicked;
}

bool LocalRecordClassVideoTipMsgBoxModel::isNotTipAgain() const
{
    return m_notTipAgain;
}

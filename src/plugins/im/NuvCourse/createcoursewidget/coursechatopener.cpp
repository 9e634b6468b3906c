/*
 * Opens a course chat by emitting two signals on the shared bus, either at once through the static
 * openChat or later through an instance that waits. The constructor starts a single-shot timer and
 * listens for added clusters; both ways end in finish.
 */
#include "coursechatopener.h"

#include "nuvcourselog/nuvcourselog.h"

#include "NuvCommon/imsignalobject.h"
#include "NuvContactsEngine/contactsengine.h"

#include <QTimer>

#include <algorithm>

void CourseChatOpener::openChat(const NuvEngine::ClusterID &cluster, int mode)
{
    ImSignalObject *bus = ImSignalObject::instance();
    emit bus->chatWith(cluster, true, false, false, false);
    emit bus->chatWithAndActive(cluster, mode, false);
}

CourseChatOpener::CourseChatOpener(const NuvEngine::ClusterID &cluster, int mode, QObject *parent)
    : QObject(parent)
    , m_cluster(cluster)
    , m_mode(mode)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(kWaitLimitMs);
    connect(m_timer, &QTimer::timeout, this, &CourseChatOpener::finish);
    connect(NuvEngine::ContactsEngine::instance(), &NuvEngine::ContactsEngine::signalAddCluster, this,
            &CourseChatOpener::onClustersAdded);
    m_timer->start();
}

CourseChatOpener::~CourseChatOpener() = default;

void CourseChatOpener::onClustersAdded(const std::vector<NuvEngine::ClusterID> &ids)
{
    if (std::find(ids.cbegin(), ids.cend(), m_cluster) != ids.cend())
        finish();
}

void CourseChatOpener::finish()
{
    // The timer and the engine can both lead here, and deleteLater leaves the object alive until
    // control returns to the event loop. The mark keeps a second event from opening the chat
    // again.
    if (m_done)
        return;
    m_done = true;
    m_timer->stop();
    disconnect(NuvEngine::ContactsEngine::instance(), nullptr, this, nullptr);
    qCInfo(nuvCourseLog) << "CourseChatOpener opens the chat of course" << m_cluster.id();
    openChat(m_cluster, m_mode);
    deleteLater();
}

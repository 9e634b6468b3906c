#pragma once

#include "NuvCommonEngine/clusterid.h"

#include <QObject>

#include <vector>

class QTimer;

// Opens the chat of a course created a moment ago. The contacts engine may not know the new
// course's cluster yet: the opener waits (without a nested event loop) until the engine
// announces it or the wait limit has passed, whichever comes first, then opens the chat once and
// deletes itself. It lives on its own (a child of the application), so the form that created the
// course may close at once.
class CourseChatOpener : public QObject
{
    Q_OBJECT
public:
    // How long the opener waits for the cluster.
    static constexpr int kWaitLimitMs = 500;

    // Opens the chat of the cluster on the signal bus: the chat, then its activation with mode.
    static void openChat(const NuvEngine::ClusterID &cluster, int mode);

    // Starts waiting at once.
    CourseChatOpener(const NuvEngine::ClusterID &cluster, int mode, QObject *parent);
    ~CourseChatOpener() override;

private:
    void onClustersAdded(const std::vector<NuvEngine::ClusterID> &ids);
    void finish();

    NuvEngine::ClusterID m_cluster;
    int m_mode = 0;
    QTimer *m_timer = nullptr;
    bool m_done = false;
};

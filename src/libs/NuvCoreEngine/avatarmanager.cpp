/*
 * Hands out avatars at once and swaps in the real picture later. getUserAvatar returns the known
 * picture or a default; if a picture was staged by setUserAvatarLater, it also posts a job that
 * moves it to the known ones and emits userAvatarChanged. Cluster pictures have no such delayed
 * step and no change signal.
 */
#include "avatarmanager.h"

#include "NuvCommonEngine/fetchgate.h"

#include <QCoreApplication>
#include <QPainter>

namespace {
QPixmap makeDefaultPicture(const QColor &color)
{
    QPixmap picture(64, 64);
    // A new pixmap has undefined content; clearing it keeps the corners around the circle
    // transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(picture.rect());
    return picture;
}
} // namespace

AvatarManager *AvatarManager::instance()
{
    // Never destroyed: pictures must not outlive the GUI application's end in a static destructor.
    static AvatarManager *manager = new AvatarManager;
    return manager;
}

AvatarManager::AvatarManager(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<std::vector<quint64>>("std::vector<quint64>");
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    m_gate = new NuvEngine::FetchGate(this);
}

QPixmap AvatarManager::getUserAvatar(quint64 uid)
{
    // Counted before the lookup, so queries answered with a known picture count as well.
    ++m_userQueries[uid];
    const auto it = m_userAvatars.constFind(uid);
    if (it != m_userAvatars.constEnd())
        return it.value();
    // Only a staged picture starts a fetch, and only one per user at a time. Repeated queries
    // while it runs get the default and post nothing; a user with nothing staged gets the default
    // with no signal to follow.
    if (m_laterUserAvatars.contains(uid) && !m_inFlight.contains(uid)) {
        m_inFlight.insert(uid);
        m_gate->post([this, uid] {
            m_inFlight.remove(uid);
            // setUserAvatar may have supplied a picture while the job waited. It removes the
            // staged one, so the newer picture stays and no second signal is sent.
            if (!m_laterUserAvatars.contains(uid))
                return;
            // Stored before the signal, so a slot that queries again gets the real picture.
            m_userAvatars.insert(uid, m_laterUserAvatars.take(uid));
            emit userAvatarChanged(std::vector<quint64>{uid});
        });
    }
    return defaultUserAvatar();
}

QPixmap AvatarManager::getClusterAvatar(const NuvEngine::ClusterID &id, bool square) const
{
    Q_UNUSED(square)
    const auto it = m_clusterAvatars.constFind(id);
    return it != m_clusterAvatars.constEnd() ? it.value() : defaultClusterAvatar();
}

void AvatarManager::setUserAvatar(quint64 uid, const QPixmap &avatar)
{
    // Dropped so that a waiting job cannot overwrite the picture set here.
    m_laterUserAvatars.remove(uid);
    m_userAvatars.insert(uid, avatar);
    emit userAvatarChanged(std::vector<quint64>{uid});
}

void AvatarManager::setUserAvatarLater(quint64 uid, const QPixmap &avatar)
{
    // Only stages the picture. If the user already has a known avatar, getUserAvatar returns that
    // one and does not come to the staged one.
    m_laterUserAvatars.insert(uid, avatar);
}

void AvatarManager::setClusterAvatar(const NuvEngine::ClusterID &id, const QPixmap &avatar)
{
    m_clusterAvatars.insert(id, avatar);
}

QPixmap AvatarManager::defaultUserAvatar()
{
    // Kept for the whole run: a picture must not be destroyed after the GUI application.
    static const QPixmap *picture = new QPixmap(makeDefaultPicture(QColor(0xc8, 0xcd, 0xd6)));
    return *picture;
}

QPixmap AvatarManager::defaultClusterAvatar()
{
    static const QPixmap *picture = new QPixmap(makeDefaultPicture(QColor(0x7a, 0xa7, 0xe8)));
    return *picture;
}

void AvatarManager::reset()
{
    m_gate->cancel();
    m_gate->setHeld(false);
    m_userAvatars.clear();
    m_laterUserAvatars.clear();
    // A user left in this set could not start another fetch.
    m_inFlight.clear();
    m_userQueries.clear();
    m_clusterAvatars.clear();
}

/*
 * Keeps the last user and size asked for, so that the same picture can be drawn again when the
 * avatar manager reports a change; before updateAvatar the size is empty and nothing is drawn.
 */
#include "avatarlabel.h"

#include "NuvCoreEngine/avatarmanager.h"
#include "NuvUtils/imageop.h"

#include <algorithm>

AvatarLabel::AvatarLabel(QWidget *parent)
    : QLabel(parent)
{
    connect(AvatarManager::instance(), &AvatarManager::userAvatarChanged, this, &AvatarLabel::onAvatarsChanged);
}

AvatarLabel::~AvatarLabel() = default;

void AvatarLabel::updateAvatar(quint64 uid, const QSize &size)
{
    m_uid = uid;
    m_size = size;
    draw();
}

void AvatarLabel::onAvatarsChanged(const std::vector<quint64> &uids)
{
    // The signal carries a list of users, so labels of other users skip the redraw; a uid of 0 is
    // drawn by updateAvatar but never refreshed here.
    if (m_uid != 0 && std::find(uids.begin(), uids.end(), m_uid) != uids.end())
        draw();
}

void AvatarLabel::draw()
{
    if (m_size.isEmpty())
        return;
    setPixmap(ImageOp::magicAvatarSvg(AvatarManager::instance()->getUserAvatar(m_uid), m_size,
                                      devicePixelRatioF()));
}

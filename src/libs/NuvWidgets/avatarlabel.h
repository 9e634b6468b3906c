#pragma once

#include <QLabel>
#include <QSize>

#include <vector>

// A label showing a user's avatar as a round tile; it draws the avatar again when the avatar
// manager finds a newer one for that user.
class AvatarLabel : public QLabel
{
    Q_OBJECT
public:
    explicit AvatarLabel(QWidget *parent = nullptr);
    ~AvatarLabel() override;

    // Shows the user's avatar at the size (logical pixels).
    void updateAvatar(quint64 uid, const QSize &size);
    quint64 uid() const { return m_uid; }

private:
    void onAvatarsChanged(const std::vector<quint64> &uids);
    void draw();

    quint64 m_uid = 0;
    QSize m_size;
};

#pragma once

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace NuvEngine {

// A user as the contacts engine knows them.
class UserInfo
{
public:
    UserInfo() = default;
    UserInfo(quint64 uid, const QString &nickname, const QString &telephone = QString());

    quint64 uid() const { return m_uid; }
    QString nickname() const { return m_nickname; }
    // The name to show: the name the signed-in user gave them, else their nickname.
    QString displayName() const { return m_remarkName.isEmpty() ? m_nickname : m_remarkName; }
    QString remarkName() const { return m_remarkName; }
    // The account's telephone number (the account name of phone accounts).
    QString telephone() const { return m_telephone; }

    void setUid(quint64 uid) { m_uid = uid; }
    void setNickname(const QString &nickname) { m_nickname = nickname; }
    void setRemarkName(const QString &name) { m_remarkName = name; }
    void setTelephone(const QString &telephone) { m_telephone = telephone; }

private:
    quint64 m_uid = 0;
    QString m_nickname;
    QString m_remarkName;
    QString m_telephone;
};

using UserInfoPtr = QSharedPointer<UserInfo>;

} // namespace NuvEngine

Q_DECLARE_METATYPE(QSharedPointer<NuvEngine::UserInfo>)

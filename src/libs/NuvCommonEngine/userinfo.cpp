/*
 * Builds a user without a remark name, so displayName() gives the nickname.
 */
#include "userinfo.h"

namespace NuvEngine {

UserInfo::UserInfo(quint64 uid, const QString &nickname, const QString &telephone)
    : m_uid(uid), m_nickname(nickname), m_telephone(telephone)
{
}

} // namespace NuvEngine

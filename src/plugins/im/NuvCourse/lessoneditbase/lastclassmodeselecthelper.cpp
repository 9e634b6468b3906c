#include "lastclassmodeselecthelper.h"

#include "lastchoicestore.h"

namespace {

const char kField[] = "isNormalClass";

} // namespace

LastClassModeSelectHelper::LastClassModeSelectHelper()
    : m_settingKey(QStringLiteral("ClassMode"))
{
}

void LastClassModeSelectHelper::load()
{
    m_records = LastChoiceStore::loadUserValues(m_settingKey, QLatin1String(kField),
                                                &LastClassModeInfo::isNormalClass);
    m_loaded = true;
}

void LastClassModeSelectHelper::save()
{
    // A save before any load keeps the other users\' stored choices.
    LastChoiceStore::saveUserValues(m_settingKey, QLatin1String(kField), &LastClassModeInfo::isNormalClass, m_records,
                                    m_loaded);
}

bool LastClassModeSelectHelper::getLastIsNormalClass(bool &isNormalClass) const
{
    if (m_records.isEmpty())
        return false;
    const quint64 uid = LastChoiceStore::currentUserId();
    auto it = std::find_if(m_records.cbegin(), m_records.cend(),
                           [uid](const LastClassModeInfo &r) { return r.uid == uid; });
    // Without a record of this user, another user's last choice on this machine is the best guess.
    isNormalClass = (it != m_records.cend() ? it->isNormalClass : m_records.first().isNormalClass) > 0;
    return true;
}

void LastClassModeSelectHelper::setLastIsNormalClass(bool isNormalClass)
{
    // Only the signed-in user's own record changes; other users keep their choices.
    const quint64 uid = LastChoiceStore::currentUserId();
    const int value = isNormalClass ? 1 : 0;
    for (LastClassModeInfo &record : m_records) {
        if (record.uid == uid) {
            record.isNormalClass = value;
            return;
        }
    }
    m_records.append({uid, value});
}

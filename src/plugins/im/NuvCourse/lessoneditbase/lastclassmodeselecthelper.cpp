#include "lastclassmodeselecthelper.h"

#include "lastchoicestore.h"

namespace {

QVector<LastClassModeInfo> fromStore(const QString &key)
{
    QVector<LastClassModeInfo> records;
    for (const LastChoiceStore::Record &stored : LastChoiceStore::load(key))
        records.append({stored.value(QStringLiteral("uid")).toULongLong(),
                        stored.value(QStringLiteral("isNormalClass")).toInt()});
    return records;
}

} // namespace

LastClassModeSelectHelper::LastClassModeSelectHelper()
    : m_settingKey(QStringLiteral("ClassMode"))
{
}

void LastClassModeSelectHelper::load()
{
    m_records = fromStore(m_settingKey);
    m_loaded = true;
}

void LastClassModeSelectHelper::save()
{
    // Saving without a load first would replace the other users' stored choices with nothing:
    // keep them, with this helper's own records taking precedence.
    if (!m_loaded) {
        m_records = LastChoiceStore::mergedByUser(fromStore(m_settingKey), m_records);
        m_loaded = true;
    }
    QList<LastChoiceStore::Record> stored;
    for (const LastClassModeInfo &record : qAsConst(m_records))
        stored.append({{QStringLiteral("uid"), QString::number(record.uid)},
                       {QStringLiteral("isNormalClass"), QString::number(record.isNormalClass)}});
    LastChoiceStore::save(m_settingKey, stored);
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

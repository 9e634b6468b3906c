#include "lastlessonlengthselecthelper.h"

#include "lastchoicestore.h"

namespace {

QVector<LastLessonLengthInfo> fromStore(const QString &key)
{
    QVector<LastLessonLengthInfo> records;
    for (const LastChoiceStore::Record &stored : LastChoiceStore::load(key))
        records.append({stored.value(QStringLiteral("uid")).toULongLong(),
                        stored.value(QStringLiteral("timeLength")).toInt()});
    return records;
}

} // namespace

LastLessonLengthSelectHelper::LastLessonLengthSelectHelper()
    : m_settingKey(QStringLiteral("lessonLength2Version"))
{
}

void LastLessonLengthSelectHelper::load()
{
    m_records = fromStore(m_settingKey);
    m_loaded = true;
}

void LastLessonLengthSelectHelper::save()
{
    // As for the class mode: a save before any load keeps the other users' stored lengths.
    if (!m_loaded) {
        m_records = LastChoiceStore::mergedByUser(fromStore(m_settingKey), m_records);
        m_loaded = true;
    }
    QList<LastChoiceStore::Record> stored;
    for (const LastLessonLengthInfo &record : qAsConst(m_records))
        stored.append({{QStringLiteral("uid"), QString::number(record.uid)},
                       {QStringLiteral("timeLength"), QString::number(record.timeLength)}});
    LastChoiceStore::save(m_settingKey, stored);
}

int LastLessonLengthSelectHelper::getLastTimeLength() const
{
    const quint64 uid = LastChoiceStore::currentUserId();
    for (const LastLessonLengthInfo &record : m_records) {
        if (record.uid == uid)
            return record.timeLength;
    }
    return -1;
}

void LastLessonLengthSelectHelper::setLastTimeLength(int timeLength)
{
    const quint64 uid = LastChoiceStore::currentUserId();
    for (LastLessonLengthInfo &record : m_records) {
        if (record.uid == uid) {
            record.timeLength = timeLength;
            return;
        }
    }
    m_records.append({uid, timeLength});
}

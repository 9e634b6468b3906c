/*
 * Keeps a length per user in memory and moves the list to and from the settings store through the
 * shared user-value functions. The getter and setter touch the list in memory alone, so stored
 * lengths show after load and a change lasts only after save.
 */
#include "lastlessonlengthselecthelper.h"
#include "nuvcourselog/nuvcourselog.h"

#include "lastchoicestore.h"

#include <QDebug>

#include <limits>

namespace {

const char kField[] = "timeLength";

} // namespace

LastLessonLengthSelectHelper::LastLessonLengthSelectHelper()
    : m_settingKey(QStringLiteral("lessonLength2Version"))
{
}

void LastLessonLengthSelectHelper::load()
{
    m_records = LastChoiceStore::loadUserValues(m_settingKey, QLatin1String(kField),
                                                &LastLessonLengthInfo::timeLength);
    // Tells save that the list is complete and can be written without merging the stored one.
    m_loaded = true;
}

void LastLessonLengthSelectHelper::save()
{
    // A save before any load keeps the other users\' stored choices.
    LastChoiceStore::saveUserValues(m_settingKey, QLatin1String(kField), &LastLessonLengthInfo::timeLength, m_records,
                                    m_loaded);
}

// Returns -1 when the signed-in user has no record, which keeps that case apart from a stored
// length of 0.
int LastLessonLengthSelectHelper::getLastTimeLength() const
{
    const quint64 uid = LastChoiceStore::currentUserId();
    for (const LastLessonLengthInfo &record : m_records) {
        if (record.uid == uid)
            return record.timeLength;
    }
    return -1;
}

void LastLessonLengthSelectHelper::setLastTimeLength(qint64 length)
{
    // The limits are applied in 64 bits, before the narrowing: 3000000000 becomes 2147483647, and
    // the difference triggers the warning.
    const int timeLength = static_cast<int>(
        qBound<qint64>(std::numeric_limits<int>::min(), length, std::numeric_limits<int>::max()));
    if (timeLength != length)
        qCWarning(nuvCourseLog) << "lesson length" << length << "out of range, kept as" << timeLength;
    const quint64 uid = LastChoiceStore::currentUserId();
    for (LastLessonLengthInfo &record : m_records) {
        if (record.uid == uid) {
            record.timeLength = timeLength;
            return;
        }
    }
    m_records.append({uid, timeLength});
}

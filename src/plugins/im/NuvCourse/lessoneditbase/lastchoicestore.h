#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

#include <algorithm>

// The stored form shared by the last-choice helpers: under one settings key, the text of a JSON
// array with one object per user, every member a JSON string. Other versions of the client read
// the same text, so its shape stays as it is.
//
// Worker-safe: every function may be called from any thread (the settings store and the core
// engine's getters lock). A load and the save after it are two steps, not one: a thread that
// must not lose another's write reads again right before it saves (as saveSelectedSchool does).
namespace LastChoiceStore {

using Record = QMap<QString, QString>;

// The records under the key; none when the value is missing, empty, not JSON or not an array.
// A member that is missing or not a string reads as "".
QList<Record> load(const QString &settingKey);
// Writes the records, in order, as indented JSON text under the key.
void save(const QString &settingKey, const QList<Record> &records);

// The signed-in user, asked anew at every lookup.
quint64 currentUserId();

// The first record of the user, or end.
template <typename Info>
typename QVector<Info>::iterator findUser(QVector<Info> &records, quint64 uid)
{
    return std::find_if(records.begin(), records.end(), [uid](const Info &r) { return r.uid == uid; });
}

// A save before any load must not replace the other users' stored records with nothing: the
// stored records, with each of `own` over the stored record of the same user or appended.
template <typename Info>
QVector<Info> mergedByUser(QVector<Info> stored, const QVector<Info> &own)
{
    for (const Info &record : own) {
        auto it = findUser(stored, record.uid);
        if (it != stored.end())
            *it = record;
        else
            stored.append(record);
    }
    return stored;
}

// Records of one whole number per user, stored as {"uid": "<id>", "<field>": "<number>"}.
template <typename Info>
QVector<Info> loadUserValues(const QString &settingKey, const QString &field, int Info::*value)
{
    QVector<Info> records;
    for (const Record &stored : load(settingKey)) {
        Info record;
        record.uid = stored.value(QStringLiteral("uid")).toULongLong();
        record.*value = stored.value(field).toInt();
        records.append(record);
    }
    return records;
}

// Writes the records; when they were never loaded, the stored records of the other users are
// kept (and the records become the merged list).
template <typename Info>
void saveUserValues(const QString &settingKey, const QString &field, int Info::*value,
                    QVector<Info> &records, bool &loaded)
{
    if (!loaded) {
        records = mergedByUser(loadUserValues(settingKey, field, value), records);
        loaded = true;
    }
    QList<Record> stored;
    for (const Info &record : qAsConst(records))
        stored.append({{QStringLiteral("uid"), QString::number(record.uid)},
                       {field, QString::number(record.*value)}});
    save(settingKey, stored);
}

} // namespace LastChoiceStore

/*
 * Turns lists of string maps into JSON text and back, under one key of the settings store. Saved
 * records read back in the same order.
 */
#include "lastchoicestore.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/nuvsettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace LastChoiceStore {

QList<Record> load(const QString &settingKey)
{
    QList<Record> records;
    const QString text = NuvSettings::instance(QString())->getSetting(settingKey, QVariant()).toString();
    if (text.isEmpty())
        return records;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return records;
    const QJsonArray array = document.array();
    // An element that is not an object reads as an empty record and still takes its place in the
    // list.
    for (const QJsonValue &element : array) {
        const QJsonObject object = element.toObject();
        Record record;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            record.insert(it.key(), it.value().toString());
        records.append(record);
    }
    return records;
}

// Replaces the whole text under the key, so the caller must pass the records of all users it wants
// kept, not just the changed one.
void save(const QString &settingKey, const QList<Record> &records)
{
    QJsonArray array;
    for (const Record &record : records) {
        QJsonObject object;
        for (auto it = record.constBegin(); it != record.constEnd(); ++it)
            object.insert(it.key(), it.value());
        array.append(object);
    }
    const QString text = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
    NuvSettings::instance(QString())->setSetting(settingKey, text);
}

quint64 currentUserId()
{
    return NuvEngine::CoreEngine::instance()->getCurrentUid();
}

} // namespace LastChoiceStore

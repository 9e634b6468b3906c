/*
 * Decides from a school's brief JSON text whether its storage is used up: an explicit flag settles
 * it at once, otherwise two leniently read counts are compared.
 */
#include "bizutils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

// A byte count as a number or a decimal text; false for anything else.
bool readCount(const QJsonValue &value, double &count)
{
    if (value.isDouble()) {
        count = value.toDouble();
        return true;
    }
    if (value.isString()) {
        bool ok = false;
        count = value.toString().toDouble(&ok);
        return ok;
    }
    return false;
}

} // namespace

namespace BizUtils {

bool isStorageInfoLimited(const QString &schoolInfoBrief)
{
    const QJsonObject brief = QJsonDocument::fromJson(schoolInfoBrief.toUtf8()).object();
    if (brief.value(QStringLiteral("storageLimited")).toBool(false))
        return true;
    double used = 0;
    double total = 0;
    // Both counts must be readable, so a missing or non-numeric total gives false; 10 used of "10"
    // is full, and so is 0 of 0.
    return readCount(brief.value(QStringLiteral("storageUsed")), used)
        && readCount(brief.value(QStringLiteral("storageTotal")), total) && used >= total;
}

} // namespace BizUtils

/*
 * Reads the ids, name and times of a created public class out of the JSON text of an accepted
 * reply.
 */
#include "lmscreatepublicclassreplies.h"

#include "NuvUtils/nuvutils.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

namespace {

// A time or length the service writes as a decimal text (exact) or as a number.
qint64 readSigned(const QJsonValue &value)
{
    // A missing field or a text that is no number gives 0.
    return value.isString() ? value.toString().toLongLong() : value.toVariant().toLongLong();
}

} // namespace

namespace LMSCreatePublicClassReplies {

CreatedPublicClass readCreatedPublicClass(const QByteArray &data)
{
    CreatedPublicClass created;
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // For broken JSON or a top-level array isObject stays false, so namesTheClass() refuses the
    // result whatever the fields below hold.
    created.isObject = document.isObject();
    const QJsonObject answer = document.object();
    created.schoolId = NuvUtils::getIdValue(answer.value(QLatin1String("schoolId")));
    created.courseId = NuvUtils::getIdValue(answer.value(QLatin1String("courseId")));
    created.lessonId = NuvUtils::getIdValue(answer.value(QLatin1String("lessonId")));
    created.name = answer.value(QLatin1String("className")).toString();
    created.startTime = readSigned(answer.value(QLatin1String("startTime")));
    created.length = readSigned(answer.value(QLatin1String("lessonLength")));
    return created;
}

} // namespace LMSCreatePublicClassReplies

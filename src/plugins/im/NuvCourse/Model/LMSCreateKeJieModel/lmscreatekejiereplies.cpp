/*
 * Turns the raw JSON reply to an added lesson into an AddedLessonReply, judging the request as a
 * whole first and the one created element after it.
 */
#include "lmscreatekejiereplies.h"

#include "NuvUtils/nuvutils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace LMSCreateKeJieReplies {

AddedLessonReply readAddedLesson(const QJsonObject &reply)
{
    AddedLessonReply added;
    const QJsonObject errorInfo = reply.value(QLatin1String("error_info")).toObject();
    added.errorNo = errorInfo.value(QLatin1String("errno")).toInt();
    added.errorText = errorInfo.value(QLatin1String("error")).toString();
    if (added.errorNo != 1)
        return added;
    const QJsonValue data = reply.value(QLatin1String("data"));
    if (!data.isArray() || data.toArray().size() != 1) {
        added.withoutElement = true;
        return added;
    }
    const QJsonObject created = data.toArray().first().toObject();
    // The element's own result replaces the outer one: an outer errno 1 with an element of errno 5
    // ends as errorNo 5.
    added.errorNo = created.value(QLatin1String("errno")).toInt();
    added.errorText = created.value(QLatin1String("error")).toString();
    added.classId = NuvUtils::getIdValue(created.value(QLatin1String("clientClassId")));
    return added;
}

} // namespace LMSCreateKeJieReplies

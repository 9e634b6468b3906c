/*
 * Turns the wizard's fields into an upload of text parameters with one picture part, and turns the
 * answer into an AddCourseReply. requestAddCourse starts the task and passes its result through
 * readAddCourse before it calls back.
 */
#include "createcourserequests.h"

#include "NuvUtils/coreengineutil.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworktask.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/uploadbytearrayparam.h"
#include "NuvUtils/nuvutils.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

AddCourseReply CreateCourseRequests::readAddCourse(const std::shared_ptr<NuvNetworkResult> &result)
{
    AddCourseReply reply;
    // The transport's values are filled in first, with -1 standing for a null result. The
    // service's error number and text replace the defaults only after a successful transfer.
    reply.networkError = result ? result->qtNetworkError() : -1;
    reply.errorString = result ? result->qtErrorString() : QString();
    if (!result || !result->networkSuccess())
        return reply;
    reply.errorNo = result->getErrorNo();
    reply.errorString = result->webErrorMsg();
    // The id is read only from a reply that counts as a success, so an error reply leaves courseId
    // at 0 even if it carries an id.
    if (NuvUtils::isReplySuccess(reply.networkError, reply.errorNo))
        reply.courseId = NuvUtils::getIdValue(result->getDataJsonObject().value(QStringLiteral("clientCourseId")));
    return reply;
}

void CreateCourseRequests::requestAddCourse(const AddCourseFields &fields, QObject *context,
                                            AddCourseCallback callback)
{
    // Ids travel as decimal strings, because a JSON number read as a double cannot hold every
    // 64-bit id exactly.
    QJsonObject params{
        {QStringLiteral("SID"), QString::number(fields.schoolId)},
        {QStringLiteral("courseName"), fields.courseName},
        {QStringLiteral("courseIntroduce"), fields.introduction},
        {QStringLiteral("teacherUid"), QString::number(fields.teacherUid)},
        {QStringLiteral("cloudFolder"), QString::number(fields.cloudFolderId)},
        {QStringLiteral("coverUrl"), fields.coverUrl},
        {QStringLiteral("statistics"), NuvHttpManager::getTrackJson()},
        {QStringLiteral("allowEditCoCreate"), QStringLiteral("1")},
    };
    // When joining is not allowed the key is left out, not sent as "0".
    if (fields.allowInitiativeJoin)
        params.insert(QStringLiteral("allowInitiativeJoin"), QStringLiteral("1"));
    if (fields.hasHead) {
        params.insert(QStringLiteral("headImgSrc"), fields.headImgSrc);
        params.insert(QStringLiteral("headImgTextColor"), fields.headImgTextColor);
    }

    // The service takes the part as "image/jpeg", although the bytes are PNG.
    auto part = QSharedPointer<UploadByteArrayParam>::create(QStringLiteral("coverImg"), fields.pictureFileName,
                                                             QStringLiteral("image/jpeg"));
    part->setResource(fields.pictureBytes);

    const QUrl url(CoreEngineUtil::formatUrl(NuvHttpManager::apiActionPath(QStringLiteral("addCourse"))));
    NuvNetworkUtil::instance()->getUploadTask(url, params, part)->run(
        QPointer<QObject>(context), [callback = std::move(callback)](NuvNetworkTask::ResultPtr result) {
            if (callback)
                callback(readAddCourse(result));
        });
}

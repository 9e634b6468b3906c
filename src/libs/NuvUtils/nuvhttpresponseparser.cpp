/*
 * Reduces a ResponsePod to a network error, an error number and an error text, and hands these to
 * a callback with what was taken from the reply's "data". replyErrors does the first half and
 * copes with a null reply; the body is opened only after its values have been checked. parseData
 * adds a check of the kind of "data", and the object and array parsers are thin calls of it.
 * Several parsers give those two a lambda that digs out a value and may turn a success into
 * ErrnoMissingData. No state is kept between calls, and callbacks run before the parser returns.
 */
#include "nuvhttpresponseparser.h"

#include "nuvjson.h"
#include "nuvnetworkresult.h"
#include "nuvutils.h"
#include "nuvutilslog.h"
#include "responsepod.h"
#include "schoolitem.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QNetworkReply>
#include <QtDebug>

namespace {

// The three values that end up in the callbacks. The parsers change errorNo and errorString when a
// body disappoints them but leave networkError alone, so a caller can tell a failed transfer from
// an unusable reply.
struct Errors
{
    int networkError = 0;
    // Stays in place when there is no reply to read a number from.
    int errorNo = NuvNetworkResult::ErrnoNotRead;
    QString errorString;

    bool isSuccess() const { return NuvUtils::isReplySuccess(networkError, errorNo); }
};

// Its result also guards the pointer: a null reply gets a non-zero network error, so code that
// runs only after isSuccess() may use the reply without testing it again.
Errors replyErrors(const QSharedPointer<ResponsePod> &reply)
{
    Errors errors;
    if (!reply) {
        // No reply at all is a failed transfer, never a success.
        errors.networkError = QNetworkReply::UnknownNetworkError;
        errors.errorString = QStringLiteral("No reply");
        return errors;
    }
    errors.networkError = reply->m_networkError;
    errors.errorNo = reply->pareseErrorNo();
    errors.errorString = reply->m_errorString;
    return errors;
}

// The error text is left out on purpose of the rule in the header; parser is the name that tells
// the log lines apart.
void log(const char *parser, const Errors &errors, bool logResult)
{
    if (logResult)
        qCInfo(nuvUtilsLog) << parser << "network error" << errors.networkError << "errno" << errors.errorNo;
}

// An empty array counts as an empty object: that is how the server writes an empty map.
bool readObject(const QJsonValue &value, QJsonObject &data)
{
    if (value.isObject()) {
        data = value.toObject();
        return true;
    }
    // Leaves data untouched, which is enough because parseData passes in a fresh, empty object. A
    // filled array, a string, null or a missing "data" gives false.
    return value.isArray() && value.toArray().isEmpty();
}

bool readArray(const QJsonValue &value, QJsonArray &data)
{
    // A missing "data" key reads as an undefined value, which is no array either, so it fails here
    // like null does.
    if (!value.isArray())
        return false;
    data = value.toArray();
    return true;
}

// The parsers of "data": a success whose "data" is not of the kind the caller reads is no
// success, and the callback then gets empty data.
template <typename Data, typename Callback>
void parseData(const char *parser, const QSharedPointer<ResponsePod> &reply,
               const Callback &callback, bool logResult,
               bool (*read)(const QJsonValue &, Data &), const char *missing)
{
    Errors errors = replyErrors(reply);
    Data data;
    // The order matters: the reply is dereferenced only after isSuccess() has ruled out a null
    // one, and a reply that failed by itself keeps its own error number instead of getting
    // ErrnoMissingData.
    if (errors.isSuccess() && !read(reply->getJsonObject().value(QLatin1String("data")), data)) {
        // Drops whatever a reader may have stored before it gave up, so the empty data promised on
        // failure does not depend on the reader.
        data = Data();
        // The network error stays 0. A reply with error number 1 and "data": 5, read as an object,
        // thus reaches the callback as 0, ErrnoMissingData and the text in missing.
        errors.errorNo = NuvNetworkResult::ErrnoMissingData;
        errors.errorString = QString::fromLatin1(missing);
    }
    // Logged before the callback runs, so the line shows the values as they are here; what a
    // wrapping lambda changes afterwards is not in it.
    log(parser, errors, logResult);
    if (callback)
        callback(data, errors.networkError, errors.errorNo, errors.errorString);
}

} // namespace

void NuvHttpResponseParser::commonParseOnlyErrors(const QSharedPointer<ResponsePod> &reply,
                                                  const ErrorsCallback &callback, bool logResult)
{
    const Errors errors = replyErrors(reply);
    log("commonParseOnlyErrors", errors, logResult);
    if (callback)
        callback(errors.networkError, errors.errorNo, errors.errorString);
}

void NuvHttpResponseParser::commonParseDataObjectAndErrors(const QSharedPointer<ResponsePod> &reply,
                                                           const DataObjectCallback &callback,
                                                           bool logResult)
{
    parseData<QJsonObject>("commonParseDataObjectAndErrors", reply, callback, logResult, readObject,
                           "The reply has no data object");
}

void NuvHttpResponseParser::commonParseDataArrayAndErrors(const QSharedPointer<ResponsePod> &reply,
                                                          const DataArrayCallback &callback,
                                                          bool logResult)
{
    parseData<QJsonArray>("commonParseDataArrayAndErrors", reply, callback, logResult, readArray,
                          "The reply has no data array");
}

void NuvHttpResponseParser::commonParseErrorsInDataArray(const QSharedPointer<ResponsePod> &reply,
                                                         const ErrorsCallback &callback,
                                                         bool logResult)
{
    Errors errors = replyErrors(reply);
    // Items are looked at only when the reply as a whole succeeded; otherwise its own error values
    // go out unchanged.
    if (errors.isSuccess()) {
        const QJsonArray items = reply->getDataJsonArray();
        for (const QJsonValue &item : items) {
            // toObject() gives an empty object for anything that is not one, so an item of another
            // kind, or one without "error_info", ends up with an undefined errno and is passed
            // over.
            const QJsonObject errorInfo = item.toObject().value(QLatin1String("error_info")).toObject();
            const QJsonValue errorNo = errorInfo.value(QLatin1String("errno"));
            // Only a JSON number can fail an item; a missing or textual errno is ignored. With the
            // numbers 1, 1, 7, 9 the loop stops at the third item and reports 7 with that item's
            // "error" text.
            if (errorNo.isDouble() && NuvNetworkResult::readErrorNo(errorNo) != 1) {
                errors.errorNo = NuvNetworkResult::readErrorNo(errorNo);
                errors.errorString = errorInfo.value(QLatin1String("error")).toString();
                break;
            }
        }
    }
    log("commonParseErrorsInDataArray", errors, logResult);
    if (callback)
        callback(errors.networkError, errors.errorNo, errors.errorString);
}

void NuvHttpResponseParser::parseDataObjectAsBytes(const QSharedPointer<ResponsePod> &reply,
                                                   const JsonBytesCallback &callback)
{
    // The lambda is never an empty function, so parseData always calls it and the caller's own
    // callback has to be tested inside. On failure data is an empty object, which is where the
    // "{}" comes from. logResult keeps its default, so the parsers built on this write no log
    // line.
    commonParseDataObjectAndErrors(reply, [callback](const QJsonObject &data, int networkError, int errorNo,
                                                     const QString &errorString) {
        if (callback)
            callback(NuvJson::toJson(data), networkError, errorNo, errorString);
    });
}

void NuvHttpResponseParser::parseRequestGetSchoolAuthInfo(const QSharedPointer<ResponsePod> &reply,
                                                          const JsonBytesCallback &callback)
{
    parseDataObjectAsBytes(reply, callback);
}

void NuvHttpResponseParser::parseRequestGetStudentComment(const QSharedPointer<ResponsePod> &reply,
                                                          const JsonBytesCallback &callback)
{
    parseDataObjectAsBytes(reply, callback);
}

void NuvHttpResponseParser::parseRequestGetTeacherComment(const QSharedPointer<ResponsePod> &reply,
                                                          const JsonBytesCallback &callback)
{
    parseDataObjectAsBytes(reply, callback);
}

// Reads "data" itself instead of going through parseData, because a missing object must not become
// an error here: the error number stays a success and only the bytes are empty. An empty array
// also gives empty bytes, not "{}" as in the byte parsers above.
void NuvHttpResponseParser::parseRequestCreatePublicClass(const QSharedPointer<ResponsePod> &reply, const QString &sid,
                                                          const QString &, qint64, qint64, const QVariant &extra,
                                                          const CreatePublicClassCallback &callback)
{
    const Errors errors = replyErrors(reply);
    QByteArray data;
    if (errors.isSuccess()) {
        const QJsonValue value = reply->getJsonObject().value(QLatin1String("data"));
        // The caller decides what an accepted create without a data object means.
        if (value.isObject())
            data = NuvJson::toJson(value.toObject());
    }
    // Written out rather than left to log(), which has no place for the SID.
    qCInfo(nuvUtilsLog) << "parseRequestCreatePublicClass SID" << sid << "network error" << errors.networkError
                        << "errno" << errors.errorNo;
    if (callback)
        callback(data, extra, errors.networkError, errors.errorNo, errors.errorString);
}

void NuvHttpResponseParser::parseRequestAddClassStudent(const QSharedPointer<ResponsePod> &reply,
                                                        const QVariant &extra, const ExtraErrorsCallback &callback)
{
    // The body is not opened, so a success here rests on the error values alone.
    const Errors result = replyErrors(reply);
    log("parseRequestAddClassStudent", result, true);
    if (callback)
        callback(extra, result.networkError, result.errorNo, result.errorString);
}

void NuvHttpResponseParser::parseRequestGetCourseStudentNum(const QSharedPointer<ResponsePod> &reply,
                                                            const CountCallback &callback)
{
    commonParseDataObjectAndErrors(reply, [callback](const QJsonObject &data, int networkError, int errorNo,
                                                     const QString &errorString) {
        int count = 0;
        int errnoOut = errorNo;
        QString textOut = errorString;
        // On failure the data is empty, so without this test the missing "num" would replace the
        // reply's real error with ErrnoMissingData.
        if (NuvUtils::isReplySuccess(networkError, errorNo)) {
            const QJsonValue value = data.value(QLatin1String("num"));
            bool ok = value.isDouble();
            // Accepts the number as a JSON number or as decimal text: 12 and "12" both give 12.
            // Any other kind turns into an empty string, whose conversion sets ok to false and
            // leads to the failure below.
            count = ok ? value.toInt() : value.toString().toInt(&ok);
            if (!ok) {
                count = 0;
                errnoOut = NuvNetworkResult::ErrnoMissingData;
                textOut = QStringLiteral("The reply has no student number");
            }
        }
        if (callback)
            callback(count, networkError, errnoOut, textOut);
    }, true);
}

void NuvHttpResponseParser::parseRequestAddMeetingClassStudent(const QSharedPointer<ResponsePod> &reply,
                                                               const QString &serialNumber,
                                                               const RefusedMembersCallback &callback)
{
    const Errors result = replyErrors(reply);
    log("parseRequestAddMeetingClassStudent", result, true);
    QJsonArray refused;
    // Asks only for a working transfer, not for error number 1, so the refused members are also
    // passed on when the service reports an error along with them.
    if (reply && result.networkError == 0) {
        const QJsonValue value = reply->getJsonObject().value(QLatin1String("data"));
        if (value.isArray())
            refused = value.toArray();
    }
    if (callback)
        callback(refused, result.networkError, result.errorNo, result.errorString, serialNumber);
}

void NuvHttpResponseParser::parseRequestAddClassVisitor(const QSharedPointer<ResponsePod> &reply, quint64 sid,
                                                        quint64 courseId, quint64 classId,
                                                        const LessonIdsCallback &callback)
{
    // The three id parameters are copies that double as the output: they hold the lesson asked for
    // and are overwritten only by a complete echo.
    Errors result = replyErrors(reply);
    if (result.isSuccess()) {
        const QJsonObject data = reply->getJsonObject().value(QLatin1String("data")).toObject();
        const quint64 echoedSid = NuvUtils::getIdValue(data.value(QLatin1String("SID")));
        const quint64 echoedCourse = NuvUtils::getIdValue(data.value(QLatin1String("courseId")));
        const quint64 echoedClass = NuvUtils::getIdValue(data.value(QLatin1String("classId")));
        // Takes all three ids or none, so the callback never sees a mix of asked and echoed ones.
        // If the reply gives SID 5 and courseId 7 but classId 0, the asked ids stay and the error
        // number becomes ErrnoMissingData.
        if (echoedSid != 0 && echoedCourse != 0 && echoedClass != 0) {
            sid = echoedSid;
            courseId = echoedCourse;
            classId = echoedClass;
        } else {
            result.errorNo = NuvNetworkResult::ErrnoMissingData;
            result.errorString = QStringLiteral("The reply does not name the lesson");
        }
    }
    log("parseRequestAddClassVisitor", result, true);
    if (callback)
        callback(sid, courseId, classId, result.networkError, result.errorNo, result.errorString);
}

void NuvHttpResponseParser::parseRequestDelCourseClass(const QSharedPointer<ResponsePod> &reply,
                                                       const DeletedCallback &deleted, const ErrorsCallback &errors)
{
    const Errors result = replyErrors(reply);
    log("parseRequestDelCourseClass", result, true);
    // The deleted callback is never called with false; a caller learns of a failed deletion from
    // the errors callback alone. Each of the two may be empty without affecting the other.
    if (result.isSuccess() && deleted)
        deleted(true, result.errorString);
    if (errors)
        errors(result.networkError, result.errorNo, result.errorString);
}

void NuvHttpResponseParser::parseRequestGetMySchoolList(const QSharedPointer<ResponsePod> &reply,
                                                        const SchoolListCallback &callback)
{
    commonParseDataArrayAndErrors(reply, [callback](const QJsonArray &data, int networkError, int errorNo,
                                                    const QString &errorString) {
        QVector<CommonPodsNs::SchoolItem> schools;
        int errnoOut = errorNo;
        QString textOut = errorString;
        // Needs no success test: a failed reply comes with an empty array, so the loop does not
        // run and the error values pass through as they are. A successful empty array gives an
        // empty list without an error.
        for (const QJsonValue &value : data) {
            const QJsonObject object = value.toObject();
            CommonPodsNs::SchoolItem item;
            item.schoolId = NuvUtils::getIdValue(object.value(QLatin1String("SID")));
            // One bad item discards the schools gathered so far, so a partial list is never taken
            // for the full one. With the ids 3, 0, 9 the callback gets no schools at all.
            if (item.schoolId == 0) {
                schools.clear();
                errnoOut = NuvNetworkResult::ErrnoMissingData;
                textOut = QStringLiteral("A school of the reply has no id");
                break;
            }
            // Only the id is required. A missing or differently typed text becomes an empty string
            // and a missing number 0, without failing the item.
            item.name = object.value(QLatin1String("name")).toString();
            item.secondText = object.value(QLatin1String("secondText")).toString();
            item.firstNumber = object.value(QLatin1String("firstNumber")).toInt();
            item.secondNumber = object.value(QLatin1String("secondNumber")).toInt();
            item.thirdNumber = object.value(QLatin1String("thirdNumber")).toInt();
            schools.append(item);
        }
        if (callback)
            callback(schools, networkError, errnoOut, textOut);
    }, true);
}

void NuvHttpResponseParser::parseRequestGetTopFolderId(const QSharedPointer<ResponsePod> &reply,
                                                       const TopFolderCallback &callback)
{
    commonParseDataObjectAndErrors(reply, [callback](const QJsonObject &data, int networkError, int errorNo,
                                                     const QString &errorString) {
        quint64 folderId = 0;
        int errnoOut = errorNo;
        QString textOut = errorString;
        // Keeps the original error of a failed reply, whose empty data would otherwise be reported
        // as a missing folder id.
        if (NuvUtils::isReplySuccess(networkError, errorNo)) {
            folderId = NuvUtils::getIdValue(data.value(QLatin1String("topFolderId")));
            // 0 stands for no id, so it is turned into a failure rather than handed out as a
            // folder.
            if (folderId == 0) {
                errnoOut = NuvNetworkResult::ErrnoMissingData;
                textOut = QStringLiteral("The reply has no top folder id");
            }
        }
        if (callback)
            callback(folderId, networkError, errnoOut, textOut);
    }, true);
}

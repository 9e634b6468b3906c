/*
 * Sends the meeting requests through NuvHttpManager and turns each reply into a small result
 * struct. A request method passes its ids on and wraps a reader with guarded(); when the reply
 * arrives, the wrapper checks the context, runs the reader and gives the result to the callback.
 * The readers leave the parsing to NuvHttpResponseParser and collect what it reports in a local
 * variable. Nothing is stored between calls: what a reader needs from its request travels in a
 * lambda capture.
 */
#include "meetingrequests.h"

#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/courserarudorfo.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvhttpresponseparser.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvutils.h"
#include "WebProxyEngine/webproxyerror.h"

#include <QByteArray>
#include <QJsonArray>
#include <QPointer>
#include <QVariant>

namespace {

MeetingReplyErrors errorsOf(int networkError, int errorNo, const QString &errorString)
{
    MeetingReplyErrors errors;
    errors.networkError = networkError;
    errors.errorNo = errorNo;
    errors.errorString = errorString;
    return errors;
}

// A reply callback that reads with reader and hands the result on while the context lives.
template <typename Read, typename Callback>
NuvHttpManager::ResponseCallback guarded(QObject *context, Read read, Callback callback)
{
    // The context is held by a QPointer, which turns null when the object is destroyed, so a late
    // reply does not reach a dead receiver. A null context reads the same as a destroyed one: its
    // callback does not run.
    return [guard = QPointer<QObject>(context), read = std::move(read),
            callback = std::move(callback)](QSharedPointer<ResponsePod> reply) {
        // Tested when the reply arrives, not when the request is sent. If either is missing, the
        // reply is not even read.
        if (guard && callback)
            callback(read(reply));
    };
}

} // namespace

bool MeetingReplyErrors::ok() const
{
    // The transport code and the server's code are judged together, so readers and callers ask
    // ok() instead of comparing either one alone.
    return NuvUtils::isReplySuccess(networkError, errorNo);
}

MeetingReplyErrors MeetingRequests::readErrors(const QSharedPointer<ResponsePod> &reply)
{
    // The parser's callback writes into this local by reference. That holds only because the
    // parser calls it before returning; a deferred call would write to a dead stack frame. The
    // other readers depend on the same rule.
    MeetingReplyErrors read;
    // The parsers answer at once: they read, they do not wait.
    NuvHttpResponseParser::commonParseOnlyErrors(reply, [&read](int networkError, int errorNo, const QString &text) {
        read = errorsOf(networkError, errorNo, text);
    });
    return read;
}

MeetingSchoolSetting MeetingRequests::readSchoolSetting(const QSharedPointer<ResponsePod> &reply)
{
    MeetingSchoolSetting read;
    NuvHttpResponseParser::commonParseDataObjectAndErrors(
        reply,
        [&read](const QJsonObject &data, int networkError, int errorNo, const QString &text) {
            read.errors = errorsOf(networkError, errorNo, text);
            // After a failure only the errors are filled in and the settings keep their initial
            // values, so callers must check errors.ok() before using a limit or a price.
            if (!read.errors.ok())
                return;
            read.schoolProperty = NuvUtils::getIntValue(data.value(QStringLiteral("schoolProperty")));
            read.maxSeatNum = NuvUtils::getIntValue(data.value(QStringLiteral("maxSeatNum")));
            read.maxMeetingNum = NuvUtils::getIntValue(data.value(QStringLiteral("maxMeetingNum")));
            // A missing or non-object price entry becomes an empty object, with no error reported.
            read.prices = data.value(QStringLiteral("schoolPrice")).toObject();
        },
        false);
    return read;
}

MeetingCreated MeetingRequests::readCreated(const QSharedPointer<ResponsePod> &reply, quint64 schoolId)
{
    MeetingCreated read;
    // The parser is shaped for more than this reader has: it gets the school id as text and blank
    // values for the rest, and the value it hands back beside the bytes is ignored.
    NuvHttpResponseParser::parseRequestCreatePublicClass(
        reply, QString::number(schoolId), QString(), 0, 0, QVariant(),
        [&read](const QByteArray &bytes, const QVariant &, int networkError, int errorNo, const QString &text) {
            // Copied before the check, so that a failed create still tells the caller its codes
            // and text.
            read.errors = errorsOf(networkError, errorNo, text);
            if (!read.errors.ok())
                return;
            // An accepted create without a data object still counts: the ids stay 0.
            read.meeting = LMSCreatePublicClassReplies::readCreatedPublicClass(bytes);
        });
    return read;
}

MeetingCapacity MeetingRequests::readCapacity(const QSharedPointer<ResponsePod> &reply)
{
    MeetingCapacity read;
    NuvHttpResponseParser::parseRequestGetCourseStudentNum(
        reply, [&read](int num, int networkError, int errorNo, const QString &text) {
            read.errors = errorsOf(networkError, errorNo, text);
            if (!read.errors.ok())
                return;
            // A successful reply can still carry no usable number. A count of 0, for example,
            // leaves students at its initial value and puts ErrnoMissingData in errorNo, so the
            // caller sees an error code instead of a capacity of zero.
            if (num < 1) {
                read.errors.errorNo = NuvNetworkResult::ErrnoMissingData;
                return;
            }
            read.students = num;
        });
    return read;
}

MeetingJoin MeetingRequests::readJoin(const QSharedPointer<ResponsePod> &reply, const QString &serialNumber)
{
    MeetingJoin read;
    NuvHttpResponseParser::parseRequestAddMeetingClassStudent(
        reply, serialNumber,
        [&read](const QJsonArray &refused, int networkError, int errorNo, const QString &text, const QString &serial) {
            // Unlike the other readers, this one fills no errors member. The refused entries and
            // the codes go into the conversion together, on success as well as on failure, and
            // callers look at refusal for the outcome.
            read.serialNumber = serial;
            read.refusal = WebProxyError::convertAddMeetingClassStudentError(refused, networkError, errorNo, text);
        });
    return read;
}

MeetingVisitorAdmission MeetingRequests::readVisitorAdmission(const QSharedPointer<ResponsePod> &reply,
                                                              quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    MeetingVisitorAdmission read;
    NuvHttpResponseParser::parseRequestAddClassVisitor(
        reply, schoolId, courseId, lessonId,
        [&read](quint64 sid, quint64 cid, quint64 lid, int networkError, int errorNo, const QString &text) {
            read.errors = errorsOf(networkError, errorNo, text);
            // The ids are filled in on failure too, so the receiver can tell which lesson a
            // refused admission belongs to.
            read.schoolId = sid;
            read.courseId = cid;
            read.lessonId = lid;
        });
    return read;
}

void MeetingRequests::requestSchoolSetting(quint64 schoolId, QObject *context, SchoolSettingCallback callback)
{
    // The context is used twice: guarded() protects the callback, and the same object goes to the
    // manager through guardedBy().
    NuvHttpManager::requestGetSchoolSetting(schoolId, guarded(context, &MeetingRequests::readSchoolSetting, callback),
                                            CommonPostParamPod::guardedBy(context));
}

void MeetingRequests::requestCreate(quint64 schoolId, const QString &content,
                                    const CommonPodsNs::_tagCourseRarudOrfo &record, QObject *context,
                                    CreatedCallback callback)
{
    // The arguments are positional and several are deliberately blank; only the school, the
    // content and the recording settings come from the caller. The school id is captured as well,
    // because readCreated needs it when the reply comes.
    NuvHttpManager::requestCreatePublicClass(
        QByteArray(), schoolId, 0, content, record, QVariant(QString()), false, QString(),
        guarded(context, [schoolId](const QSharedPointer<ResponsePod> &reply) { return readCreated(reply, schoolId); },
                callback),
        CommonPostParamPod::guardedBy(context));
}

void MeetingRequests::requestEdit(quint64 schoolId, quint64 courseId, quint64 lessonId, const QString &content,
                                  const CommonPodsNs::_tagCourseRarudOrfo &record, QObject *context,
                                  ErrorsCallback callback)
{
    // The callback gets only the errors of an edit, since readErrors takes no data from the reply.
    // A caller that needs the new values must keep what it sent.
    NuvHttpManager::requestEditPublicClass(schoolId, courseId, lessonId, QByteArray(), content, record, QString(),
                                           guarded(context, &MeetingRequests::readErrors, callback),
                                           CommonPostParamPod::guardedBy(context));
}

void MeetingRequests::requestEditRecording(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                           const CommonPodsNs::_tagCourseRarudOrfo &record, QObject *context,
                                           ErrorsCallback callback)
{
    // Sends the recording settings without the meeting's content, for a change that touches
    // nothing else.
    NuvHttpManager::requestEditPublicClassRecording(schoolId, courseId, lessonId, record,
                                                    guarded(context, &MeetingRequests::readErrors, callback),
                                                    CommonPostParamPod::guardedBy(context));
}

void MeetingRequests::requestCapacity(quint64 schoolId, quint64 courseId, QObject *context, CapacityCallback callback)
{
    // The callback may receive an error although the server accepted the request, because
    // readCapacity rejects a count below 1.
    NuvHttpManager::requestGetCourseStudentNum(schoolId, courseId,
                                               guarded(context, &MeetingRequests::readCapacity, callback),
                                               CommonPostParamPod::guardedBy(context));
}

void MeetingRequests::requestJoin(quint64 schoolId, quint64 courseId, quint64 lessonId, const QString &membersJson,
                                  const QString &serialNumber, QObject *context, JoinCallback callback)
{
    // The manager hands the serial number back as it was sent.
    const NuvHttpManager::ResponseCallback read = guarded(
        context, [serialNumber](const QSharedPointer<ResponsePod> &reply) { return readJoin(reply, serialNumber); },
        callback);
    // This request's callback takes a string before the reply, so a small lambda adapts the
    // guarded reader to it. The string is dropped because the reader already holds the serial
    // number from the call.
    NuvHttpManager::requestAddMeetingClassStudent(
        schoolId, courseId, lessonId, membersJson, serialNumber,
        [read](const QString &, QSharedPointer<ResponsePod> reply) { read(reply); },
        CommonPostParamPod::guardedBy(context));
}

void MeetingRequests::requestVisitorAdmission(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                              const QString &visitorText, QObject *context, VisitorCallback callback)
{
    NuvHttpManager::requestAddClassVisitor(
        schoolId, courseId, lessonId, visitorText,
        guarded(
            context,
            [schoolId, courseId, lessonId](const QSharedPointer<ResponsePod> &reply) {
                // The ids are captured by value: the reply arrives after this method has returned
                // and its parameters are gone.
                return readVisitorAdmission(reply, schoolId, courseId, lessonId);
            },
            callback),
        CommonPostParamPod::guardedBy(context));
}

void MeetingRequests::requestDelete(quint64 schoolId, quint64 courseId, quint64 lessonId, QObject *context,
                                    ErrorsCallback callback)
{
    NuvHttpManager::requestDelCourseClass(
        schoolId, courseId, lessonId,
        guarded(
            context,
            [](const QSharedPointer<ResponsePod> &reply) {
                MeetingReplyErrors read;
                // Deleting has a parser of its own, so the reader is written in place here instead
                // of using readErrors, yet it yields the same MeetingReplyErrors.
                NuvHttpResponseParser::parseRequestDelCourseClass(
                    reply, nullptr,
                    [&read](int networkError, int errorNo, const QString &text) {
                        read = errorsOf(networkError, errorNo, text);
                    });
                return read;
            },
            callback),
        CommonPostParamPod::guardedBy(context));
}

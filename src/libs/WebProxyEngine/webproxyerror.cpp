/*
 * Turns the outcome of a web request into a sentence for the user, from two numbers: the
 * transport's error and the service's errno. Nearly all converters only pick the text id of their
 * own refusal and leave the rest to convert(), which logs the errno and chooses between the
 * transport's text and the refusal. A transport error takes precedence over the errno. Most
 * converters do not test for success, so they are meant for requests already known to have failed.
 */
#include "webproxyerror.h"

#include "webproxylog.h"
#include "NuvUtils/nuvnetworkresult.h"

#include <QCoreApplication>
#include <QNetworkReply>

namespace {

// The refusal's text when the transfer worked, the transport's text otherwise.
QString refusedOrTransport(int networkError, const QString &refusedText)
{
    // Zero is QNetworkReply::NoError. A code that networkErrorToString has no sentence for, such
    // as ContentNotFoundError, falls back to the general request-failed text.
    if (networkError != 0)
        return WebProxyError::networkErrorToString(networkError, qtTrId("ID_WebProxy_RequestFailed"));
    return refusedText;
}

// A refusal's number is for the log: the user reads the sentence alone.
QString convert(int networkError, int errorNo, const char *refusedId)
{
    // With networkError 0 and errorNo 7 the id and 7 are logged and the refusal's sentence is
    // returned. With TimeoutError nothing is logged here, errorNo is ignored and the timeout
    // sentence is returned.
    if (networkError == 0)
        qCInfo(webProxyLog) << refusedId << "errno" << errorNo;
    // qtTrId returns the id itself when no loaded translation has it, so a missing entry shows up
    // as the raw id.
    return refusedOrTransport(networkError, qtTrId(refusedId));
}

} // namespace

QString WebProxyError::networkErrorToString(int networkError, const QString &defaultText)
{
    // Many Qt codes share few sentences: no connection, timeout, or trouble on the server's side.
    switch (networkError) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return qtTrId("ID_WebProxy_NoConnection");
    case QNetworkReply::TimeoutError:
        return qtTrId("ID_WebProxy_Timeout");
    // Qt reports HTTP 500 and 503 with the first two codes and other server-side failures with the
    // third.
    case QNetworkReply::InternalServerError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return qtTrId("ID_WebProxy_ServiceFailed");
    // NoError lands here too, so a caller passing 0 gets its own default text back.
    default:
        return defaultText;
    }
}

QString WebProxyError::convertAddCourseError(int networkError, int errorNo)
{
    // The id travels through convert() as a plain string. lupdate collects literals written inside
    // qtTrId itself, so the id of a new converter has to reach the translation files another way.
    return convert(networkError, errorNo, "ID_WebProxy_AddCourseRefused");
}

QString WebProxyError::convertGetFreeMeetingSettingError(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_GetFreeMeetingSettingRefused");
}

QString WebProxyError::convertCreateFreeMeetingError(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_CreateFreeMeetingRefused");
}

QString WebProxyError::convertAddCourseClassError(int networkError, int errorNo, const QString &errorText)
{
    // The error text does not influence the sentence; the user sees the translated refusal
    // whatever it holds.
    Q_UNUSED(errorText)
    return convert(networkError, errorNo, "ID_WebProxy_AddCourseClassRefused");
}

QString WebProxyError::convertEditCourseClassError(int networkError, int errorNo, const QString &errorText)
{
    Q_UNUSED(errorText)
    return convert(networkError, errorNo, "ID_WebProxy_EditCourseClassRefused");
}

QString WebProxyError::convertCreatePublicClassError(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_CreatePublicClassRefused");
}

QString WebProxyError::convertEditPublicClassError(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_EditPublicClassRefused");
}

QString WebProxyError::convertGetSchoolSettingError(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_GetSchoolSettingRefused");
}

QString WebProxyError::convertCreateMeetingError(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_CreateMeetingRefused");
}

QString WebProxyError::convertEditMeetingError(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_EditMeetingRefused");
}

QString WebProxyError::convertGetCourseStudentNumError(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_GetCourseStudentNumRefused");
}

QString WebProxyError::convertDelCourseClassError(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_DelCourseClassRefused");
}

QString WebProxyError::convertGetStudentCommentError(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_GetStudentCommentRefused");
}

QString WebProxyError::convertUpdateStudentCommentError(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_UpdateStudentCommentRefused");
}

QString WebProxyError::convertGetTeacherCommentError(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_GetTeacherCommentRefused");
}

QString WebProxyError::convertUpdateTeacherCommentError(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_UpdateTeacherCommentRefused");
}

// A successful reply gets a sentence as well, so a non-empty result does not mean failure here.
// The success test has to come first, since convert() would turn a networkError of 0 into a
// refusal.
QString WebProxyError::convertAddClassStudentError(int networkError, int errorNo, const QString &errorText)
{
    Q_UNUSED(errorText)
    if (NuvUtils::isReplySuccess(networkError, errorNo))
        return qtTrId("ID_WebProxy_AddClassStudentNoted");
    return convert(networkError, errorNo, "ID_WebProxy_AddClassStudentRefused");
}

QString WebProxyError::convertDelClassStudentError(int networkError, int errorNo, const QString &errorText)
{
    Q_UNUSED(errorText)
    return convert(networkError, errorNo, "ID_WebProxy_DelClassStudentRefused");
}

// Here an empty string stands for success, unlike in convertAddClassStudentError. A refusal uses
// the same id as that method, so the log line does not tell the two apart.
QString WebProxyError::convertAddMeetingClassStudentError(const QJsonArray &data, int networkError, int errorNo,
                                                          const QString &errorText)
{
    Q_UNUSED(data)
    Q_UNUSED(errorText)
    if (NuvUtils::isReplySuccess(networkError, errorNo))
        return QString();
    return convert(networkError, errorNo, "ID_WebProxy_AddClassStudentRefused");
}

QString WebProxyError::convertDeleteClassVisitor(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_DeleteClassVisitorRefused");
}

QString WebProxyError::convertGetSubSchoolListError(int networkError, int errorNo)
{
    return convert(networkError, errorNo, "ID_WebProxy_GetSubSchoolListRefused");
}

QString WebProxyError::convertPlaybackVideoListError(int networkError, int errorNo, const QString &errorText)
{
    // Calls refusedOrTransport directly, because convert() would log the number a second time. The
    // choice of sentence is the same: the transport's text if networkError is set, else the
    // refusal.
    Q_UNUSED(errorNo)
    Q_UNUSED(errorText)
    // The caller logs the number: the user reads the sentence alone.
    return refusedOrTransport(networkError, qtTrId("ID_WebProxy_PlaybackVideoListRefused"));
}

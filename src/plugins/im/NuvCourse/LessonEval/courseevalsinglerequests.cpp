/*
 * Asks the service for a saved teacher rating and sends a new one, and turns the reply's JSON into
 * a TeacherRating. Each request wraps the caller's callback in two lambdas: the outer one receives
 * the raw reply, the inner one the parsed error values. A weak pointer to the context travels
 * through both, so a late answer finds out whether its receiver still exists. The JSON reader
 * keeps no state and can be used without sending a request.
 */
#include "courseevalsinglerequests.h"

#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvhttpresponseparser.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/responsepod.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>

bool TeacherRating::isSuccess() const
{
    return NuvUtils::isReplySuccess(networkError, errorNo);
}

TeacherRating CourseEvalSingleRequests::readTeacherRating(const QByteArray &data, int networkError, int errorNo,
                                                          const QString &errorString)
{
    TeacherRating rating;
    rating.networkError = networkError;
    rating.errorNo = errorNo;
    rating.errorString = errorString;
    // On failure the error values are already filled in, while stars, comment and fields keep
    // their defaults.
    if (!rating.isSuccess())
        return rating;
    // Malformed JSON gives an empty object, so the result is then 0 stars and an empty comment
    // under a successful status. With "starNum" as "4" the stars are 4, "9" is held to 5, and "-1"
    // or "abc" become 0.
    const QJsonObject object = QJsonDocument::fromJson(data).object();
    rating.fields = object.keys();
    // The service writes the stars as text; a bare number is not its form.
    rating.stars = std::clamp(object.value(QLatin1String("starNum")).toString().toInt(nullptr, 10), 0, MaxStars);
    rating.comment = object.value(QLatin1String("comment")).toString();
    return rating;
}

TeacherRating CourseEvalSingleRequests::readTeacherRating(const QSharedPointer<ResponsePod> &reply)
{
    TeacherRating rating;
    // The lambda fills the local rating by reference, so this relies on the parser calling it
    // before it returns.
    NuvHttpResponseParser::parseRequestGetTeacherComment(
        reply, [&rating](const QByteArray &json, int networkError, int errorNo, const QString &errorString) {
            rating = readTeacherRating(json, networkError, errorNo, errorString);
        });
    return rating;
}

void CourseEvalSingleRequests::requestTeacherRating(quint64 schoolId, quint64 lessonId, quint64 uid,
                                                    QObject *context, RatingCallback callback)
{
    const QPointer<QObject> guard(context);
    NuvHttpManager::requestGetTeacherComment(
        schoolId, lessonId, uid,
        [guard, callback](QSharedPointer<ResponsePod> reply) {
            NuvHttpResponseParser::parseRequestGetTeacherComment(
                reply, [guard, callback](const QByteArray &json, int networkError, int errorNo,
                                         const QString &errorString) {
                    // The context may have been destroyed while the request was under way, so it
                    // is tested here and not when sending. An empty callback is skipped too.
                    if (guard && callback)
                        callback(json, networkError, errorNo, errorString);
                });
        },
        QSharedPointer<CommonPostParamPod>::create(0, guard, false, false));
}

void CourseEvalSingleRequests::requestSaveTeacherRating(quint64 schoolId, quint64 lessonId, quint64 uid, int stars,
                                                        const QString &comment, QObject *context,
                                                        SavedCallback callback)
{
    const QPointer<QObject> guard(context);
    NuvHttpManager::requestUpdateTeacherComment(
        schoolId, lessonId, uid, stars, comment,
        [guard, callback](QSharedPointer<ResponsePod> reply) {
            NuvHttpResponseParser::commonParseOnlyErrors(
                reply,
                [guard, callback](int networkError, int errorNo, const QString &) {
                    // The error text is dropped here: a SavedCallback takes the two numbers alone.
                    if (guard && callback)
                        callback(networkError, errorNo);
                },
                false);
        },
        QSharedPointer<CommonPostParamPod>::create(0, guard, false, false));
}

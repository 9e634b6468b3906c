#pragma once

#include <QByteArray>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class ResponsePod;

// A student's saved rating of the lesson's teacher, as "getTeacherComment" answers it. stars and
// comment stay 0 and empty unless the reply is a success.
struct TeacherRating
{
    int networkError = 0;
    int errorNo = 0;
    QString errorString;
    int stars = 0;
    QString comment;
    // The names of the data's fields, for the log (the rating itself is the user's words).
    QStringList fields;

    bool isSuccess() const;
};

// The rating's two requests and the reader of the first one's reply. The reader is a pure function
// of the reply; a request calls its callback once, on the context's thread, and not at all once
// the context has died (a save still reaches the service then).
class CourseEvalSingleRequests
{
public:
    static constexpr int MaxStars = 5;

    // The saved rating's data object as JSON text, with the reply's error values.
    using RatingCallback =
        std::function<void(const QByteArray &data, int networkError, int errorNo, const QString &errorString)>;
    using SavedCallback = std::function<void(int networkError, int errorNo)>;

    // "starNum" (a decimal text, held to 0..MaxStars) and "comment" of the data, read only when the
    // error values say success.
    static TeacherRating readTeacherRating(const QByteArray &data, int networkError, int errorNo,
                                           const QString &errorString);
    // The same, of a whole reply.
    static TeacherRating readTeacherRating(const QSharedPointer<ResponsePod> &reply);

    static void requestTeacherRating(quint64 schoolId, quint64 lessonId, quint64 uid, QObject *context,
                                     RatingCallback callback);
    static void requestSaveTeacherRating(quint64 schoolId, quint64 lessonId, quint64 uid, int stars,
                                         const QString &comment, QObject *context, SavedCallback callback);

private:
    CourseEvalSingleRequests() = delete;
};

#pragma once

#include <QJsonArray>
#include <QString>

// The user-facing texts of failed web replies. Each request has its converter, given the reply's
// network error (0 when the transfer worked, else the QNetworkReply code) and the service's error
// number ("errno", 1 being success): a transport failure gets the text of networkErrorToString,
// a refusal of the service the request's own text; the error number goes to the log
// ("nuv.webproxy", info), not into the text. The texts are text ids looked up with qtTrId; none of them carries the server's
// own words.
class WebProxyError
{
public:
    // The text of a transport failure: no connection, the service did not answer in time, or
    // the service failed; defaultText for 0 and for every code it has no text of its own for.
    static QString networkErrorToString(int networkError, const QString &defaultText);

    // Creating a course (action "addCourse").
    static QString convertAddCourseError(int networkError, int errorNo);
    // The rules of the free trial classroom (action "getFreeMeetingSetting").
    static QString convertGetFreeMeetingSettingError(int networkError, int errorNo);
    // Starting a free trial classroom (action "createFreeMeeting").
    static QString convertCreateFreeMeetingError(int networkError, int errorNo);
    // Creating and updating a learning-management class ("lms/app/activity/class/create" and
    // ".../update"). The service's error text is taken for the callers' sake and, as everywhere
    // here, not shown.
    static QString convertAddCourseClassError(int networkError, int errorNo, const QString &errorText);
    static QString convertEditCourseClassError(int networkError, int errorNo, const QString &errorText);
    // Creating a public class (action "createPublicClass") and editing one ("editPublicClass" and
    // "editPublicClassPlayback").
    static QString convertCreatePublicClassError(int networkError, int errorNo);
    static QString convertEditPublicClassError(int networkError, int errorNo);
    // The meeting form: a school's setting (action "getSchoolSetting"), creating a meeting
    // ("createPublicClass"), editing one ("editPublicClass", "editPublicClassPlayback") and the
    // number of a course's students.
    static QString convertGetSchoolSettingError(int networkError, int errorNo);
    static QString convertCreateMeetingError(int networkError, int errorNo);
    static QString convertEditMeetingError(int networkError, int errorNo);
    static QString convertGetCourseStudentNumError(int networkError, int errorNo);
    // Deleting a lesson of a course (action "delCourseClass").
    static QString convertDelCourseClassError(int networkError, int errorNo);
    // Reading and releasing the evaluations of a lesson's students (actions "getStudentComment"
    // and "updateStudentComment").
    static QString convertGetStudentCommentError(int networkError, int errorNo);
    static QString convertUpdateStudentCommentError(int networkError, int errorNo);
    // Reading and saving a student's rating of the teacher (actions "getTeacherComment" and
    // "updateTeacherComment").
    static QString convertGetTeacherCommentError(int networkError, int errorNo);
    static QString convertUpdateTeacherCommentError(int networkError, int errorNo);

    // Registering students for a class (action "addClassStudent"). An accepted registration that
    // came with a note of the service gets a text of its own; the note itself is not shown.
    static QString convertAddClassStudentError(int networkError, int errorNo, const QString &errorText);
    // Taking members out of a class (action "delClassStudent").
    static QString convertDelClassStudentError(int networkError, int errorNo, const QString &errorText);
    // Registering for a meeting class: empty on success, the refusal's text otherwise.
    static QString convertAddMeetingClassStudentError(const QJsonArray &data, int networkError, int errorNo,
                                                      const QString &errorText);

    // Taking a visitor out of a class.
    static QString convertDeleteClassVisitor(int networkError, int errorNo);
    // The signed-in user's sub-schools (action "getMySchoolList").
    static QString convertGetSubSchoolListError(int networkError, int errorNo);

    // The recordings of a lesson (action "getLessonRecordInfo"); its caller logs the number.
    static QString convertPlaybackVideoListError(int networkError, int errorNo, const QString &errorText);

private:
    WebProxyError() = delete;
};

#pragma once

#include <QString>

class QJsonObject;

// What the service answered to an added lesson: the reply's own "error_info", then that of the one
// element of its "data" array, which names the new lesson. classId is 0 unless the element names one.
struct AddedLessonReply
{
    int errorNo = 0;
    QString errorText;
    quint64 classId = 0;
    // errno 1, but no single element in "data": the service took it without saying what it made.
    bool withoutElement = false;
};

// The readers of the lesson form's replies: pure functions, tested with tables of raw replies.
namespace LMSCreateKeJieReplies {

AddedLessonReply readAddedLesson(const QJsonObject &reply);

} // namespace LMSCreateKeJieReplies

#pragma once

#include <QString>

class QByteArray;

// The public class the service created, as the data of its accepted reply names it. Ids are 0 and
// the rest empty where the data does not say.
struct CreatedPublicClass
{
    bool isObject = false;
    quint64 schoolId = 0;
    quint64 courseId = 0;
    quint64 lessonId = 0;
    QString name;
    qint64 startTime = 0;
    qint64 length = 0;

    // The data names the class: without all three ids nothing may be handed on.
    bool namesTheClass() const { return isObject && schoolId != 0 && courseId != 0 && lessonId != 0; }
};

// The readers of the public-class form's replies: pure functions, tested with tables of raw replies.
namespace LMSCreatePublicClassReplies {

// The data object of an accepted create, as JSON text.
CreatedPublicClass readCreatedPublicClass(const QByteArray &data);

} // namespace LMSCreatePublicClassReplies

/*
 * Builds the HTML fragments for the class list, the scores and the plan of one course from a
 * sample data set. bodiesOf picks the course's lessons once and sorts them by start, and the
 * tables all work from that list. The small helpers turn a state, a time or a rating into cell
 * text, and scoreRow joins a student's attendance with the rating from the canned web answers.
 * Names and the description are HTML-escaped before they enter the markup.
 */
#include "samplelmspages.h"

#include "sampledatapod.h"

#include "NuvCourseEngine/courseenginetypes.h"

#include <QDateTime>
#include <QDir>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>

namespace SampleLmsPages {

namespace {

QString stateText(int state)
{
    switch (state) {
    case NuvEngine::LessonStateEnded:
        return QStringLiteral("<span class=\"ended\">Ended</span>");
    case NuvEngine::LessonStateInProgress:
        return QStringLiteral("<span class=\"on\">In class</span>");
    // A state outside the known values also reads as not started.
    default:
        return QStringLiteral("Not started");
    }
}

QString whenText(const SampleLessonPod &lesson)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(lesson.startTime);
    // Whole minutes only: a length of 2700 seconds shows as 45 min, and so does 2759.
    return QStringLiteral("%1 %2 (%3 min)")
        .arg(start.toString(QStringLiteral("yyyy-MM-dd")), start.toString(QStringLiteral("HH:mm")))
        .arg(lesson.length / 60);
}

QString starsText(int stars)
{
    if (stars <= 0)
        return QStringLiteral("not rated yet");
    // The cap keeps the count of hollow stars from going negative. A rating of 3 gives three
    // filled and two hollow stars, and 8 gives five filled ones.
    stars = qMin(stars, 5);
    return QStringLiteral("<span class=\"stars\">%1%2</span>")
        .arg(QString(stars, QChar(0x2605)), QString(5 - stars, QChar(0x2606)));
}

// The stars of the data set's "getStudentComment" answer, by student.
QJsonObject studentComments(const SampleDataPod &data)
{
    const QString route = QStringLiteral("/api/velunar.api.php?action=getStudentComment");
    for (const SampleWebAnswerPod &answer : data.webAnswers) {
        // The added slash lets a route stored as "api/..." match. The query is compared as part of
        // the text, so a further parameter would prevent a match.
        if (QDir::cleanPath(QLatin1Char('/') + answer.route) == route)
            return answer.reply.value(QStringLiteral("data")).toObject();
    }
    // With no such answer, every student reads as not rated yet.
    return QJsonObject();
}

QString scoreRow(const SampleDataPod &data, const QVector<const SampleLessonPod *> &lessons,
                 const SampleMemberPod &member, const QJsonObject &comments)
{
    int ended = 0;
    int attended = 0;
    for (const SampleLessonPod *lesson : lessons) {
        if (lesson->state != NuvEngine::LessonStateEnded)
            continue;
        // Only ended lessons count towards the total. With three of them, one without class times,
        // one the student attended and one whose class times leave the student out, the row says
        // "2 of 3".
        ++ended;
        const auto time = lesson->classTimes.constFind(member.uid);
        // Without class times the lesson's record says nothing against attendance.
        if (lesson->classTimes.isEmpty() || (time != lesson->classTimes.constEnd() && time->attended))
            ++attended;
    }
    Q_UNUSED(data)
    const int stars = comments.value(QString::number(member.uid)).toObject().value(QStringLiteral("starNum")).toString().toInt();
    // A student without an entry in the comments gets 0 stars here, since the missing values
    // convert to an empty string and then to 0.
    return QStringLiteral("<tr><td>%1</td><td>%2 of %3</td><td>%4</td></tr>")
        .arg(member.nickname.toHtmlEscaped())
        .arg(attended)
        .arg(ended)
        .arg(starsText(stars));
}

} // namespace

WebRoutes::LmsPageBodies bodiesOf(const SampleDataPod &data, quint64 courseId, quint64 studentUid)
{
    WebRoutes::LmsPageBodies bodies;
    const SampleCoursePod *course = data.course(courseId);
    // An unknown course leaves the bodies as they were constructed.
    if (!course)
        return bodies;
    // Pointers into data.lessons, which stays unchanged during this call, so sorting moves no
    // lesson data.
    QVector<const SampleLessonPod *> lessons;
    for (const SampleLessonPod &lesson : data.lessons) {
        if (lesson.courseId == courseId)
            lessons.append(&lesson);
    }
    std::sort(lessons.begin(), lessons.end(),
              [](const SampleLessonPod *a, const SampleLessonPod *b) { return a->startTime < b->startTime; });

    QString classes = QStringLiteral("<h2>Classes of %1</h2><table><tr><th>Class</th><th>Time</th><th>State</th></tr>")
                          .arg(course->name.toHtmlEscaped());
    for (const SampleLessonPod *lesson : lessons) {
        classes += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                       .arg(lesson->name.toHtmlEscaped(), whenText(*lesson), stateText(lesson->state));
    }
    bodies.classes = classes + QStringLiteral("</table>");

    const QJsonObject comments = studentComments(data);
    const QString head = QStringLiteral("<table><tr><th>Student</th><th>Classes attended</th><th>Rating</th></tr>");
    QString scores = QStringLiteral("<h2>Students of %1</h2>").arg(course->name.toHtmlEscaped()) + head;
    QString own = QStringLiteral("<h2>%1</h2>").arg(course->name.toHtmlEscaped()) + head;
    for (const SampleMemberPod &member : course->members) {
        if (!NuvEngine::isStudentRole(static_cast<NuvEngine::LessonRole>(member.lessonIdentity)))
            continue;
        const QString row = scoreRow(data, lessons, member, comments);
        scores += row;
        // The student's own table reuses the row of the full one, so both show the same figures. A
        // uid that is no student of the course leaves only the heading row.
        if (member.uid == studentUid)
            own += row;
    }
    bodies.scores = scores + QStringLiteral("</table>");
    bodies.studentScores = own + QStringLiteral("</table>");

    QString plan;
    if (!course->description.isEmpty())
        plan += QStringLiteral("<p>%1</p>").arg(course->description.toHtmlEscaped());
    plan += QStringLiteral("<table><tr><th>#</th><th>Topic</th><th>Time</th><th>State</th></tr>");
    int number = 0;
    for (const SampleLessonPod *lesson : lessons) {
        // Numbering starts at 1 and follows the sorted order. The three texts go in with a single
        // arg call, so a "%3" inside a lesson name is not taken for a placeholder.
        plan += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                    .arg(++number)
                    .arg(lesson->name.toHtmlEscaped(), whenText(*lesson), stateText(lesson->state));
    }
    bodies.plan = plan + QStringLiteral("</table>");
    return bodies;
}

} // namespace SampleLmsPages

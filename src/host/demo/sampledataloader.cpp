/*
 * Turns the JSON text of a sample data set into a SampleDataPod, or into one error message that
 * names the source, the field and the fault. Loading by path reads the bytes and passes them on to
 * the parse; there a chain of read functions, one for each top-level section, fills a single pod
 * and stops at the first fault. They share a Reader, which does the type and range checks and
 * holds the message. The order of the sections matters, because lessons are checked against
 * courses already read and recordings against lessons. Lesson start times are worked out from the
 * caller's "now", so the same JSON gives different times on different days.
 */
#include "sampledataloader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSet>
#include <QTime>

#include <cmath>
#include <limits>

namespace {

// 527040 minutes, the same reach as the 366 days either way that dayOffset allows, so both ways of
// giving a lesson's start cover a like span.
const qint64 kMaxMinutesAway = 366 * 24 * 60;

// Reads fields and keeps the first fault as the message of the whole load.
class Reader
{
public:
    // The source name is put in front of the message, so it should be the name the user knows the
    // data by.
    explicit Reader(const QString &source) : m_source(source) {}

    // Empty until the first fail(). The message holds fixed separators, so after a failure it is
    // never empty.
    QString error() const { return m_error; }

    // Always returns false, so a reader can write "return fail(...)" and the && and || chains of
    // the callers stop there. Later faults leave the first message as it is.
    bool fail(const QString &field, const QString &what)
    {
        // The three texts go into one arg() call, which replaces the markers in a single pass; a
        // "%1" inside a field name or a quoted value is not taken for a marker.
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1: %2: %3").arg(m_source, field, what);
        return false;
    }

    // Builds the dotted name used in messages: "school" and "id" give "school.id", while a
    // top-level key, with an empty parent, stands alone.
    static QString join(const QString &parent, const QString &key)
    {
        return parent.isEmpty() ? key : parent + QLatin1Char('.') + key;
    }

    static QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

    // The field readers share one contract: a missing optional field returns true and leaves *out
    // untouched, so the caller's default stays. A JSON null is not a missing field and fails the
    // type check. Keys nobody asks for are not reported, so a misspelt optional key counts as
    // missing.
    bool text(const QJsonObject &o, const QString &parent, const QString &key, QString *out,
              bool required = true)
    {
        const QJsonValue v = o.value(key);
        const QString field = join(parent, key);
        if (v.isUndefined())
            return required ? fail(field, QStringLiteral("missing")) : true;
        if (!v.isString())
            return fail(field, QStringLiteral("expected a string"));
        // Only a required text is refused when it is blank; an optional one may be empty. The
        // trimming serves the test alone, and the text is stored with its spaces.
        if (required && v.toString().trimmed().isEmpty())
            return fail(field, QStringLiteral("must not be empty"));
        *out = v.toString();
        return true;
    }

    // Ids are strings: a JSON number is a double and loses digits above 2^53.
    bool id(const QJsonObject &o, const QString &parent, const QString &key, quint64 *out,
            bool required = true)
    {
        const QJsonValue v = o.value(key);
        const QString field = join(parent, key);
        if (v.isUndefined())
            return required ? fail(field, QStringLiteral("missing")) : true;
        // Tested apart from the other wrong types, because a bare number is the likely slip and
        // the message can then say why it is refused.
        if (v.isDouble())
            return fail(field, QStringLiteral("expected the id as a string of decimal digits "
                                              "(a JSON number cannot hold every 64-bit id)"));
        if (!v.isString())
            return fail(field, QStringLiteral("expected a string of decimal digits"));
        const QString s = v.toString();
        // The digits are checked first, so signs and spaces are refused rather than left to the
        // conversion. The conversion then catches only overflow: "18446744073709551616", one above
        // the largest 64-bit value, clears ok.
        bool ok = !s.isEmpty();
        for (const QChar c : s)
            ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const quint64 value = ok ? s.toULongLong(&ok) : 0;
        if (!ok)
            return fail(field, QStringLiteral("expected a string of decimal digits that fits "
                                              "64 bits, got %1").arg(quoted(s)));
        // With 0 refused here, callers can use 0 for "not given", as readLessons does with
        // teacherUid.
        if (value == 0)
            return fail(field, QStringLiteral("must not be 0"));
        *out = value;
        return true;
    }

    // Accepts whole numbers from min to max, both included. A non-empty "expected" replaces the
    // text of the message only; the range is still checked.
    bool integer(const QJsonObject &o, const QString &parent, const QString &key, qint64 *out,
                 qint64 min, qint64 max, bool required, const QString &expected = QString())
    {
        const QJsonValue v = o.value(key);
        const QString field = join(parent, key);
        if (v.isUndefined())
            return required ? fail(field, QStringLiteral("missing")) : true;
        const QString what = expected.isEmpty()
            ? QStringLiteral("expected a whole number from %1 to %2").arg(min).arg(max)
            : expected;
        if (!v.isDouble())
            return fail(field, what);
        const double d = v.toDouble();
        // Checked as a double before the cast, since converting a double that does not fit qint64
        // is undefined. 30.0 passes as 30, while 2.5 fails because its floor is 2.
        if (std::floor(d) != d || d < double(min) || d > double(max))
            return fail(field, what);
        *out = qint64(d);
        return true;
    }

    // Always optional: a missing flag keeps the value the caller set. Only true and false are
    // taken, not 0 or 1.
    bool boolean(const QJsonObject &o, const QString &parent, const QString &key, bool *out)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return true;
        if (!v.isBool())
            return fail(join(parent, key), QStringLiteral("expected true or false"));
        *out = v.toBool();
        return true;
    }

    bool object(const QJsonObject &o, const QString &parent, const QString &key, QJsonObject *out,
                bool required = true)
    {
        const QJsonValue v = o.value(key);
        const QString field = join(parent, key);
        if (v.isUndefined())
            return required ? fail(field, QStringLiteral("missing")) : true;
        if (!v.isObject())
            return fail(field, QStringLiteral("expected an object"));
        *out = v.toObject();
        return true;
    }

    // The objects of an array; a missing optional array is empty.
    bool objects(const QJsonObject &o, const QString &parent, const QString &key,
                 QVector<QJsonObject> *out, bool required = true)
    {
        const QJsonValue v = o.value(key);
        const QString field = join(parent, key);
        if (v.isUndefined())
            return required ? fail(field, QStringLiteral("missing")) : true;
        if (!v.isArray())
            return fail(field, QStringLiteral("expected an array"));
        const QJsonArray array = v.toArray();
        for (int i = 0; i < array.size(); ++i) {
            // The index goes into the message, as in "lessons[2]", counted from 0 like the names
            // the callers build.
            if (!array.at(i).isObject())
                return fail(QStringLiteral("%1[%2]").arg(field).arg(i),
                            QStringLiteral("expected an object"));
            out->append(array.at(i).toObject());
        }
        // A required list has at least one entry on success. readUsers relies on this when it
        // takes the first user.
        if (required && out->isEmpty())
            return fail(field, QStringLiteral("must not be empty"));
        return true;
    }

private:
    QString m_source;
    QString m_error;
};

// The && chain keeps the order: the object must be read into o before its fields are looked up.
// Without "settings" the school keeps the ones it started with.
bool readSchool(Reader &r, const QJsonObject &root, SampleSchoolPod *school)
{
    QJsonObject o;
    const QString f = QStringLiteral("school");
    return r.object(root, QString(), f, &o)
        && r.id(o, f, QStringLiteral("id"), &school->schoolId)
        && r.text(o, f, QStringLiteral("name"), &school->name)
        && r.object(o, f, QStringLiteral("settings"), &school->settings, false);
}

// Both parts are optional. Each school is read into a local pod and appended only when all its
// fields are good.
bool readOtherSchools(Reader &r, const QJsonObject &root, SampleDataPod *data)
{
    QVector<QJsonObject> list;
    if (!r.objects(root, QString(), QStringLiteral("otherSchools"), &list, false))
        return false;
    for (int i = 0; i < list.size(); ++i) {
        const QString f = QStringLiteral("otherSchools[%1]").arg(i);
        SampleSchoolPod school;
        if (!r.id(list.at(i), f, QStringLiteral("id"), &school.schoolId)
            || !r.text(list.at(i), f, QStringLiteral("name"), &school.name)
            || !r.object(list.at(i), f, QStringLiteral("settings"), &school.settings, false))
            return false;
        data->otherSchools.append(school);
    }
    // Read from the top level of the data, not from the list. A missing value leaves the id as the
    // pod set it.
    return r.id(root, QString(), QStringLiteral("rememberedSchool"), &data->rememberedSchoolId, false);
}

// Reads the users first and then settles who is signed in, since that key must name one of them.
bool readUsers(Reader &r, const QJsonObject &root, SampleDataPod *data)
{
    QVector<QJsonObject> list;
    if (!r.objects(root, QString(), QStringLiteral("users"), &list))
        return false;
    // Keys and uids must each be unique across the list, as either one may be used to refer to a
    // user.
    QSet<QString> keys;
    QSet<quint64> uids;
    for (int i = 0; i < list.size(); ++i) {
        const QString f = QStringLiteral("users[%1]").arg(i);
        const QJsonObject &o = list.at(i);
        SampleUserPod user;
        if (!r.text(o, f, QStringLiteral("key"), &user.key)
            || !r.id(o, f, QStringLiteral("uid"), &user.uid)
            || !r.text(o, f, QStringLiteral("account"), &user.account)
            || !r.text(o, f, QStringLiteral("nickname"), &user.nickname)
            || !r.text(o, f, QStringLiteral("telephone"), &user.telephone, false))
            return false;
        if (keys.contains(user.key))
            return r.fail(f + QStringLiteral(".key"),
                          QStringLiteral("%1 is given twice").arg(Reader::quoted(user.key)));
        if (uids.contains(user.uid))
            return r.fail(f + QStringLiteral(".uid"),
                          QStringLiteral("%1 is given twice").arg(user.uid));
        keys.insert(user.key);
        uids.insert(user.uid);
        data->users.append(user);
    }

    const QString f = QStringLiteral("signedIn");
    if (!r.text(root, QString(), f, &data->signedInKey, false))
        return false;
    // Without a "signedIn" text the user with key "teacher" is taken, or else the first in the
    // list. With the keys "anna" and "teacher" it is "teacher"; with "anna" and "ben" it is
    // "anna".
    if (data->signedInKey.isEmpty())
        data->signedInKey = keys.contains(QStringLiteral("teacher")) ? QStringLiteral("teacher")
                                                                      : data->users.first().key;
    // Can fail only for a key given in the data, as the default above is taken from the users just
    // read.
    if (!data->user(data->signedInKey))
        return r.fail(f, QStringLiteral("no user with key %1").arg(Reader::quoted(data->signedInKey)));
    return true;
}

// Reads the members of one course; a course without the list gets none. Members are not looked up
// among the users, so a course may have people who have no user entry.
bool readMembers(Reader &r, const QJsonObject &course, const QString &parent,
                 QVector<SampleMemberPod> *members)
{
    QVector<QJsonObject> list;
    const QString key = QStringLiteral("members");
    if (!r.objects(course, parent, key, &list, false))
        return false;
    // Local to one call, so a uid may be in several courses but only once in each.
    QSet<quint64> uids;
    for (int i = 0; i < list.size(); ++i) {
        // Gives names such as "courses[0].members[2]".
        const QString f = QStringLiteral("%1.%2[%3]").arg(parent, key).arg(i);
        const QJsonObject &o = list.at(i);
        SampleMemberPod member;
        // Reader::integer writes a qint64 and the pod takes an int, hence the detour. The limits
        // of 255 and 4 make the later casts exact, and a missing identity is stored as 0.
        qint64 identity = 0;
        qint64 lessonIdentity = 0;
        if (!r.id(o, f, QStringLiteral("uid"), &member.uid)
            || !r.text(o, f, QStringLiteral("nickname"), &member.nickname)
            || !r.integer(o, f, QStringLiteral("identity"), &identity, 0, 255, false)
            || !r.integer(o, f, QStringLiteral("lessonIdentity"), &lessonIdentity, 0, 4, false)
            || !r.boolean(o, f, QStringLiteral("nicknameLater"), &member.nicknameLater))
            return false;
        if (uids.contains(member.uid))
            return r.fail(f + QStringLiteral(".uid"),
                          QStringLiteral("%1 is given twice").arg(member.uid));
        uids.insert(member.uid);
        member.identity = int(identity);
        member.lessonIdentity = int(lessonIdentity);
        members->append(member);
    }
    return true;
}

// Must run before readLessons, which looks up its courses and their members in what is appended
// here.
bool readCourses(Reader &r, const QJsonObject &root, SampleDataPod *data)
{
    QVector<QJsonObject> list;
    if (!r.objects(root, QString(), QStringLiteral("courses"), &list))
        return false;
    for (int i = 0; i < list.size(); ++i) {
        const QString f = QStringLiteral("courses[%1]").arg(i);
        const QJsonObject &o = list.at(i);
        SampleCoursePod course;
        // These start from the pod's own values, so a course that leaves out a type keeps the
        // default when they are copied back below.
        qint64 classType = course.classType;
        qint64 courseType = course.courseType;
        if (!r.id(o, f, QStringLiteral("id"), &course.courseId)
            || !r.text(o, f, QStringLiteral("name"), &course.name)
            || !r.text(o, f, QStringLiteral("description"), &course.description, false)
            || !r.integer(o, f, QStringLiteral("classType"), &classType, 0, 0xFFFF, false)
            || !r.integer(o, f, QStringLiteral("courseType"), &courseType, std::numeric_limits<qint32>::min(),
                           std::numeric_limits<qint32>::max(), false)
            || !r.id(o, f, QStringLiteral("ownerUid"), &course.ownerUid)
            || !readMembers(r, o, f, &course.members))
            return false;
        // Looks only at courses already appended; the current one is added after the check, so it
        // cannot clash with itself.
        if (data->course(course.courseId))
            return r.fail(f + QStringLiteral(".id"),
                          QStringLiteral("%1 is given twice").arg(course.courseId));
        course.classType = int(classType);
        course.courseType = int(courseType);
        data->courses.append(course);
    }
    return true;
}

// Sets the start in seconds since the epoch, from either an offset in minutes or a day and a time
// of day. The two forms exclude each other, so a lesson that gives both is refused rather than one
// silently winning.
bool readLessonStart(Reader &r, const QJsonObject &o, const QString &f, const QDateTime &now,
                     qint64 *startTime)
{
    const QString relative = QStringLiteral("startsInMinutes");
    // Tests for the key, not its value, so a startsInMinutes of 0 still picks this form and means
    // "now".
    if (o.contains(relative)) {
        if (o.contains(QStringLiteral("dayOffset")) || o.contains(QStringLiteral("start")))
            return r.fail(Reader::join(f, relative),
                          QStringLiteral("give either startsInMinutes or dayOffset and start"));
        // With now at 10:00:20, -30 gives 09:30:20, that is 1800 seconds earlier; the seconds are
        // not rounded away.
        qint64 minutes = 0;
        if (!r.integer(o, f, relative, &minutes, -kMaxMinutesAway, kMaxMinutesAway, true))
            return false;
        *startTime = now.toSecsSinceEpoch() + minutes * 60;
        return true;
    }
    // Here both fields are required. A dayOffset of 1 with "09:05" means 09:05 local time on the
    // day after now's date, whatever the time of day is now.
    qint64 dayOffset = 0;
    QString start;
    if (!r.integer(o, f, QStringLiteral("dayOffset"), &dayOffset, -366, 366, true)
        || !r.text(o, f, QStringLiteral("start"), &start))
        return false;
    // A text that does not fit the pattern or is no real time, such as "25:00", gives an invalid
    // QTime.
    const QTime time = QTime::fromString(start, QStringLiteral("HH:mm"));
    if (!time.isValid())
        return r.fail(Reader::join(f, QStringLiteral("start")),
                      QStringLiteral("expected a time of day as HH:MM, got %1").arg(Reader::quoted(start)));
    *startTime = QDateTime(now.date().addDays(dayOffset), time, Qt::LocalTime).toSecsSinceEpoch();
    return true;
}

// "assistants": ids of members of the lesson's course.
bool readLessonAssistants(Reader &r, const QJsonObject &o, const QString &f, const SampleCoursePod &course,
                          QList<quint64> *out)
{
    const QJsonValue v = o.value(QStringLiteral("assistants"));
    if (v.isUndefined())
        return true;
    const QString field = f + QStringLiteral(".assistants");
    if (!v.isArray())
        return r.fail(field, QStringLiteral("expected an array of ids"));
    const QJsonArray ids = v.toArray();
    for (int i = 0; i < ids.size(); ++i) {
        // Reader::id looks a value up by key, so each array element is wrapped in an object with
        // its index as the key. The third assistant of the first lesson is then named
        // "lessons[0].assistants.2" in a message.
        const QString key = QString::number(i);
        quint64 uid = 0;
        if (!r.id(QJsonObject{{key, ids.at(i)}}, field, key, &uid))
            return false;
        // Checked against the lesson's own course; being a member of another course is not enough.
        if (!course.member(uid))
            return r.fail(field, QStringLiteral("%1 is not a member of course %2")
                                     .arg(Reader::quoted(QString::number(uid)),
                                          Reader::quoted(QString::number(course.courseId))));
        out->append(uid);
    }
    return true;
}

// "classTimes": {"<member uid>": {"from": minutes, "to": minutes, "attended": bool}}.
bool readLessonClassTimes(Reader &r, const QJsonObject &o, const QString &f, const SampleCoursePod &course,
                          qint64 minutes, SampleLessonPod *lesson)
{
    QJsonObject times;
    const QString key = QStringLiteral("classTimes");
    if (!r.object(o, f, key, &times, false))
        return false;
    const QString field = Reader::join(f, key);
    for (auto it = times.constBegin(); it != times.constEnd(); ++it) {
        quint64 uid = 0;
        // The uid is the key itself, so the key is also passed as the value to get the same digit,
        // size and zero checks as other ids.
        if (!r.id(QJsonObject{{it.key(), it.key()}}, field, it.key(), &uid))
            return false;
        if (!course.member(uid))
            return r.fail(field, QStringLiteral("%1 is not a member of course %2")
                                     .arg(Reader::quoted(it.key()), Reader::quoted(QString::number(course.courseId))));
        const QString entry = Reader::join(field, it.key());
        if (!it.value().isObject())
            return r.fail(entry, QStringLiteral("expected an object"));
        const QJsonObject time = it.value().toObject();
        // An entry may be partly filled: "to" starts as the full length, so in a lesson of 45
        // minutes {"from": 10} runs from 10 to 45. Both ends must lie within the lesson.
        SampleLessonPod::ClassTime classTime;
        classTime.toMinute = minutes;
        if (!r.integer(time, entry, QStringLiteral("from"), &classTime.fromMinute, 0, minutes, false)
            || !r.integer(time, entry, QStringLiteral("to"), &classTime.toMinute, 0, minutes, false)
            || !r.boolean(time, entry, QStringLiteral("attended"), &classTime.attended))
            return false;
        lesson->classTimes.insert(uid, classTime);
    }
    return true;
}

// Needs the courses in data already. Each lesson is linked to its course first, because its
// teacher, assistants and class times are checked against that course's members.
bool readLessons(Reader &r, const QJsonObject &root, const QDateTime &now, SampleDataPod *data)
{
    QVector<QJsonObject> list;
    if (!r.objects(root, QString(), QStringLiteral("lessons"), &list))
        return false;
    QSet<quint64> ids;
    for (int i = 0; i < list.size(); ++i) {
        const QString f = QStringLiteral("lessons[%1]").arg(i);
        const QJsonObject &o = list.at(i);
        SampleLessonPod lesson;
        qint64 minutes = 0;
        qint64 state = 0;
        qint64 seats = 0;
        if (!r.id(o, f, QStringLiteral("id"), &lesson.lessonId)
            || !r.id(o, f, QStringLiteral("courseId"), &lesson.courseId))
            return false;
        if (ids.contains(lesson.lessonId))
            return r.fail(f + QStringLiteral(".id"),
                          QStringLiteral("%1 is given twice").arg(lesson.lessonId));
        // Points at the course found in data. It is used until the end of this round, which holds
        // because the loop appends to lessons and leaves the courses alone.
        const SampleCoursePod *course = data->course(lesson.courseId);
        if (!course)
            return r.fail(f + QStringLiteral(".courseId"),
                          QStringLiteral("no course with id %1").arg(Reader::quoted(QString::number(lesson.courseId))));
        // The order counts: "minutes" must be read before the class times, which use it as their
        // upper limit and default end. Read later, it would still be 0 there.
        if (!r.text(o, f, QStringLiteral("name"), &lesson.name)
            || !r.id(o, f, QStringLiteral("teacherUid"), &lesson.teacherUid, false)
            || !readLessonStart(r, o, f, now, &lesson.startTime)
            || !r.integer(o, f, QStringLiteral("minutes"), &minutes, 1, 24 * 60, true)
            || !r.integer(o, f, QStringLiteral("state"), &state, 1, 3, true,
                          QStringLiteral("expected 1, 2 or 3"))
            || !r.integer(o, f, QStringLiteral("seats"), &seats, 0, 100000, false)
            || !r.boolean(o, f, QStringLiteral("recorded"), &lesson.recorded)
            || !r.boolean(o, f, QStringLiteral("recordCamera"), &lesson.recordCamera)
            || !r.boolean(o, f, QStringLiteral("live"), &lesson.live)
            || !readLessonAssistants(r, o, f, *course, &lesson.assistants)
            || !readLessonClassTimes(r, o, f, *course, minutes, &lesson))
            return false;
        // 0 can only mean that no teacher was given, since Reader::id refuses it; the course's
        // owner then teaches.
        if (lesson.teacherUid == 0)
            lesson.teacherUid = course->ownerUid;
        // Done after the default is filled in, so it covers the owner too: an owner who is not
        // found as a member needs a teacherUid in the lesson.
        if (!course->member(lesson.teacherUid))
            return r.fail(f + QStringLiteral(".teacherUid"),
                          QStringLiteral("%1 is not a member of course %2")
                              .arg(Reader::quoted(QString::number(lesson.teacherUid)),
                                   Reader::quoted(QString::number(course->courseId))));
        // The data gives minutes and the pod keeps seconds, the unit of startTime: 45 becomes
        // 2700.
        lesson.length = minutes * 60;
        lesson.state = int(state);
        lesson.seatCount = int(seats);
        ids.insert(lesson.lessonId);
        data->lessons.append(lesson);
    }
    return true;
}

// Collects path and reply pairs. Each reply must be a JSON object, and its content is taken as it
// is, without a check here.
bool readWebAnswers(Reader &r, const QJsonObject &root, SampleDataPod *data)
{
    QJsonObject answers;
    const QString f = QStringLiteral("webAnswers");
    if (!r.object(root, QString(), f, &answers, false))
        return false;
    for (auto it = answers.constBegin(); it != answers.constEnd(); ++it) {
        // The path is quoted in brackets, not joined with a dot, as it may hold dots and slashes
        // itself.
        const QString field = QStringLiteral("%1[%2]").arg(f, Reader::quoted(it.key()));
        if (!it.key().startsWith(QLatin1Char('/')))
            return r.fail(field, QStringLiteral("expected a path starting with \"/\""));
        if (!it.value().isObject())
            return r.fail(field, QStringLiteral("expected an object (the JSON reply)"));
        data->webAnswers.append({it.key(), it.value().toObject()});
    }
    return true;
}

// A media name or playlist path stays below the media folder.
bool readMediaPath(Reader &r, const QJsonObject &o, const QString &f, const QString &key, QString *out,
                   bool required)
{
    if (!r.text(o, f, key, out, required))
        return false;
    // ".." is refused only as a whole part of the path: "a/../b.mp4" fails and "part..1.mp4"
    // passes. A missing optional path leaves *out as it was; an empty one passes too.
    if (out->startsWith(QLatin1Char('/')) || out->split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return r.fail(Reader::join(f, key), QStringLiteral("expected a path inside the media folder"));
    return true;
}

// Must run after readLessons, since a recording belongs to a lesson in the data. The list is
// optional, but a recording that is listed needs at least one file.
bool readRecordings(Reader &r, const QJsonObject &root, SampleDataPod *data)
{
    QVector<QJsonObject> list;
    if (!r.objects(root, QString(), QStringLiteral("recordings"), &list, false))
        return false;
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject &o = list.at(i);
        const QString f = QStringLiteral("recordings[%1]").arg(i);
        SampleRecordingPod recording;
        QVector<QJsonObject> files;
        if (!r.id(o, f, QStringLiteral("lessonId"), &recording.lessonId)
            || !r.object(o, f, QStringLiteral("playbackDetail"), &recording.playbackDetail, false)
            || !r.boolean(o, f, QStringLiteral("watermark"), &recording.watermark)
            || !r.boolean(o, f, QStringLiteral("tokenRefused"), &recording.tokenRefused)
            || !r.objects(o, f, QStringLiteral("files"), &files))
            return false;
        if (!data->lesson(recording.lessonId))
            return r.fail(f + QStringLiteral(".lessonId"),
                          QStringLiteral("no lesson with id %1").arg(Reader::quoted(QString::number(recording.lessonId))));
        // One recording for each lesson: a lesson recorded in several parts lists them as files of
        // a single entry.
        if (data->recording(recording.lessonId))
            return r.fail(f + QStringLiteral(".lessonId"),
                          QStringLiteral("%1 is given twice").arg(recording.lessonId));
        for (int j = 0; j < files.size(); ++j) {
            const QJsonObject &fo = files.at(j);
            const QString ff = QStringLiteral("%1.files[%2]").arg(f).arg(j);
            SampleRecordingFilePod file;
            // startsAfter stays 0 when missing. Both values are at most 86400, a day in seconds,
            // so the casts to int are exact.
            qint64 seconds = 0;
            qint64 startsAfter = 0;
            if (!r.id(fo, ff, QStringLiteral("fileId"), &file.fileId)
                || !readMediaPath(r, fo, ff, QStringLiteral("media"), &file.media, true)
                || !readMediaPath(r, fo, ff, QStringLiteral("playlist"), &file.playlist, false)
                || !r.integer(fo, ff, QStringLiteral("seconds"), &seconds, 1, 24 * 3600, true)
                || !r.integer(fo, ff, QStringLiteral("startsAfter"), &startsAfter, 0, 24 * 3600, false)
                || !r.text(fo, ff, QStringLiteral("camera"), &file.camera, false))
                return false;
            file.seconds = int(seconds);
            file.startsAfter = int(startsAfter);
            recording.files.append(file);
        }
        data->recordings.append(recording);
    }
    return true;
}

} // namespace

// The data set is compiled into the static library; its resource must be registered by name.
static void registerBundledData()
{
    // The macro declares a function of the resource system and cannot be used inside a namespace,
    // so this helper stands outside the unnamed one above.
    Q_INIT_RESOURCE(sampledata);
}

// Registers the resource before giving its path. Take the path from here rather than writing it
// out, as loadFile does not register anything itself.
QString SampleDataLoader::bundledPath()
{
    registerBundledData();
    return QStringLiteral(":/sampledata/sample.json");
}

SampleDataLoadResult SampleDataLoader::loadFile(const QString &path, const QDateTime &now)
{
    // The built-in set is named by its file name; a file the user gave, as they gave it.
    const QString source = path.startsWith(QLatin1String(":/")) ? QFileInfo(path).fileName() : path;
    // QFile opens ":/" resource paths and paths on disk alike, so both kinds take the same route
    // from here.
    QFile file(path);
    // A file that cannot be opened is reported in the result like a fault in the data, so callers
    // have one place to look.
    if (!file.open(QIODevice::ReadOnly)) {
        SampleDataLoadResult result;
        result.error = QStringLiteral("%1: cannot read the file: %2").arg(source, file.errorString());
        return result;
    }
    return loadBytes(file.readAll(), source, now);
}

// The result carries either the data or an error. The caller passes "now" in, so all lessons of
// one load are placed against the same moment, and a fixed one gives repeatable start times.
SampleDataLoadResult SampleDataLoader::loadBytes(const QByteArray &json, const QString &sourceName,
                                                 const QDateTime &now)
{
    SampleDataLoadResult result;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = QStringLiteral("%1: not valid JSON: %2 at offset %3")
                           .arg(sourceName, parseError.errorString())
                           .arg(parseError.offset);
        return result;
    }
    // Valid JSON may also be an array at the top, which has no named sections to read.
    if (!doc.isObject()) {
        result.error = QStringLiteral("%1: expected a JSON object at the top").arg(sourceName);
        return result;
    }

    Reader r(sourceName);
    const QJsonObject root = doc.object();
    // Filled apart from the result, so a load that fails halfway hands out none of the sections
    // read so far.
    SampleDataPod data;
    data.sourceName = sourceName;
    // Keep this order: lessons look up courses, and recordings look up lessons. The chain stops at
    // the first section that fails, whose message is then the one in r.
    if (readSchool(r, root, &data.school) && readOtherSchools(r, root, &data) && readUsers(r, root, &data)
        && readCourses(r, root, &data) && readLessons(r, root, now, &data)
        && readWebAnswers(r, root, &data) && readRecordings(r, root, &data)) {
        result.data = data;
    } else {
        result.error = r.error();
    }
    return result;
}

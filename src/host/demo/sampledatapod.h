#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

// A data set of the host program, as read from its JSON file. Times are absolute here: the
// loader has already turned the file's day offsets into dates around the day it was loaded.

struct SampleUserPod
{
    QString key;            // how the command line names the account ("teacher", "student")
    quint64 uid = 0;
    QString account;
    QString nickname;
    QString telephone;
};

struct SampleMemberPod
{
    quint64 uid = 0;
    QString nickname;
    int identity = 0;       // course identity (255 the top identity)
    int lessonIdentity = 0; // 1 student, 2 auditor, 3 teacher, 4 assistant
    bool nicknameLater = false; // the contacts engine learns the nickname only by a fetch
};

struct SampleCoursePod
{
    quint64 courseId = 0;
    QString name;
    QString description; // the course's own text, shown as its course info
    int classType = 1;
    int courseType = 1;
    quint64 ownerUid = 0;
    QVector<SampleMemberPod> members;

    const SampleMemberPod *member(quint64 uid) const;
};

struct SampleLessonPod
{
    quint64 lessonId = 0;
    quint64 courseId = 0;
    QString name;
    quint64 teacherUid = 0;
    qint64 startTime = 0;   // seconds since the epoch
    qint64 length = 0;      // seconds
    int state = 1;          // 1 not started, 2 in progress, 3 ended
    int seatCount = 0;
    bool recorded = false;  // recorded in class: once ended, it offers its playback
    bool recordCamera = false; // the scene is recorded with the camera as well
    bool live = false;      // shown live on the web
    QList<quint64> assistants; // when given, the lesson's assistants in place of the course's
    // Time in the classroom by member uid: minutes after the start of entering and leaving, and
    // whether the member attended. The lesson's own entry comes from its start and length.
    struct ClassTime
    {
        qint64 fromMinute = 0;
        qint64 toMinute = 0;
        bool attended = true;
    };
    QMap<quint64, ClassTime> classTimes;
};

struct SampleSchoolPod
{
    quint64 schoolId = 0;
    QString name;
    QJsonObject settings;   // the school setting's data object, as the service would send it
};

struct SampleWebAnswerPod
{
    QString route;          // "path" or "path?action=name"
    QJsonObject reply;      // the whole JSON reply
};

// One recorded file of a lesson: a clip of the media folder, served over the media route, and for
// a protected one the path of its encrypted playlist as well.
struct SampleRecordingFilePod
{
    quint64 fileId = 0;
    QString media;          // file name in the media folder
    QString playlist;       // protected: playlist path below the media route; empty for a direct one
    int seconds = 0;        // length
    int startsAfter = 0;    // seconds after the lesson's start
    QString camera;         // camera tag ("camera.3"); empty for the classroom video
};

// The recordings of a lesson, as its recording record answers them.
struct SampleRecordingPod
{
    quint64 lessonId = 0;
    QVector<SampleRecordingFilePod> files;
    QJsonObject playbackDetail; // the watch-count rule ({"limitCount", "playCount", "canPlay", "canShow"})
    bool watermark = false;     // the viewer's id drifts over the video
    bool tokenRefused = false;  // the token of its protected streams is refused
};

struct SampleDataPod
{
    QString sourceName;     // the file it came from, as messages name it
    SampleSchoolPod school;
    // Further schools of the signed-in user (the school list offers them after the first), and
    // the one a public-class form starts from, as if chosen last time (0: none).
    QVector<SampleSchoolPod> otherSchools;
    quint64 rememberedSchoolId = 0;
    QVector<SampleUserPod> users;
    QString signedInKey;
    QVector<SampleCoursePod> courses;
    QVector<SampleLessonPod> lessons;
    QVector<SampleWebAnswerPod> webAnswers;
    QVector<SampleRecordingPod> recordings;

    const SampleUserPod *user(const QString &key) const;
    const SampleLessonPod *lesson(quint64 lessonId) const;
    const SampleRecordingPod *recording(quint64 lessonId) const;
    const SampleCoursePod *course(quint64 courseId) const;
    // Whether the user only learns here: a student or auditor in each course they belong to
    // (at least one), owning and managing none. The host offers such a user nothing to create.
    bool learnsOnly(quint64 uid) const;
};

// What loading a data set gave: the data, or the message that names the file and the field.
struct SampleDataLoadResult
{
    SampleDataPod data;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

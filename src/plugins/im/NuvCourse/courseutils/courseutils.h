#pragma once

#include "NuvCommonEngine/clusterid.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/lessonlistener.h"
#include "NuvCourseEngine/lessonvod.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <tuple>
#include <vector>

// Facts about lessons that several pages and the client's other modules need: whether a lesson's
// enter button is enabled while the host starts its classroom, the user's role in a course, a
// lesson's teacher name, and the counts, names and recording flags of a lesson's participants.
// Nothing here waits: the answers are what the engines hold now (0, empty, null) and a signal
// follows when more has arrived. GUI thread only.
class CourseUtils : public QObject
{
    Q_OBJECT

public:
    // The current instance; null before the course main page created one and after it died.
    static CourseUtils *instance();
    // Makes a new instance, a child of parent, and makes it the current one. An earlier instance
    // is left alone.
    static void createInstance(QObject *parent);

    // False while the host reports the lesson's classroom start as under way.
    bool enterButtonEnabled(quint64 lessonId) const;
    // The signed-in user's role text in the course ("manager", "teacher", "student" or
    // "unknown") and whether their lesson identity is that of an auditor (2).
    static std::tuple<QString, bool> getCourseRole(quint64 courseId, NuvEngine::ClusterType type);
    // The teacher's display name from the contacts engine, else the name the record carries.
    static QString getTeacherName(const QSharedPointer<NuvEngine::LessonInfo> &lesson);
    // Whether a member-nickname query for a lesson of this type fetches the names it misses
    // (not for types 1, 7 and 8).
    static bool nicknamesFetchMissing(quint16 lessonType);

    int inClassroomCount(quint64 schoolId, quint64 courseId, quint64 lessonId);
    // Participants of all roles; 0 while loading (listenerListChanged follows).
    int listenerCount(quint64 schoolId, quint64 courseId, quint64 lessonId);
    // Participants with the students' role; 0 while loading (listenerListChanged follows once).
    int studentCount(quint64 schoolId, quint64 courseId, quint64 lessonId);
    // The known nicknames of the participants in display order; listenerListChanged follows when
    // missing ones arrive.
    QStringList listenerNameList(quint64 schoolId, quint64 courseId, quint64 lessonId);
    // Null while loading (vodInfoChanged follows).
    QSharedPointer<NuvEngine::LessonVod> getLseeonVodInfo(quint64 schoolId, quint64 courseId,
                                                          quint64 lessonId);

signals:
    void enterButtonEnabledChanged(quint64 courseId, quint64 lessonId);
    void listenerListChanged(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void vodInfoChanged(quint64 schoolId, quint64 courseId, quint64 lessonId);

private slots:
    void onStartupClassroomReponse(quint64 courseId, quint64 lessonId, uint code);
    void updateListenerName(const NuvEngine::ClusterID &id, const std::vector<quint64> &members);
    void onCourseUserChanged(quint64 schoolId, quint64 courseId);

private:
    struct LessonKey
    {
        quint64 schoolId = 0;
        quint64 courseId = 0;
        quint64 lessonId = 0;
    };

    explicit CourseUtils(QObject *parent = nullptr);
    ~CourseUtils() override;

    QList<NuvEngine::LessonListenerPtr> getListenerList(quint64 schoolId, quint64 courseId,
                                                        quint64 lessonId);
    QList<NuvEngine::LessonListenerPtr> filterAndSort(const NuvEngine::LessonListenerMap &map) const;
    // Waits for the participants of the lesson; the pending mark goes when they arrive.
    void followListeners(const QFuture<NuvEngine::LessonListenerMap> &future, quint64 schoolId,
                         quint64 courseId, quint64 lessonId, bool logArrival);

    QSet<quint64> m_pendingStartLessons;
    QSet<quint64> m_pendingListenerLessons;
    QSet<quint64> m_pendingVodLessons;
    QHash<quint64, QString> m_nicknameCache;
    QSet<quint64> m_requestedNicknameUids;
    QHash<quint64, LessonKey> m_nicknameRequests;

    // Guarded, so that models asking after the page died get null rather than a dead object.
    static QPointer<CourseUtils> m_instance;
};

#pragma once

#include "currentuserpod.h"
#include "statisticstimeinfo.h"
#include "userschoolpod.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <map>

namespace NuvEngine {

class FetchGate;

// The signed-in user, their schools, the base addresses, the server clock and feature flags,
// held in memory. Getters may be called from any thread; requests and the filling API belong to
// the GUI thread. Requests are answered later, from the event loop, through the signals.
class CoreEngine : public QObject
{
    Q_OBJECT
public:
    static CoreEngine *instance();
    static void registerMetaTypes();

    // --- The signed-in user ---
    quint64 getCurrentUid() const;
    QString getAccount() const;
    QString getNickname() const;
    // Role "display name" (also the name for titles).
    QString getDisplayName() const;
    bool isSchoolAccount() const;
    quint8 getSchoolStatus() const;
    // Role "school-assistant switch" (school-assistant mode).
    bool isSchoolAssistant() const;
    CurrentUserPod getCurrentUser() const;
    void setCurrentUser(const CurrentUserPod &user);

    // --- The user's schools ---
    // Role "the user's schools", by school id (ascending); its keys are the user's school ids.
    QMap<quint64, UserSchoolPod> getSchools() const;
    // In the order they were stored.
    QVector<UserSchoolPod> getSchoolList() const;
    // Stores the user's school list (also the sub-school list of the detail pages).
    void setSchoolList(const QVector<UserSchoolPod> &schools);
    // The schools whose cloud-disk top folder the create entries fetch: every stored school, in order.
    QVector<quint64> getTopFolderWantedSchoolIds() const;
    // The cloud-disk top folder of a school (also the assistant institutions' cloud-disk ids).
    void setSchoolTopFolder(quint64 schoolId, quint64 folderId);
    // Role "per-school cloud-disk ids".
    QMap<quint64, quint64> getSchoolTopFolders() const;
    // Cover pictures of the schools (paths under the resource base, or full addresses). Roles
    // "per-school cover paths", "per-school texts" and "school-picture table".
    QMap<quint64, QString> getSchoolCoverPaths() const;
    void setSchoolCoverPath(quint64 schoolId, const QString &path);

    // --- Base addresses (kept in NuvBaseUrls, without a trailing "/") ---
    QString getWebApiBase() const;
    void setWebApiBase(const QString &base);
    QString getWebBase() const;
    void setWebBase(const QString &base);
    QString getDynamicCdnBase() const;
    void setDynamicCdnBase(const QString &base);
    // Also the base of downloads (role "download base address": school pictures, covers).
    QString getResourceBase() const;
    void setResourceBase(const QString &base);

    // --- The server clock: the local clock plus an offset, or a clock a test has set ---
    QDateTime getCurrentDateTime() const;
    qint64 getServerTimeSecs() const;
    qint64 getServerTimeMSecs() const;
    // Stops the clock at the given time (until setServerTimeOffset).
    void setServerDateTime(const QDateTime &now);
    // Moves the clock forward (or back, for a negative value), stopped or running.
    void advanceServerTime(qint64 msecs);
    // Runs the clock as the local clock plus the offset.
    void setServerTimeOffset(qint64 msecs);

    // --- Feature flags of the server's configuration ---
    QVariant getFeatureFlag(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setFeatureFlag(const QString &key, const QVariant &value);

    // --- The follow-the-service-account notice of a course chat ---
    // Role "notice gate": whether the notice may be shown (until the user closed it).
    bool isShowWeChatServerAccountTip() const;
    // Records that the user closed the notice.
    void closeWeChatServerAccountTip();
    void setShowWeChatServerAccountTip(bool show);

    // --- Class-time statistics ---
    // Answered later by signalGetClassTimeStatisticsAll with the statistics held for the lesson
    // (empty when none are held).
    void requestClassTimeStatistics(quint64 classroomId, quint64 courseId, quint64 schoolId);
    void setClassTimeStatistics(quint64 schoolId, quint64 classroomId, const StatisticsTimeMap &statistics);
    // Number of requests so far (a test checks a page asked).
    int classTimeStatisticsRequestCount() const;

    FetchGate *fetchGate() const { return m_gate; }
    // Forgets user, schools, flags and statistics; the clock runs as the local clock again; the
    // base addresses are left as they are (they belong to NuvBaseUrls).
    void reset();

signals:
    void signalGetClassTimeStatisticsAll(quint64 schoolId, quint64 classroomId,
                                         const std::map<quint64, NuvEngine::StatisticsTimeInfo> &statistics);
    // The account was signed in elsewhere: the session ends.
    void signalKickout();

private:
    explicit CoreEngine(QObject *parent = nullptr);

    mutable QMutex m_mutex;
    FetchGate *m_gate = nullptr;
    CurrentUserPod m_user;
    QVector<UserSchoolPod> m_schools;
    QMap<quint64, quint64> m_topFolders;
    QMap<quint64, QString> m_coverPaths;
    QHash<QString, QVariant> m_featureFlags;
    QHash<QPair<quint64, quint64>, StatisticsTimeMap> m_statistics;
    int m_statisticsRequests = 0;
    bool m_clockStopped = false;
    qint64 m_stoppedMSecs = 0;
    qint64 m_offsetMSecs = 0;
    bool m_showWeChatTip = true;
};

} // namespace NuvEngine

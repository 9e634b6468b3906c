/*
 * Holds the session's state: the signed-in user, their schools, a server clock, feature flags and
 * class-time statistics. The getters for this state lock m_mutex and return copies, so a caller
 * never works on data that another thread is changing. The setters replace values without emitting
 * a signal. Statistics are the exception to direct reading: a request posts a job to the gate, and
 * the answer comes through signalGetClassTimeStatisticsAll. Base addresses are passed on to
 * NuvBaseUrls and are not kept here.
 */
#include "coreengine.h"

#include "NuvCommonEngine/fetchgate.h"
#include "NuvUtils/nuvbaseurls.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutexLocker>

namespace NuvEngine {

CoreEngine *CoreEngine::instance()
{
    // Never destroyed: worker jobs may still read the user while the application shuts down.
    static CoreEngine *engine = new CoreEngine;
    return engine;
}

void CoreEngine::registerMetaTypes()
{
    qRegisterMetaType<NuvEngine::StatisticsTimeInfo>("NuvEngine::StatisticsTimeInfo");
    // Under the name the signal's signature carries, for queued connections and signal spies.
    const QByteArray mapName = QMetaObject::normalizedType("std::map<quint64, NuvEngine::StatisticsTimeInfo>");
    qRegisterMetaType<StatisticsTimeMap>(mapName.constData());
}

CoreEngine::CoreEngine(QObject *parent) : QObject(parent)
{
    registerMetaTypes();
    // Moves the engine to the application's thread when the first call to instance comes from
    // another one. An object with a parent cannot be moved, so it is left where it is.
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    m_gate = new FetchGate(this);
}

quint64 CoreEngine::getCurrentUid() const
{
    QMutexLocker lock(&m_mutex);
    return m_user.uid;
}

QString CoreEngine::getAccount() const
{
    QMutexLocker lock(&m_mutex);
    return m_user.account;
}

QString CoreEngine::getNickname() const
{
    QMutexLocker lock(&m_mutex);
    return m_user.nickname;
}

QString CoreEngine::getDisplayName() const
{
    QMutexLocker lock(&m_mutex);
    // Falls back to the nickname, so the result is empty only when both names are.
    return m_user.displayName.isEmpty() ? m_user.nickname : m_user.displayName;
}

bool CoreEngine::isSchoolAccount() const
{
    QMutexLocker lock(&m_mutex);
    return m_user.isSchoolAccount;
}

quint8 CoreEngine::getSchoolStatus() const
{
    QMutexLocker lock(&m_mutex);
    return m_user.schoolStatus;
}

bool CoreEngine::isSchoolAssistant() const
{
    QMutexLocker lock(&m_mutex);
    return m_user.isSchoolAssistant;
}

// Copies the whole record under one lock. Use this when several fields must belong together:
// between two single getters another thread may call setCurrentUser.
CurrentUserPod CoreEngine::getCurrentUser() const
{
    QMutexLocker lock(&m_mutex);
    return m_user;
}

void CoreEngine::setCurrentUser(const CurrentUserPod &user)
{
    QMutexLocker lock(&m_mutex);
    // Replaces the user only. Schools, top folders and cover paths of the previous user stay until
    // they are set again or reset is called.
    m_user = user;
}

// The map is ordered by school id, not in the order of the list, and for a repeated id the last
// entry wins. Use getSchoolList when the given order matters.
QMap<quint64, UserSchoolPod> CoreEngine::getSchools() const
{
    QMutexLocker lock(&m_mutex);
    QMap<quint64, UserSchoolPod> schools;
    for (const UserSchoolPod &school : m_schools)
        schools.insert(school.schoolId, school);
    return schools;
}

QVector<UserSchoolPod> CoreEngine::getSchoolList() const
{
    QMutexLocker lock(&m_mutex);
    return m_schools;
}

void CoreEngine::setSchoolList(const QVector<UserSchoolPod> &schools)
{
    QMutexLocker lock(&m_mutex);
    m_schools = schools;
}

// Gives each school id once, in the order of first appearance: a list with 7, 3, 7 gives 7, 3.
// Folders already stored by setSchoolTopFolder make no difference to the result.
QVector<quint64> CoreEngine::getTopFolderWantedSchoolIds() const
{
    QMutexLocker lock(&m_mutex);
    QVector<quint64> ids;
    for (const UserSchoolPod &school : m_schools) {
        if (!ids.contains(school.schoolId))
            ids.append(school.schoolId);
    }
    return ids;
}

void CoreEngine::setSchoolTopFolder(quint64 schoolId, quint64 folderId)
{
    QMutexLocker lock(&m_mutex);
    m_topFolders.insert(schoolId, folderId);
}

QMap<quint64, quint64> CoreEngine::getSchoolTopFolders() const
{
    QMutexLocker lock(&m_mutex);
    return m_topFolders;
}

QMap<quint64, QString> CoreEngine::getSchoolCoverPaths() const
{
    QMutexLocker lock(&m_mutex);
    return m_coverPaths;
}

void CoreEngine::setSchoolCoverPath(quint64 schoolId, const QString &path)
{
    QMutexLocker lock(&m_mutex);
    m_coverPaths.insert(schoolId, path);
}

// These eight calls go straight to NuvBaseUrls without m_mutex, and reset does not touch the
// values.
QString CoreEngine::getWebApiBase() const { return NuvBaseUrls::webApiBase(); }
void CoreEngine::setWebApiBase(const QString &base) { NuvBaseUrls::setWebApiBase(base); }
QString CoreEngine::getWebBase() const { return NuvBaseUrls::webBase(); }
void CoreEngine::setWebBase(const QString &base) { NuvBaseUrls::setWebBase(base); }
QString CoreEngine::getDynamicCdnBase() const { return NuvBaseUrls::dynamicCdnBase(); }
void CoreEngine::setDynamicCdnBase(const QString &base) { NuvBaseUrls::setDynamicCdnBase(base); }
QString CoreEngine::getResourceBase() const { return NuvBaseUrls::resourceBase(); }
void CoreEngine::setResourceBase(const QString &base) { NuvBaseUrls::setResourceBase(base); }

// Takes no lock itself, because getServerTimeMSecs does. The result is in local time, as
// fromMSecsSinceEpoch gives it.
QDateTime CoreEngine::getCurrentDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(getServerTimeMSecs());
}

qint64 CoreEngine::getServerTimeSecs() const
{
    // Whole seconds, with the rest cut off: 1999 ms gives 1.
    return getServerTimeMSecs() / 1000;
}

qint64 CoreEngine::getServerTimeMSecs() const
{
    QMutexLocker lock(&m_mutex);
    // The clock has two modes. Stopped, it returns the same stored moment until it is advanced;
    // running, it follows the system clock plus an offset.
    if (m_clockStopped)
        return m_stoppedMSecs;
    return QDateTime::currentMSecsSinceEpoch() + m_offsetMSecs;
}

void CoreEngine::setServerDateTime(const QDateTime &now)
{
    QMutexLocker lock(&m_mutex);
    // Stops the clock at the given moment. The offset is kept but has no effect until the clock
    // runs again, which takes setServerTimeOffset or reset.
    m_clockStopped = true;
    m_stoppedMSecs = now.toMSecsSinceEpoch();
}

void CoreEngine::advanceServerTime(qint64 msecs)
{
    QMutexLocker lock(&m_mutex);
    // Moves whichever value the current mode reads. A clock stopped at 10000 and advanced by 500
    // reads 10500; a running one gets 500 added to its offset and goes on ticking. A negative
    // amount moves it back.
    if (m_clockStopped)
        m_stoppedMSecs += msecs;
    else
        m_offsetMSecs += msecs;
}

void CoreEngine::setServerTimeOffset(qint64 msecs)
{
    QMutexLocker lock(&m_mutex);
    // Sets a stopped clock running again. The offset is replaced here, while advanceServerTime
    // adds to it.
    m_clockStopped = false;
    m_offsetMSecs = msecs;
}

QVariant CoreEngine::getFeatureFlag(const QString &key, const QVariant &defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    // The default is returned only when the key is absent; a stored value wins even if it is false
    // or empty.
    return m_featureFlags.value(key, defaultValue);
}

void CoreEngine::setFeatureFlag(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    // An invalid QVariant clears the flag, so that getFeatureFlag goes back to the caller's
    // default.
    if (value.isValid())
        m_featureFlags.insert(key, value);
    else
        m_featureFlags.remove(key);
}

bool CoreEngine::isShowWeChatServerAccountTip() const
{
    QMutexLocker lock(&m_mutex);
    return m_showWeChatTip;
}

void CoreEngine::closeWeChatServerAccountTip()
{
    setShowWeChatServerAccountTip(false);
}

void CoreEngine::setShowWeChatServerAccountTip(bool show)
{
    QMutexLocker lock(&m_mutex);
    m_showWeChatTip = show;
}

// The ids are given here as classroom, course, school, but the stored key and the signal use
// school, then classroom. They are all plain integers, so the compiler does not notice a swap.
void CoreEngine::requestClassTimeStatistics(quint64 classroomId, quint64 courseId, quint64 schoolId)
{
    Q_UNUSED(courseId)
    {
        QMutexLocker lock(&m_mutex);
        ++m_statisticsRequests;
    }
    // The statistics are read when the job runs, not when the request is made, so values set in
    // between are included. A pair without statistics still gets an answer, with an empty map.
    m_gate->post([this, schoolId, classroomId] {
        StatisticsTimeMap statistics;
        {
            QMutexLocker lock(&m_mutex);
            statistics = m_statistics.value(qMakePair(schoolId, classroomId));
        }
        // Emitted after the inner block has released m_mutex, so that a directly connected slot
        // can call the locking getters.
        emit signalGetClassTimeStatisticsAll(schoolId, classroomId, statistics);
    });
}

void CoreEngine::setClassTimeStatistics(quint64 schoolId, quint64 classroomId, const StatisticsTimeMap &statistics)
{
    QMutexLocker lock(&m_mutex);
    // Replaces the whole map stored for this school and classroom; nothing is merged and no signal
    // is sent.
    m_statistics.insert(qMakePair(schoolId, classroomId), statistics);
}

int CoreEngine::classTimeStatisticsRequestCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_statisticsRequests;
}

void CoreEngine::reset()
{
    // The gate is dealt with before m_mutex is taken, as the lock guards only the values below.
    m_gate->cancel();
    m_gate->setHeld(false);
    QMutexLocker lock(&m_mutex);
    m_user = CurrentUserPod();
    m_schools.clear();
    m_topFolders.clear();
    m_coverPaths.clear();
    m_featureFlags.clear();
    m_statistics.clear();
    m_statisticsRequests = 0;
    // The clock runs again with no offset, so it equals the system clock.
    m_clockStopped = false;
    m_stoppedMSecs = 0;
    m_offsetMSecs = 0;
    // The tip is shown again after a reset, even if it was closed before.
    m_showWeChatTip = true;
}

} // namespace NuvEngine

/*
 * Answers school settings from memory and plays out fetches for those that are missing or have to
 * be refreshed. Both query methods lead to startFetch, which posts one job per school to the gate;
 * finishFetch then picks the outcome, settles the waiting futures and emits
 * getSchoolSettingFinished. The outcome comes from what the filling methods stored: an error
 * first, then a setting staged for later, then the one already held. The filling methods
 * themselves start no fetch and emit no signal.
 */
#include "schoolsettingmanager.h"

#include "NuvCommonEngine/fetchgate.h"

#include <QCoreApplication>

namespace Org {

namespace {
// The pages keep the setting in both kinds of shared pointer; both share the one object.
QSharedPointer<SchoolSettingInfo> toQSharedPointer(const std::shared_ptr<SchoolSettingInfo> &setting)
{
    if (!setting)
        return {};
    // The custom deleter owns a copy of the std::shared_ptr and only releases that share. With the
    // default deleter both pointer kinds would delete the same object. The lambda is mutable
    // because reset changes its captured copy.
    return QSharedPointer<SchoolSettingInfo>(setting.get(),
                                             [keep = setting](SchoolSettingInfo *) mutable { keep.reset(); });
}
} // namespace

SchoolSettingManager *SchoolSettingManager::getInstance()
{
    static SchoolSettingManager *manager = new SchoolSettingManager;
    return manager;
}

void SchoolSettingManager::registerMetaTypes()
{
    // The names are those used in signal signatures, so that queued connections can look the types
    // up by text.
    qRegisterMetaType<QSharedPointer<Org::SchoolSettingInfo>>("QSharedPointer<Org::SchoolSettingInfo>");
    qRegisterMetaType<std::shared_ptr<Org::SchoolSettingInfo>>("std::shared_ptr<Org::SchoolSettingInfo>");
    qRegisterMetaType<Org::SeatDetailResponsePod>("Org::SeatDetailResponsePod");
    qRegisterMetaType<Org::SchoolSettingInfo::SubjectInfo>("Org::SchoolSettingInfo::SubjectInfo");
}

SchoolSettingManager::SchoolSettingManager(QObject *parent) : QObject(parent)
{
    registerMetaTypes();
    // Qt cannot move an object that has a parent, hence the first test. Without an application
    // object the manager stays in the thread that created it.
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    m_gate = new NuvEngine::FetchGate(this);
}

std::shared_ptr<SchoolSettingInfo> SchoolSettingManager::getShoolSettingInfo(quint64 schoolId, bool refresh)
{
    // Read before the fetch starts, so a refresh returns the old setting, or null, and the new one
    // is available once the signal arrives.
    const std::shared_ptr<SchoolSettingInfo> held = m_settings.value(schoolId);
    if (!held || refresh)
        startFetch(schoolId);
    return held;
}

QFuture<QSharedPointer<SchoolSettingInfo>> SchoolSettingManager::getShoolSettingInfoAsync(quint64 schoolId,
                                                                                        bool isOwnSchool)
{
    NuvUtils::QFuturePromise<QSharedPointer<SchoolSettingInfo>> promise;
    const std::shared_ptr<SchoolSettingInfo> held = m_settings.value(schoolId);
    // For the user's own school a held setting is not enough: the future waits for a fetch even
    // then.
    if (held && !isOwnSchool) {
        promise.finish(toQSharedPointer(held));
        return promise.future();
    }
    // Queued before startFetch so that finishFetch finds it. When a fetch for the school is
    // already running, startFetch does nothing and this promise shares its result: two calls in a
    // row give two futures, one fetch and one signal.
    m_waiting[schoolId].append(promise);
    startFetch(schoolId);
    return promise.future();
}

std::shared_ptr<SchoolSettingResultCodeInfo> SchoolSettingManager::getSchoolSettingResultCodeInfo(quint64 schoolId) const
{
    return m_resultCodes.value(schoolId);
}

bool SchoolSettingManager::canShowClassCount(quint64 schoolId, quint64 courseId) const
{
    return m_showClassCount.value(qMakePair(schoolId, courseId), true);
}

void SchoolSettingManager::addSchoolSetting(const std::shared_ptr<SchoolSettingInfo> &setting)
{
    if (!setting)
        return;
    const quint64 schoolId = setting->getSchoolId();
    m_settings.insert(schoolId, setting);
    // A staged setting or error left behind would win over this one in finishFetch at the next
    // refresh. A fetch already under way is not stopped; it finishes with the setting added here.
    m_laterSettings.remove(schoolId);
    m_fetchErrors.remove(schoolId);
}

void SchoolSettingManager::addSchoolSettingLater(const std::shared_ptr<SchoolSettingInfo> &setting)
{
    if (!setting)
        return;
    m_laterSettings.insert(setting->getSchoolId(), setting);
    // finishFetch looks at errors first, so an old error would hide the staged setting.
    m_fetchErrors.remove(setting->getSchoolId());
}

void SchoolSettingManager::setSchoolSettingFetchError(quint64 schoolId, int networkError, int errorNo,
                                                      const QString &errorString)
{
    // The error stays after a fetch has reported it, so repeated fetches fail alike, whereas a
    // staged setting is used up by one fetch. A held setting remains readable meanwhile.
    m_fetchErrors.insert(schoolId, FetchError{networkError, errorNo, errorString});
    m_laterSettings.remove(schoolId);
}

void SchoolSettingManager::removeSchoolSetting(quint64 schoolId)
{
    // A stored fetch error and the result-code record are kept. A fetch under way then finds no
    // setting, and its futures are cancelled.
    m_settings.remove(schoolId);
    m_laterSettings.remove(schoolId);
}

void SchoolSettingManager::setSchoolSettingResultCodeInfo(quint64 schoolId,
                                                          const std::shared_ptr<SchoolSettingResultCodeInfo> &info)
{
    if (info)
        m_resultCodes.insert(schoolId, info);
    else
        m_resultCodes.remove(schoolId);
}

void SchoolSettingManager::setCanShowClassCount(quint64 schoolId, quint64 courseId, bool canShow)
{
    m_showClassCount.insert(qMakePair(schoolId, courseId), canShow);
}

void SchoolSettingManager::reset()
{
    m_gate->cancel();
    m_gate->setHeld(false);
    // Callers may still hold these futures; dropping the promises without cancelling would leave
    // them without an outcome.
    for (auto &promises : m_waiting) {
        for (auto &promise : promises)
            promise.cancel();
    }
    m_waiting.clear();
    // An id left in here would make startFetch turn away later fetches for that school.
    m_inFlight.clear();
    m_settings.clear();
    m_laterSettings.clear();
    m_fetchErrors.clear();
    m_resultCodes.clear();
    m_showClassCount.clear();
    m_fetchCount = 0;
}

void SchoolSettingManager::startFetch(quint64 schoolId)
{
    // Requests that join a running fetch are not counted in m_fetchCount.
    if (m_inFlight.contains(schoolId))
        return;
    m_inFlight.insert(schoolId);
    ++m_fetchCount;
    m_gate->post([this, schoolId] { finishFetch(schoolId); });
}

void SchoolSettingManager::finishFetch(quint64 schoolId)
{
    // The school is released and its promises are moved out before anyone is told, so a slot that
    // asks again starts a new fetch and does not alter the list being walked below.
    m_inFlight.remove(schoolId);
    QList<NuvUtils::QFuturePromise<QSharedPointer<SchoolSettingInfo>>> waiting = m_waiting.take(schoolId);

    std::shared_ptr<SchoolSettingInfo> setting;
    FetchError error;
    if (m_fetchErrors.contains(schoolId)) {
        error = m_fetchErrors.value(schoolId);
    } else if (m_laterSettings.contains(schoolId)) {
        // The staged setting becomes the held one. The next fetch finds nothing staged and answers
        // with the held setting again.
        setting = m_laterSettings.take(schoolId);
        m_settings.insert(schoolId, setting);
    } else {
        setting = m_settings.value(schoolId);
        // Both error numbers stay 0 here. As success is reported as 0 and 1, a receiver has to
        // check errorNo too, not the network error alone.
        if (!setting)
            error.errorString = QStringLiteral("No setting is known for school %1").arg(schoolId);
    }

    for (auto &promise : waiting) {
        // A failed fetch has no setting to give: the future is cancelled, never finished with null.
        if (setting)
            promise.finish(toQSharedPointer(setting));
        else
            promise.cancel();
    }
    // Emitted after m_settings is updated and the futures are settled, so a slot can read the new
    // setting directly.
    if (setting)
        emit getSchoolSettingFinished(schoolId, 0, 1, QString());
    else
        emit getSchoolSettingFinished(schoolId, error.networkError, error.errorNo, error.errorString);
}

} // namespace Org

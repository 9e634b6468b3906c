#pragma once

#include "schoolsettinginfo.h"
#include "schoolsettingresultcodeinfo.h"

#include "NuvUtils/qfuturepromise.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QString>

#include <memory>

namespace NuvEngine {
class FetchGate;
}

namespace Org {

// The school settings the client has fetched, held in memory. A setting held now is answered at
// once; a fetch completes later from the event loop and is announced by getSchoolSettingFinished
// (success: network error 0 and error number 1). GUI thread only.
class SchoolSettingManager : public QObject
{
    Q_OBJECT
public:
    // The error number of a fetch for a school the manager cannot find.
    static constexpr int kErrNoUnknownSchool = 0;

    static SchoolSettingManager *getInstance();
    static void registerMetaTypes();

    // The setting held for the school, null when none is held; a missing setting (or, with
    // refresh, any) is fetched, and getSchoolSettingFinished tells when it arrived.
    std::shared_ptr<SchoolSettingInfo> getShoolSettingInfo(quint64 schoolId, bool refresh = false);
    // The setting as a future: finished at once when held (and isOwnSchool is false), else
    // fetched; a failed fetch cancels the future (and getSchoolSettingFinished carries the error).
    QFuture<QSharedPointer<SchoolSettingInfo>> getShoolSettingInfoAsync(quint64 schoolId, bool isOwnSchool);
    // The result-code record of the school, null when none.
    std::shared_ptr<SchoolSettingResultCodeInfo> getSchoolSettingResultCodeInfo(quint64 schoolId) const;
    // Whether lesson rows of the course show their student count (true unless turned off).
    bool canShowClassCount(quint64 schoolId, quint64 courseId) const;

    // --- Filling (host and tests) ---

    // Held now.
    void addSchoolSetting(const std::shared_ptr<SchoolSettingInfo> &setting);
    // What a fetch for its school finds (the held setting, if any, stays until then).
    void addSchoolSettingLater(const std::shared_ptr<SchoolSettingInfo> &setting);
    // A fetch for the school fails with these values (until a setting is added for it).
    void setSchoolSettingFetchError(quint64 schoolId, int networkError, int errorNo,
                                    const QString &errorString);
    void removeSchoolSetting(quint64 schoolId);
    void setSchoolSettingResultCodeInfo(quint64 schoolId,
                                        const std::shared_ptr<SchoolSettingResultCodeInfo> &info);
    void setCanShowClassCount(quint64 schoolId, quint64 courseId, bool canShow);
    // Number of fetches started so far (a test checks that a query did or did not fetch).
    int fetchCount() const { return m_fetchCount; }

    NuvEngine::FetchGate *fetchGate() const { return m_gate; }
    void reset();

signals:
    void getSchoolSettingFinished(quint64 schoolId, int networkError, int errorNo, const QString &errorString);

private:
    struct FetchError
    {
        int networkError = 0;
        int errorNo = kErrNoUnknownSchool;
        QString errorString;
    };

    explicit SchoolSettingManager(QObject *parent = nullptr);
    void startFetch(quint64 schoolId);
    void finishFetch(quint64 schoolId);

    NuvEngine::FetchGate *m_gate = nullptr;
    QHash<quint64, std::shared_ptr<SchoolSettingInfo>> m_settings;
    QHash<quint64, std::shared_ptr<SchoolSettingInfo>> m_laterSettings;
    QHash<quint64, FetchError> m_fetchErrors;
    QHash<quint64, std::shared_ptr<SchoolSettingResultCodeInfo>> m_resultCodes;
    QHash<QPair<quint64, quint64>, bool> m_showClassCount;
    // One fetch per school at a time; every future asked meanwhile waits for it.
    QHash<quint64, QList<NuvUtils::QFuturePromise<QSharedPointer<SchoolSettingInfo>>>> m_waiting;
    QSet<quint64> m_inFlight;
    int m_fetchCount = 0;
};

} // namespace Org

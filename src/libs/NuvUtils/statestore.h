#pragma once

#include "appendixdatapod.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QString>

// The client's shared state of the session: small facts that several pages need and no engine
// owns. Lives for the process; the getters and setters may be called from any thread, the
// signals are emitted on the thread that made the change.
class StateStore : public QObject
{
    Q_OBJECT
public:
    static StateStore *instance();

    // The brief information of a school as JSON object text, empty when none is known. It may say
    // {"storageLimited": true} or {"storageUsed": N, "storageTotal": M} (see BizUtils).
    QString getSchoolInfoBrief(quint64 schoolId) const;
    void setSchoolInfoBrief(quint64 schoolId, const QString &brief);

    // Which school a course belongs to, as the pages learnt it; 0 when unknown.
    void upsertCourseSchoolId(quint64 courseId, quint64 schoolId);
    quint64 courseSchoolId(quint64 courseId) const;

    // Drops everything (tests).
    void clear();

signals:
    // A local recording of the class has been written.
    void signalLocalRecordVideoGenerated(quint64 classId);
    // A real-time push of the session; the flags say how the pages are to take it (the second:
    // whether a page still loading is to get it once loaded).
    void signalRealTimeUpdate(QSharedPointer<AppendixDataPod> push, bool notify, bool replay);

private:
    StateStore() = default;

    mutable QMutex m_mutex;
    QHash<quint64, QString> m_schoolInfoBriefs;
    QHash<quint64, quint64> m_courseSchoolIds;
};

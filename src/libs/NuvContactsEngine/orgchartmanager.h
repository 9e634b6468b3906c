#pragma once

#include "orgschoolinfo.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>

// The organisations of the signed-in user, held in memory. GUI thread only.
class OrgChartManager : public QObject
{
    Q_OBJECT
public:
    static OrgChartManager *instance();

    // The user's organisations in the order the host gave them. The flag (refresh) is accepted;
    // the list held is always the answer.
    QList<QSharedPointer<Org::SchoolInfo>> getSchoolInfos(bool refresh = false) const;
    // The default organisation, null when there is none.
    QSharedPointer<Org::SchoolInfo> getDefaultSchoolInfo(bool refresh = false) const;

    // --- Filling (host and tests) ---
    void setSchoolInfos(const QList<QSharedPointer<Org::SchoolInfo>> &schools);
    // 0 for no default; an id that is not in the list gives no default either.
    void setDefaultSchoolId(quint64 schoolId);
    void reset();

private:
    explicit OrgChartManager(QObject *parent = nullptr);

    QList<QSharedPointer<Org::SchoolInfo>> m_schools;
    quint64 m_defaultSchoolId = 0;
};

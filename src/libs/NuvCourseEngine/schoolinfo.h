#pragma once

#include "courseenginetypes.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace NuvEngine {

// The course engine's record of a school.
struct SchoolInfo
{
    quint64 schoolId = 0;
    QString name;
    ServiceType service = ServiceTypeNone;

    ServiceType serviceType() const { return service; }
};

using SchoolInfoPtr = QSharedPointer<SchoolInfo>;

} // namespace NuvEngine

Q_DECLARE_METATYPE(QSharedPointer<NuvEngine::SchoolInfo>)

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
    // The signed-in user's identity code in the school; 2 and 255 mean the user is not
    // authorised to manage the school's lessons. 0 while the record does not say.
    qint32 identityCode = 0;

    ServiceType serviceType() const { return service; }
};

using SchoolInfoPtr = QSharedPointer<SchoolInfo>;

} // namespace NuvEngine

Q_DECLARE_METATYPE(QSharedPointer<NuvEngine::SchoolInfo>)

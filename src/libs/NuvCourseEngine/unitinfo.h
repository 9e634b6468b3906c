#pragma once

#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace NuvEngine {

// A unit of a course, offered when a lesson is created.
struct UnitInfo
{
    quint64 id = 0;
    QString name;
};

using UnitInfoPtr = QSharedPointer<UnitInfo>;
using UnitInfoList = QVector<UnitInfoPtr>;

} // namespace NuvEngine

Q_DECLARE_METATYPE(QSharedPointer<NuvEngine::UnitInfo>)

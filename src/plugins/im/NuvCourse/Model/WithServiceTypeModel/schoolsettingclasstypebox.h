#pragma once

#include "enclasstype.h"

#include <QSharedPointer>

namespace Org {
class SchoolSettingInfo;
}

// A school's setting together with the kind of class a form works on.
class SchoolSettingClassTypeBox
{
public:
    SchoolSettingClassTypeBox(const QSharedPointer<Org::SchoolSettingInfo> &schoolSetting, EnClassType classType);

    quint64 schoolId() const;

    QSharedPointer<Org::SchoolSettingInfo> schoolSetting() const { return m_schoolSetting; }
    EnClassType classType() const { return m_classType; }

protected:
    QSharedPointer<Org::SchoolSettingInfo> m_schoolSetting;
    EnClassType m_classType;
};

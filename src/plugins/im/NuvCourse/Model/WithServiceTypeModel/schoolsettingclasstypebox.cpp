/*
 * Stores a school's setting with a class kind. The setting may be null, and the school id then
 * reads as 0.
 */
#include "schoolsettingclasstypebox.h"

#include "NuvContactsEngine/schoolsettinginfo.h"

SchoolSettingClassTypeBox::SchoolSettingClassTypeBox(const QSharedPointer<Org::SchoolSettingInfo> &schoolSetting,
                                                     EnClassType classType)
    : m_schoolSetting(schoolSetting)
    , m_classType(classType)
{
}

quint64 SchoolSettingClassTypeBox::schoolId() const
{
    return m_schoolSetting ? m_schoolSetting->getSchoolId() : 0;
}

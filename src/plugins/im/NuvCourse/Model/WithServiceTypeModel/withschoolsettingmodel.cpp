/*
 * Hands setting and class kind to SchoolSettingClassTypeBox; the ModelBase part is
 * default-constructed.
 */
#include "withschoolsettingmodel.h"

WithSchoolSettingModel::WithSchoolSettingModel(const QSharedPointer<Org::SchoolSettingInfo> &schoolSetting,
                                               EnClassType classType)
    : SchoolSettingClassTypeBox(schoolSetting, classType)
{
}

WithSchoolSettingModel::~WithSchoolSettingModel() = default;

/*
 * Gives the QObject parent to ServiceBase, and the setting and class kind to
 * WithSchoolSettingModel.
 */
#include "withschoolsettingservicemodel.h"

WithSchoolSettingServiceModel::WithSchoolSettingServiceModel(
    const QSharedPointer<Org::SchoolSettingInfo> &schoolSetting, EnClassType classType, QObject *parent)
    : ServiceBase(parent)
    , WithSchoolSettingModel(schoolSetting, classType)
{
}

WithSchoolSettingServiceModel::~WithSchoolSettingServiceModel() = default;

#include "withschoolsettingmodel.h"

#include <QLoggingCategory>

WithSchoolSettingModel::WithSchoolSettingModel(const QSharedPointer<Org::SchoolSettingInfo> &schoolSetting,
                                               EnClassType classType)
    : SchoolSettingClassTypeBox(schoolSetting, classType)
{
}

WithSchoolSettingModel::~WithSchoolSettingModel()
{
    // Only where: the forms' models are short-lived and this marks when one goes.
    qInfo();
}

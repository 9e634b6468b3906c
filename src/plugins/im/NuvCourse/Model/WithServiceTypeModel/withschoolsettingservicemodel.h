#pragma once

#include "NuvWidgets/servicebase.h"
#include "withschoolsettingmodel.h"

// The service-model base of the create and edit forms for one school and kind of class.
class WithSchoolSettingServiceModel : public ServiceBase, public WithSchoolSettingModel
{
    Q_OBJECT
public:
    WithSchoolSettingServiceModel(const QSharedPointer<Org::SchoolSettingInfo> &schoolSetting, EnClassType classType,
                                  QObject *parent = nullptr);
    ~WithSchoolSettingServiceModel() override;
};

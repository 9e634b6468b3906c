#pragma once

#include "NuvWidgets/modelbase.h"
#include "schoolsettingclasstypebox.h"

// A model of the create and edit forms that carries the school's setting and the kind of class.
class WithSchoolSettingModel : public ModelBase, public SchoolSettingClassTypeBox
{
public:
    WithSchoolSettingModel(const QSharedPointer<Org::SchoolSettingInfo> &schoolSetting, EnClassType classType);
    WithSchoolSettingModel(const WithSchoolSettingModel &other) = default;
    WithSchoolSettingModel &operator=(const WithSchoolSettingModel &other) = default;
    ~WithSchoolSettingModel() override;

    bool isPublicClass() const { return m_classType == EnClassTypePublicClass; }
    bool isKeTang() const { return m_classType == EnClassTypeKeTang; }
};

#pragma once

#include <QtGlobal>

namespace Org {

// What the settings manager learnt about a school besides its setting.
class SchoolSettingResultCodeInfo
{
public:
    SchoolSettingResultCodeInfo() = default;
    SchoolSettingResultCodeInfo(int resultCode, bool educationBureau)
        : m_resultCode(resultCode), m_educationBureau(educationBureau)
    {
    }

    int resultCode() const { return m_resultCode; }
    // An education bureau's account creates no classes of its own.
    bool isEducationBureau() const { return m_educationBureau; }

    void setResultCode(int code) { m_resultCode = code; }
    void setEducationBureau(bool bureau) { m_educationBureau = bureau; }

private:
    int m_resultCode = 0;
    bool m_educationBureau = false;
};

} // namespace Org

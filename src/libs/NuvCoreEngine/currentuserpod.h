#pragma once

#include <QString>

namespace NuvEngine {

// The signed-in user as the core engine holds them.
struct CurrentUserPod
{
    quint64 uid = 0;
    // The account name (the telephone number of phone accounts).
    QString account;
    QString nickname;
    QString displayName;
    // The account is itself a school (an institution).
    bool isSchoolAccount = false;
    // School status of a school account: 1 and 3 are valid.
    quint8 schoolStatus = 0;
    // The account acts as a school's assistant.
    bool isSchoolAssistant = false;
};

} // namespace NuvEngine

#pragma once

#include <QString>

namespace NuvEngine {
namespace WebProxyEngine {

// A student to register for a class, as the registration request sends it.
struct _tagCourseStudentInfo
{
    QString nickname;
    QString account;
    quint64 uid = 0;
};

} // namespace WebProxyEngine
} // namespace NuvEngine

#pragma once

#include "coursestudentinfo.h"

#include <QList>
#include <QString>

namespace NuvEngine {

// Texts the web-proxy requests send.
class WebProxyHelper
{
public:
    // A compact JSON array of {"uid", "nickname", "account"}; the uid is a decimal text, so that
    // 64-bit ids arrive exactly.
    static QString makeJson(const QList<WebProxyEngine::_tagCourseStudentInfo> &students);

private:
    WebProxyHelper() = delete;
};

} // namespace NuvEngine

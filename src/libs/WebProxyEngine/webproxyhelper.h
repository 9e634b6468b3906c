#pragma once

#include "coursestudentinfo.h"

#include <QString>
#include <QVector>

namespace NuvEngine {

// Texts the web-proxy requests send.
class WebProxyHelper
{
public:
    // A compact JSON array of {"uid", "nickname", "account"}; the uid is a decimal text, so that
    // 64-bit ids arrive exactly.
    static QString makeJson(const QVector<WebProxyEngine::_tagCourseStudentInfo> &students);

private:
    WebProxyHelper() = delete;
};

} // namespace NuvEngine

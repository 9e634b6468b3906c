#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

namespace CommonPodsNs {

// One school of the signed-in user's list (NuvHttpResponseParser::parseRequestGetMySchoolList).
// The web-proxy layer knows it as NuvEngine::WebProxyEngine::SchoolItem.
struct SchoolItem
{
    quint64 schoolId = 0;
    QString name;
    QString secondText;
    // In the core engine's school record the third number is the entry's kind (1 the user's
    // personal space), the first and second its second and third numbers.
    int firstNumber = 0;
    int secondNumber = 0;
    int thirdNumber = 0;
};

} // namespace CommonPodsNs

Q_DECLARE_METATYPE(CommonPodsNs::SchoolItem)
Q_DECLARE_METATYPE(QVector<CommonPodsNs::SchoolItem>)

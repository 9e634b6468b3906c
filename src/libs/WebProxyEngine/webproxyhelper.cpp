/*
 * Serializes course students to JSON text, one object per student in list order, with duplicates
 * kept.
 */
#include "webproxyhelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace NuvEngine {

QString WebProxyHelper::makeJson(const QVector<WebProxyEngine::_tagCourseStudentInfo> &students)
{
    QJsonArray array;
    for (const auto &student : students) {
        array.append(QJsonObject{{QStringLiteral("uid"), QString::number(student.uid)},
                                 {QStringLiteral("nickname"), student.nickname},
                                 {QStringLiteral("account"), student.account}});
    }
    // An empty list gives "[]"; QJsonObject sorts its keys, so "account" comes out first.
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace NuvEngine

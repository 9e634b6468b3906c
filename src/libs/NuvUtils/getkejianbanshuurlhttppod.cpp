/*
 * Reads the address from the reply; a missing or non-string "url" leaves it empty.
 */
#include "getkejianbanshuurlhttppod.h"

#include <QJsonObject>
#include <QJsonValue>

GetKeJianBanShuUrlHttpPod::GetKeJianBanShuUrlHttpPod(const QJsonObject &data)
    : m_url(data.value(QStringLiteral("url")).toString())
{
}

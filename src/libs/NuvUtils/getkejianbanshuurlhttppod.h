#pragma once

#include <QString>

class QJsonObject;

// The reply record of the class-file share request: the address of a lesson's
// courseware-and-blackboard page, from "url" of the reply's "data" object.
struct GetKeJianBanShuUrlHttpPod
{
    GetKeJianBanShuUrlHttpPod() = default;
    explicit GetKeJianBanShuUrlHttpPod(const QJsonObject &data);

    QString m_url;
};

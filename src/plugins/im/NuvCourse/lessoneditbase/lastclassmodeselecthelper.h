#pragma once

#include <QString>
#include <QVector>

struct LastClassModeInfo
{
    quint64 uid = 0;
    int isNormalClass = 0;
};

// Whether each user's last class was a normal class, under the setting "ClassMode".
class LastClassModeSelectHelper
{
public:
    LastClassModeSelectHelper();

    void load();
    void save();
    bool getLastIsNormalClass(bool &isNormalClass) const;
    void setLastIsNormalClass(bool isNormalClass);

private:
    QString m_settingKey;
    QVector<LastClassModeInfo> m_records;
    bool m_loaded = false;
};

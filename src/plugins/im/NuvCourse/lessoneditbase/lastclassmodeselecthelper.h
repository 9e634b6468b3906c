#pragma once

#include <QString>
#include <QVector>

struct LastClassModeInfo
{
    quint64 uid = 0;
    int isNormalClass = 0;
};

// Whether each user's last class was a normal class, under the setting "ClassMode".
//
// Worker-safe: load and save may run on the worker pool (the settings store and the signed-in
// user may be read from any thread); the records are the helper's own, so one helper is used by
// one thread at a time.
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

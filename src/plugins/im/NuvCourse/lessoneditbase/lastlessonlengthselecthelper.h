#pragma once

#include <QString>
#include <QVector>

struct LastLessonLengthInfo
{
    quint64 uid = 0;
    int timeLength = 0;
};

// Each user's last lesson length, under the setting "lessonLength2Version". The unit is whatever
// the form that sets it counts in.
class LastLessonLengthSelectHelper
{
public:
    LastLessonLengthSelectHelper();

    void load();
    void save();
    int getLastTimeLength() const;
    void setLastTimeLength(int timeLength);

private:
    QString m_settingKey;
    QVector<LastLessonLengthInfo> m_records;
    bool m_loaded = false;
};

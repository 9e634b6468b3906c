#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

struct LastLessonLengthInfo
{
    quint64 uid = 0;
    int timeLength = 0;
};

// Each user's last lesson length, under the setting "lessonLength2Version". The unit is whatever
// the form that sets it counts in.
//
// Worker-safe: load and save may run on the worker pool (the settings store and the signed-in
// user may be read from any thread); the records are the helper's own, so one helper is used by
// one thread at a time.
class LastLessonLengthSelectHelper
{
public:
    LastLessonLengthSelectHelper();

    void load();
    void save();
    int getLastTimeLength() const;
    // Forms pass 64-bit durations; a length beyond the stored int range is clamped, with a warning.
    void setLastTimeLength(qint64 length);

private:
    QString m_settingKey;
    QVector<LastLessonLengthInfo> m_records;
    bool m_loaded = false;
};

#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QComboBox;

struct LastSchoolInfo
{
    quint64 uid = 0;
    quint64 schoolId = 0;
    QDateTime editTime;
    QString schoolIds; // the ids the combo box offered at the time, joined by ","
};

// Remembers, per user, the school last chosen in a school combo box and the schools it offered
// then, and restores that choice when a form opens. At most five users are kept.
//
// Worker-safe without a combo box: load, save, getLastSchoolId, getSchoolListItems and
// saveSelectedSchool with the offered ids may run on the worker pool (the settings store and the
// core engine's getters may be used from any thread; the records are the helper's own, so one
// helper is used by one thread at a time). What touches the combo box belongs to its thread.
class LastSchoolInfoSelectHelper
{
public:
    LastSchoolInfoSelectHelper();
    ~LastSchoolInfoSelectHelper();

    void setComboBox(QComboBox *comboBox);
    void setSettingName(const QString &settingName);

    void load();
    void save();
    void selectLastSchool();
    void saveSelectedSchool(quint64 schoolId, const QStringList &schoolIds);
    quint64 getLastSchoolId() const;
    bool selectSchool(quint64 schoolId);
    bool hasNewSchool(const QString &schoolIds) const;
    bool getSchoolListItems(QList<QPair<QString, quint64>> &items);

private:
    const int m_capacity;
    QList<LastSchoolInfo> m_records;
    QComboBox *m_comboBox = nullptr;
    QString m_settingName;
};

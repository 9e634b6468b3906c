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

#pragma once

#include <QMetaType>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QVector>

// Owns the student records of a CStudentListWidget, in the order they were added, and tells a
// model about every change (so that it can insert or update rows instead of resetting).
class CStudentListDataManager : public QObject
{
    Q_OBJECT
public:
    struct StudentInfoData
    {
        quint64 userId = 0;
        QString name;
        QPixmap avatar;
    };

    explicit CStudentListDataManager(QObject *parent = nullptr);
    ~CStudentListDataManager() override;

    void appendStudent(const StudentInfoData &data);
    // Renames the first record with that id; an unknown id changes nothing.
    void setStudentName(quint64 userId, const QString &name);
    int count() const;
    void clear();
    // Null when the row is outside the records; valid until the records change.
    const StudentInfoData *studentAt(int row) const;

signals:
    void studentAboutToBeAppended(int row);
    void studentAppended(int row);
    void studentChanged(int row);
    void aboutToBeCleared();
    void cleared();

private:
    QVector<StudentInfoData> m_students;
};

Q_DECLARE_METATYPE(CStudentListDataManager::StudentInfoData)

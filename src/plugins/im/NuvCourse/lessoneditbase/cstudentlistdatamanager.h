#pragma once

#include <QMetaType>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QVector>

// Owns the student records of a CStudentListWidget, in the order they were added.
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
    void setStudentName(quint64 userId, const QString &name);
    int count() const;
    void clear();
    // Null when the row is outside the records.
    StudentInfoData *studentAt(int row) const;

private:
    QVector<StudentInfoData *> m_students;
};

Q_DECLARE_METATYPE(CStudentListDataManager::StudentInfoData)

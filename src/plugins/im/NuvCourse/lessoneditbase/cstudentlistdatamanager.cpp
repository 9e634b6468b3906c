#include "cstudentlistdatamanager.h"

CStudentListDataManager::CStudentListDataManager(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<StudentInfoData>("CStudentListDataManager::StudentInfoData");
}

CStudentListDataManager::~CStudentListDataManager()
{
    clear();
}

void CStudentListDataManager::appendStudent(const StudentInfoData &data)
{
    m_students.append(new StudentInfoData(data));
}

void CStudentListDataManager::setStudentName(quint64 userId, const QString &name)
{
    for (StudentInfoData *student : qAsConst(m_students)) {
        if (student->userId == userId) {
            student->name = name;
            return;
        }
    }
}

int CStudentListDataManager::count() const
{
    return m_students.size();
}

void CStudentListDataManager::clear()
{
    qDeleteAll(m_students);
    m_students.clear();
}

CStudentListDataManager::StudentInfoData *CStudentListDataManager::studentAt(int row) const
{
    if (row < 0 || row >= m_students.size())
        return nullptr;
    return m_students.at(row);
}

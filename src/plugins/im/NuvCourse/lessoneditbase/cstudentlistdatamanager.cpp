/*
 * Keeps student records in a vector and signals before and after each append and clear, so that a
 * listener can bracket the change. Ids are not checked for duplicates when a record is added.
 */
#include "cstudentlistdatamanager.h"

CStudentListDataManager::CStudentListDataManager(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<StudentInfoData>("CStudentListDataManager::StudentInfoData");
}

CStudentListDataManager::~CStudentListDataManager() = default;

void CStudentListDataManager::appendStudent(const StudentInfoData &data)
{
    // The size before the append is the new record's row: with three records stored, both signals
    // carry 3.
    const int row = m_students.size();
    emit studentAboutToBeAppended(row);
    m_students.append(data);
    emit studentAppended(row);
}

void CStudentListDataManager::setStudentName(quint64 userId, const QString &name)
{
    for (int row = 0; row < m_students.size(); ++row) {
        if (m_students.at(row).userId == userId) {
            m_students[row].name = name;
            emit studentChanged(row);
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
    // Both signals are sent even when there is nothing to clear, so they stay paired.
    emit aboutToBeCleared();
    m_students.clear();
    emit cleared();
}

const CStudentListDataManager::StudentInfoData *CStudentListDataManager::studentAt(int row) const
{
    if (row < 0 || row >= m_students.size())
        return nullptr;
    return &m_students.at(row);
}

#include "lmscreatekejiemodel.h"

LMSCreateKeJieModel::LMSCreateKeJieModel(quint64 schoolId, quint64 courseId, quint64 classId, QObject *parent)
    : CreateClassServiceModel(parent)
{
    m_schoolId = schoolId;
    m_courseId = courseId;
    m_classId = classId;
    // The form is told its kind by the edit context, not here.
    m_classType = EnClassTypeNone;
}

LMSCreateKeJieModel::~LMSCreateKeJieModel() = default;

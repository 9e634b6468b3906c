#include "summaryafterclassstudent.h"

SummaryAfterClassStudent::SummaryAfterClassStudent(quint64 schoolId, quint64 lessonId, quint64 count,
                                                   CourseEvalSingle::ShowType showType, QWidget *parent)
    : NuvCustomNormalDialog(parent)
{
    setObjectName(QStringLiteral("SummaryAfterClassStudent"));
    setTitleText(qtTrId("ID_courseevalsingle_AfterClassEvaluation"));
    m_evaluation = new CourseEvalSingle(schoolId, lessonId, count, showType, this);
    setCenterWidget(m_evaluation);
    setFixedSize(448, 340);
    connect(m_evaluation, &CourseEvalSingle::signalClose, this, &QWidget::close);
}

SummaryAfterClassStudent::~SummaryAfterClassStudent() = default;

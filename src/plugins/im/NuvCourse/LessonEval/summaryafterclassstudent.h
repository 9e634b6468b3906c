#pragma once

#include "courseevalsingle.h"

#include "NuvWidgets/nuvcustomnormaldialog.h"

// A student's own evaluation after class: a fixed 448 by 340 frame around one CourseEvalSingle
// built from the same arguments; the frame closes when the evaluation is done and when the user
// is signed out by a kick-out.
class SummaryAfterClassStudent : public NuvCustomNormalDialog
{
    Q_OBJECT
public:
    // The frame type of the student's evaluation.
    static constexpr int FrameType = 4;

    SummaryAfterClassStudent(quint64 schoolId, quint64 lessonId, quint64 count,
                             CourseEvalSingle::ShowType showType, QWidget *parent);
    ~SummaryAfterClassStudent() override;

    CourseEvalSingle *evaluation() const { return m_evaluation; }

private:
    CourseEvalSingle *m_evaluation = nullptr;
};

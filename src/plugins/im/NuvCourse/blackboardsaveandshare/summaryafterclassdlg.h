#pragma once

#include "LessonEval/blackboardsaveandshareoreval.h"

#include "NuvWidgets/nuvcustomnormaldialog.h"

#include <vector>

// The after-class summary of a lesson: the frame around the page BlackboardSaveAndShare, whose
// signals set the title bar and whose save-and-share view the title bar's clicks bring back.
// Opened without a nested loop (NuvModal::open); what init was given stays readable.
class SummaryAfterClassDlg : public NuvCustomNormalDialog
{
    Q_OBJECT
public:
    // The summary's modes as the main page opens them (the bits of BlackboardSaveAndShare).
    enum EnMode { ModeEvaluation = 18, ModeWhiteboard = 34 };

    explicit SummaryAfterClassDlg(QWidget *parent);
    ~SummaryAfterClassDlg() override;

    void init(quint64 schoolId, quint64 courseId, quint64 lessonId, const QString &lessonName, int mode,
              std::vector<BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA> students);

    quint64 schoolId() const { return m_schoolId; }
    quint64 courseId() const { return m_courseId; }
    quint64 lessonId() const { return m_lessonId; }
    QString lessonName() const { return m_lessonName; }
    int mode() const { return m_mode; }
    const std::vector<BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA> &students() const { return m_students; }

private:
    quint64 m_schoolId = 0;
    quint64 m_courseId = 0;
    quint64 m_lessonId = 0;
    QString m_lessonName;
    int m_mode = 0;
    std::vector<BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA> m_students;
};

#pragma once

#include "blackboardsaveandshareoreval.h"

#include "NuvWidgets/nuvcustomnormaldialog.h"

#include <QStringList>

#include <vector>

class QLabel;

// The after-class summary of a lesson (the evaluation of its students, or its whiteboard files).
// Not built yet: the dialog says so and shows which lesson and how many students it was given.
// What it was asked is kept (calls(), the getters) so that the pages' tests can read it.
class SummaryAfterClassDlg : public NuvCustomNormalDialog
{
    Q_OBJECT
public:
    // The summary's modes as the main page opens them.
    enum EnMode { ModeEvaluation = 18, ModeWhiteboard = 34 };

    explicit SummaryAfterClassDlg(QWidget *parent);
    ~SummaryAfterClassDlg() override;

    void init(quint64 schoolId, quint64 courseId, quint64 lessonId, const QString &lessonName, int mode,
              const std::vector<BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA> &students);

    quint64 schoolId() const { return m_schoolId; }
    quint64 courseId() const { return m_courseId; }
    quint64 lessonId() const { return m_lessonId; }
    QString lessonName() const { return m_lessonName; }
    int mode() const { return m_mode; }
    const std::vector<BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA> &students() const { return m_students; }
    // "init:<lesson id>:<mode>:<number of students>" for each init, in order.
    QStringList calls() const { return m_calls; }

private:
    quint64 m_schoolId = 0;
    quint64 m_courseId = 0;
    quint64 m_lessonId = 0;
    QString m_lessonName;
    int m_mode = 0;
    std::vector<BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA> m_students;
    QStringList m_calls;
    QLabel *m_lessonLabel = nullptr;
    QLabel *m_countLabel = nullptr;
};

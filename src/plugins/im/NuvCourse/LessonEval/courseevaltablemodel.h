/*
 * Declares the table model that stands between the evaluation page, which owns the student
 * records, and the views and cell editors that show and change them.
 */
#pragma once

#include "LessonEval/courseevalroles.h"
#include "LessonEval/blackboardsaveandshareoreval.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

class CourseEvalStudents;

// The evaluation table of a lesson's students: rows are copies of the page's records of the shown
// tab, and every edit goes to the row and to the page's record of the same student.
class CourseEvalTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using StudentData = BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA;

    explicit CourseEvalTableModel(CourseEvalStudents *parent);
    ~CourseEvalTableModel() override;

    // Shows the attended tab for true, the absent tab for false.
    void updateData(bool bPresent, bool bReset);
    void setDisable(bool disable);
    bool isDisable() const { return m_bDisable; }
    // Counts the shown tab only, not the whole lesson.
    int count() const { return int(m_vecData.size()); }
    // Row numbers of the shown tab; they go stale with the next sort or tab change.
    QList<int> selectedRows() const;
    // Not a plain getter: it also lowers need-release.
    QString getStudentInfoJson();
    bool hasComment() const;
    bool hasScore() const;
    void resetCommentChanged();
    // Raises need-release again after a release that did not go through.
    void restoreNeedRelease();

    static int presentShown(quint32 presentStatus);
    // True when the attended, late or left-early bit is set; otherwise the student belongs to the
    // absent tab.
    static bool onAttendedTab(quint32 presentStatus);
    static bool isEvaluated(const StudentData &student);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

public slots:
    void onHeaderCheckBoxClicked(bool state);
    void onBatchEdit(int score, QString comment);
    void onGetStudentCommentFinished(QByteArray replyJsonData, int networkError, int errorNo, QString errorString);

signals:
    // Sent for rows changed by the header tick, not for a tick on a single row.
    void rowStatusChanged(int row, bool state);
    void signal_getStudentCommentFinished();
    void signal_noSelectAll();
    void signal_hasSelected(bool);
    void signal_setDisable(bool);
    void signal_bNeedRelase(bool);
    void signal_sortvector();

private slots:
    void slot_sortvector();

private:
    void sortVector();
    void openEditors(bool scoreToo);
    std::vector<StudentData> &students() const;
    StudentData *studentOf(quint64 uid) const;
    bool anyMarked() const;
    void setNeedRelease();

    // Must outlive every call that reads the records, as they live in the page.
    CourseEvalStudents *m_pEvalStudents = nullptr;
    bool m_bPresent = false;
    // Copies of the shown tab's records; their order may differ from the page's, so match by
    // studentUid, never by position.
    std::vector<StudentData> m_vecData;
    bool m_bDisable = false;
    // Raised by changed scores or comments, lowered by getStudentInfoJson().
    bool m_bNeedRelease = false;
    // The last header tick handled; reset to false when a single row's mark changes.
    bool m_bHeaderState = false;
};

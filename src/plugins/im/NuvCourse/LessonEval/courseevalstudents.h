#pragma once

#include "LessonEval/blackboardsaveandshareoreval.h"

#include "NuvCoreEngine/statisticstimeinfo.h"

#include <QList>
#include <QMap>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

class CourseCommentEditor;
class CourseEvalTableModel;

namespace Ui {
class CourseEvalStudents;
}

// The page on which a teacher evaluates every student of one lesson after class: the attended and
// absent tabs, the table of the shown tab, batch evaluation and the release.
class CourseEvalStudents : public QWidget
{
    Q_OBJECT
public:
    using StudentList = std::vector<BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA>;

    static CourseEvalStudents *create(QWidget *parent, quint64 schoolId, quint64 courseId, quint64 classroomId,
                                      const QString &lessonName, StudentList students,
                                      bool openedOnClassroomExit);

    explicit CourseEvalStudents(QWidget *parent = nullptr);
    ~CourseEvalStudents() override;

    void init(quint64 schoolId, quint64 courseId, quint64 classroomId, const QString &lessonName,
              const StudentList &students, bool openedOnClassroomExit);

    quint64 getSchoolId() const { return m_schoolId; }
    quint64 getClassroomId() const { return m_classroomId; }
    StudentList *getStudentData() { return &m_studentData; }
    void sortStudentData();
    void openPersistentEditor(const QModelIndex &index);
    void setMinSize(int width, int height);
    void setMaxSize(int width, int height);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void batchEdit(int score, QString comment);
    void selectionChanged(bool allSelected);
    void updateStudentComment(qulonglong schoolId, qulonglong classroomId, QString studentInfo);
    void signal_headerShow(bool bshow);
    void signal_showMaxInput(QString);
    void signal_showTitle(bool);
    void signal_CommentOK();
    void signal_onBatch(bool);

public slots:
    void onRowStatusChanged(int row, bool state);
    void slot_modelUpdateDataFinished();
    void slot_noSelectAll();
    void slot_hasSelected(bool);
    void slot_bNeedRelase(bool);
    void onUpdateStudentComment(qulonglong schoolId, qulonglong classroomId, QString studentInfo);
    void onUpdateStudentCommentFinished(int networkError, int errorNo, QString errorString);
    void slot_valueChanged(int);
    // A cell editor took the focus or the pointer; the comment it carries is not needed.
    void slot_edit_focusIn(const QString &comment = QString());
    void slot_delete_editer(CourseCommentEditor *editptr, CourseCommentEditor *sendptr, QString strcomment);
    void slot_hide_editer();
    // A press elsewhere on the summary: the floating comment editors give up their focus.
    void slot_focusOut();
    void onGetClassTimeStatisticsAll(qulonglong schoolId, qulonglong classroomId,
                                     std::map<quint64, NuvEngine::StatisticsTimeInfo> presentPersons);

private slots:
    void slot_commentEditor_Change();
    void on_batchButton_clicked();
    void on_batch_cancel_clicked();
    void on_batch_ok_clicked();
    void on_okButton_clicked();
    void slot_tabSelectChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUpTable();
    void updateTabCount();
    void updateBatchButton();
    void enterBatchMode();
    void exitBatchMode();
    void restyleCheckedTab(const QString &name);
    void trackCourseEval();
    void commitFloatingEditors();
    bool rowNearView(int row) const;
    void openPendingEditors();
    void writeFloatingComment(quint64 uid, const QString &text, const QPointer<CourseCommentEditor> &cell);

    Ui::CourseEvalStudents *ui = nullptr;
    quint64 m_schoolId = 0;
    quint64 m_courseId = 0;
    quint64 m_classroomId = 0;
    QString m_lessonName;
    bool m_bHasSelected = false;
    int m_nScrollValue = 0;
    std::map<CourseCommentEditor *, int> m_editorMap;
    // The student each floating editor writes for: its cell editor may be rebuilt under it.
    QMap<CourseCommentEditor *, quint64> m_editorStudent;
    StudentList m_studentData;
    // Cells whose editors wait until their row scrolls into view: editors are what a row costs.
    QList<QPersistentModelIndex> m_pendingEditors;
    CourseEvalTableModel *m_pModel = nullptr;
    bool m_bBatchSet = false;
    bool m_bOpenedOnClassroomExit = false;
};

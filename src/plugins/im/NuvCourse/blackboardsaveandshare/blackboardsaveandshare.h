#pragma once

#include "LessonEval/blackboardsaveandshareoreval.h"

#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/snapshotlesson.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class CourseEvalStudents;
class QLabel;

namespace Ui {
class BlackboardSaveAndShare;
}

// The page of the after-class summary: the lesson header above the board files of the lesson
// (page 0) or the evaluation of its students (page 1). Its mode decides which pages exist, which
// shows and how the dialog's title bar looks; the page tells the dialog by signals.
class BlackboardSaveAndShare : public QWidget
{
    Q_OBJECT
public:
    // Bits of the mode. The entry bits say where the summary was opened, the view bits what it shows.
    enum EnModeBits {
        EntryMask = 3,
        EntryClassroomExit = 1,
        EntryCoursePages = 2,
        ViewMask = 60,
        ViewEvaluation = 4,
        ViewSaveAndShare = 8,
        ViewEvaluationOnly = 16,
        ViewSaveAndShareOnly = 32,
    };
    // The looks of the header: black bold name, grey small name, grey large name.
    enum EnHeaderStyle { HeaderSummary = 0, HeaderCompact = 1, HeaderSaveAndShare = 2 };
    // The heights of the dialog's title bar that go with the two kinds of view.
    enum EnTitleHeight { TitleHeightEvaluation = 52, TitleHeightSaveAndShare = 56 };
    enum EnStackPage { PageSaveAndShare = 0, PageEvaluation = 1 };

    explicit BlackboardSaveAndShare(QWidget *parent);
    ~BlackboardSaveAndShare() override;

    void init(quint64 schoolId, quint64 courseId, quint64 lessonId, const QString &lessonName, int mode,
              std::vector<BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA> students);
    void showSaveView();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signal_hideGoBackBtn(bool hide);
    void signal_disableGoBackBtn(bool disable);
    void signal_disableCloseBtn(bool disable);
    void signal_changeTitle(QString title);
    void signal_titleHeightChange(int iheight);
    void signal_mousePress();

public slots:
    void slot_commentOK();
    void slot_onBatch(bool on);
    void slot_showTitle(bool show);
    void slot_showToast(QString text);
    void updateListenerAvatar(std::vector<quint64> users);

private slots:
    void on_btn_openeval_clicked();

private:
    void initLessonInfo();
    void fillHeader(const NuvEngine::SnapshotLessonPtr &lesson, const NuvEngine::LessonInfoPtr &info);
    void showLessonName();
    void updateView();
    void setHeaderStyle(int level);
    void setTitle(const char *id);
    void loadAvatar();

    Ui::BlackboardSaveAndShare *ui = nullptr;
    int m_mode = 0;
    QString m_lessonName;
    quint64 m_lessonId = 0;
    quint64 m_teacherUid = 0;
    int m_studentCount = 0;
    QLabel *m_reportLabel = nullptr;
    int m_avatarSize = 0;
    // The name the header shows, before it is elided.
    QString m_headerName;
    QPointer<CourseEvalStudents> m_evaluation;
};

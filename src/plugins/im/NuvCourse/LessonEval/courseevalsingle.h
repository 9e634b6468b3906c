#pragma once

#include "NuvCourseEngine/lessoninfo.h"

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <vector>

namespace Ui {
class CourseEvalSingle;
}

// A student's rating of a lesson's teacher after class: zero to five stars and a comment. The
// panel fetches the user's earlier rating, lets them set or change it and sends it back; a
// rating with a comment opens read-only until "re-edit". Once the lesson has ended (state 3) a
// panel of ShowTypeNormal only shows the rating.
class CourseEvalSingle : public QDialog
{
    Q_OBJECT
public:
    enum ShowType {
        ShowTypeNormal = 0,   // locked once the lesson has ended
        ShowTypeEditable = 1, // stays editable after the lesson's end
    };

    // The highest score: the score editor's number of stars.
    static constexpr int MaxScore = 5;

    CourseEvalSingle(quint64 schoolId, quint64 classroomId, quint64 studentCount, ShowType showType,
                     QWidget *parent);
    ~CourseEvalSingle() override;

    quint64 schoolId() const { return m_schoolId; }
    quint64 lessonId() const { return m_classroomId; }
    quint64 count() const { return m_studentCount; }
    ShowType showType() const { return m_showType; }

signals:
    // The user is done: the rating was saved, or an unchanged saved rating was confirmed.
    void signal_close();
    // Declared for the hosts that listen to it; the panel never emits it.
    void batchEdit(int score, QString comment);

private slots:
    void slot_close();
    void onScoreChanged();
    void onTextChanged();
    void on_btnredo_clicked();
    void on_btn_ok_clicked();
    void onGetTeacherCommentFinished(QByteArray replyJsonData, int networkError, int errorNo, QString errorString);
    void onUpdateTeacherCommentFinished(int networkError, int errorNo, QString errorString);
    void updateListenerAvatar(std::vector<quint64> users);
    void slot_showMaxInput(QString message);

private:
    void resetOkButtonStatus();
    // Fills the stars and the comment; a saved comment shows the rating read-only, "Edit again" beside it.
    void showRating(int score, const QString &comment);
    void initFromServer();
    void initLessonInfo();
    // The lesson name, teacher and time from the detail record (null: all empty).
    void fillHeader(const NuvEngine::LessonInfoPtr &detail);
    // Nothing but the frame's close button can be pressed on an ended lesson shown normally.
    void applyLock();

    int m_nLessonState = -1;
    Ui::CourseEvalSingle *ui = nullptr;
    quint64 m_schoolId = 0;
    quint64 m_classroomId = 0;
    quint64 m_studentCount = 0;
    quint64 m_teacherUid = 0;
    quint64 m_courseId = 0;
    int m_nScore = 0;
    QString m_comment;
    ShowType m_showType = ShowTypeNormal;
    // The window the toasts stand over; it may close while the rating is shown.
    QPointer<QWidget> m_pParent;
    // An update is on its way: a second OK would send the rating twice.
    bool m_bUpdating = false;
};

#pragma once

#include "publiclessondetaildialog.h"

#include <QObject>
#include <QString>

class QJsonArray;
class QPushButton;
class QTimer;
class QWidget;
struct ConfereeReply;

// What the user does from the public lesson detail: register for a class found by search and
// enter it (after a short refresh of the search record), edit it, delete it before its start, and
// hand its playback, report, courseware and board, and evaluation over to the host. Holds the
// button bar and the rights the last fill found; a child of the dialog, which it works for.
class PublicLessonActions : public QObject
{
    Q_OBJECT
public:
    explicit PublicLessonActions(PublicLessonDetailDialog *dialog);

    // The bar under the rows: the enter button in the search scene, else delete and ok.
    QWidget *createButtonBar();

    void setSearchRecord(const NuvEngine::PublicCourseSearchResult &result) { m_lessonInfo = result; }
    const NuvEngine::PublicCourseSearchResult &searchRecord() const { return m_lessonInfo; }
    bool isResearching() const { return m_researching; }
    LessonEditType editType() const { return m_lessonEditType; }
    void setLessonStatus(int status) { m_lessonStatus = status; }
    void setSchoolRights(bool allowLiveAndPlayback, bool allowAddAssistant);

    // Which buttons show and what the ok button does, from the school and lesson records.
    void setButtons(const NuvEngine::SchoolInfo &school, const NuvEngine::LessonInfo &lesson);
    void updateEnterButton();

    // The after-class entries; the area is filled again by `fillEntries`, which answers how many
    // it shows.
    void setEntries(bool playback, bool studyReport);
    void setBoardEntry(bool board) { m_showKeJianBanShuBtn = board; }
    int fillEntries(const QString &reportText);

    void enterClicked();
    void onRegistered(const ConfereeReply &reply);
    // The older registration reply, with its error array.
    void onAddMeetingClassStudentFinished(const QJsonArray &jsonDataObject, int networkError, int errorNo,
                                          const QString &errorString, const QString &serialNumber);
    void onSearchPublicCourseOK(const NuvEngine::PublicCourseSearchResult &result);
    void onSearchPublicCourseFail(const QString &serialNumber, const QString &errorString);
    void onTimeout();

    void edit();
    void confirmDelete();
    void onDeleteFinished(int networkError, int errorNo);

    void openPlayback();
    void openReport();
    void openBoard();
    void openEvaluation();

private:
    bool isOrder() const;
    bool isCanEnter() const;
    bool isEnded() const;
    void order();
    void enter();
    // What a successful registration does: enter when asked to, then search the class again.
    void registered();
    // Starts the refresh of the search record; the enter logic goes on when it ends.
    void reSearch();
    void finishReSearch();
    void enterAfterReSearch();
    bool delLesson();
    // Started by the clock, or begun ahead of time: a started lesson is no longer deleted.
    bool lessonStarted() const;
    // Takes the delete buttons away when the lesson starts while the dialog is open.
    void watchStartForDelete();
    void hideDeleteButtons();

    PublicLessonDetailDialog *m_dialog;
    PublicLessonDetailDialog::DialogScene m_scene;
    NuvEngine::PublicCourseSearchResult m_lessonInfo;
    int m_lessonStatus = 0;
    LessonEditType m_lessonEditType = LessonEditNone;
    bool m_allowLiveAndPlayback = true;
    bool m_allowAddAssistant = true;
    bool m_showPlayBackBtn = false;
    bool m_showKeJianBanShuBtn = false;
    bool m_showStudyReportBtn = false;
    bool m_enterAfterOrder = false;
    bool m_researching = false;
    QTimer *m_searchTimer = nullptr;
    // The right to manage the lesson, as the last setButtons found it.
    bool m_canManage = false;
    QTimer *m_deleteStartTimer = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_enterButton = nullptr;
};

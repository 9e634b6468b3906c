#pragma once

#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/publiccoursesearchresult.h"
#include "NuvCourseEngine/snapshotlesson.h"
#include "WebProxyEngine/schoolitem.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <utility>
#include <vector>

struct ConfereeReply;
struct MeetingCapacity;
struct MeetingJoin;
struct MeetingVisitorAdmission;
class MeetingDetailWidget;
class MeetingIconListWidget;
class MeetingIconListWidgetItem;
namespace NuvEngine {
struct CourseInfo;
struct LessonListener;
namespace WebProxyEngine {
struct _tagCourseStudentInfo;
}
}

// The presenter of the meeting detail: reads the meeting from the engines, decides which rows and
// buttons its view shows, starts the classroom through the signal bus, opens the meeting form, and
// takes the replies of the meeting's requests. Its view owns it (no Qt parent).
class MeetingDetailData : public QObject
{
    Q_OBJECT
public:
    // The meeting's state on the server clock, computed once per lesson record.
    enum LessonState : int {
        MeetingNotStarted = 0,
        MeetingStarting = 1, // fewer than five minutes to the start
        MeetingInProgress = 2,
        MeetingEnded = 3,
    };
    // How the edit button opens the meeting form (its edit status).
    enum LessonEditType : int {
        EditTypeNone = 0,
        EditTypeFull = 1,
        EditTypePlaybackOnly = 3,
        EditTypeClosesOnly = 4,
    };

    explicit MeetingDetailData(MeetingDetailWidget *view);
    ~MeetingDetailData() override;

    bool initData(const NuvEngine::SnapshotLessonPtr &lesson);
    bool initData(const NuvEngine::PublicCourseSearchResult &result, bool visitorMayEnter,
                  const QString &visitorText);

signals:
    // The sub-school list has been stored with the core engine.
    void signalSubSchoolListGet();

public slots:
    // The replies of the meeting's requests (success: network error 0 and error number 1).
    void onGetSubSchoolListFinished(const QVector<NuvEngine::WebProxyEngine::SchoolItem> &schoolList,
                                    int networkError, int errorNo, const QString &errorString);
    void onDelCourseClassFinished(int networkError, int errorNo, const QString &errorString);
    void onRemoveLesson(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void onLessonVodChanged(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void on_deleteButton_clicked();
    void on_okButton_clicked();
    void onEnterButtonClicked();
    void onEnterButtonClickedForVisitor();
    void onDelClassVisitorFinished(quint64 schoolId, quint64 courseId, quint64 lessonId, int networkError,
                                   int errorNo, const QString &errorJsonString, const QVariantList &extData);
    void updateListenerName(const std::vector<quint64> &users);
    void updateEnterButton();
    void onMeetingItemPressed(MeetingIconListWidgetItem *item);
    void onMeetingItemDeleted(MeetingIconListWidgetItem *item);

private:
    using ListenerList = QList<QSharedPointer<NuvEngine::LessonListener>>;
    // A member as a registration names him.
    struct NameAndPhone
    {
        QString name;
        QString phone;
        bool isMe = false;
    };

    void order();
    void enter();
    bool isOrder() const;
    bool isCanEnter() const;
    bool isEnded() const;
    void delLesson();
    void setCourseInfo(const NuvEngine::CourseInfo &course);
    void setLessonInfo(const NuvEngine::LessonInfo &lesson);
    void setLessonVod(quint64 schoolId, quint64 courseId, quint64 lessonId);
    void setLessonRole(int role);
    void setLessonListener();
    void fillData(const ListenerList &listeners, MeetingIconListWidget *list);
    void updateSchoolName();
    void initSearchResultRows();
    void updateLessonState(qint64 start, qint64 duration);
    void updateButtonsByLessonState();
    void updateInvitePermission(const NuvEngine::SnapshotLessonPtr &lesson, bool canInvite);
    void updateLessonEditType();
    // Asks for the course's student number, the meeting's size.
    void requestCapacity();
    // Opens the member picker and adds the users picked, within the meeting's size.
    void pickConferees();
    void collectNewConferees();
    void appendConferees();
    void rebuildConfereeList();
    void addJoiners();
    void deleteJoiner(quint64 uid);
    // After a removal's success: the member goes, the conferee list is built again.
    void takeOutDeletedConferee();
    // The registration of students (a join of a public class, added conferees), tagged with the
    // search key (empty in the lesson scene): its reply answers this registration.
    void requestAddClassStudent(const QVector<NuvEngine::WebProxyEngine::_tagCourseStudentInfo> &students);
    void onAddClassStudentFinished(const ConfereeReply &reply);
    void onGetCourseStudentNumFinished(const MeetingCapacity &capacity);
    void onAddMeetingClassStudentFinished(const MeetingJoin &join);
    void onAddClassVisitorFinished(const MeetingVisitorAdmission &admission);
    void onDelClassStudentFinished(const ConfereeReply &reply);
    std::pair<QPixmap, QString> memberAvatarAndName(quint64 uid) const;
    NameAndPhone memberNameAndPhone(quint64 uid) const;
    void updateVisitorEnterButton();

    // The lesson-detail answer of a meeting of the user's lists.
    void onLessonDetail(const NuvEngine::LessonInfo &lesson);
    // The add cell, first of the conferee list, when conferees may be added.
    void addAddCell();
    // A conferee's cell at the end of the conferee list, entered in the member map.
    void addConfereeCell(quint64 uid);
    // The parent of the boxes that outlive the view's own area.
    QWidget *viewParent() const;
    // A warning box with Ok only.
    void warn(QWidget *parent, const QString &text) const;
    bool isSceneFromLesson() const;
    // Fits the view to its rows (see the search scenes' rule inside).
    void refit();

    MeetingDetailWidget *m_view = nullptr;
    quint64 m_schoolId = 0;
    quint64 m_courseId = 0;
    quint64 m_lessonId = 0;
    int m_lessonEditType = EditTypeNone;
    NuvEngine::PublicCourseSearchResult m_info;
    // Chair and conferee cells by user id.
    QHash<quint64, MeetingIconListWidgetItem *> m_memberItems;
    int m_lessonState = MeetingNotStarted;
    bool m_canAddConferee = false;
    bool m_canDeleteConferee = false;
    MeetingIconListWidgetItem *m_addItem = nullptr;
    std::vector<quint64> m_selectedUsers;
    QList<quint64> m_newConferees;
    quint64 m_deletingUid = 0;
    QList<quint64> m_chairIds;
    // The conferees in list order: a rebuild keeps it.
    QList<quint64> m_confereeIds;
    int m_videoChannels = 0;
    int m_attendeeCapacity = 0;
    // The size is known once a student-number reply has brought a usable number.
    bool m_capacityKnown = false;
    bool m_capacityAsked = false;
    // The add cell was pressed before the size was known.
    bool m_addWaiting = false;
    bool m_fillingSearchResult = false;
    bool m_visitorMayEnter = false;
    QString m_visitorText;
    // The lesson of scene FromLesson, for its role.
    NuvEngine::SnapshotLessonPtr m_lesson;
};

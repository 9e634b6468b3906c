#pragma once

#include "NuvCourseEngine/publiccoursesearchresult.h"
#include "NuvCourseEngine/snapshotlesson.h"

#include <QSharedPointer>
#include <QString>
#include <QWidget>

#include <vector>

class MeetingDetailData;
class MeetingDetailDialog;
class MeetingIconListWidget;
class MeetingTagValueLabel;
class NuvScrollArea;
class QCheckBox;
class QLabel;
class QPaintEvent;
class QPushButton;
class QShowEvent;
class QSpacerItem;
class QTextEdit;
class QVBoxLayout;
class WaitingSpinnerWidget;

// The content of the meeting detail: a column of tag and value rows, sized to its content so that
// it never scrolls, above a bar of up to three buttons. Its presenter (MeetingDetailData, a friend)
// fills the rows and decides which rows and buttons show.
class MeetingDetailWidget : public QWidget
{
    Q_OBJECT
    friend class MeetingDetailData;

public:
    // How the dialog was filled.
    enum DialogScene : int {
        FromLesson = 0,       // a meeting of the user's own lesson lists
        FromSearchResult = 1, // a meeting a signed-in user found by search
        ForVisitor = 2,       // a meeting opened for a visitor
    };
    Q_ENUM(DialogScene)

    // The width of every tag of the view.
    static const int m_nTagWidth;

    explicit MeetingDetailWidget(QWidget *parent = nullptr);
    ~MeetingDetailWidget() override;

    void setCurrentDialog(MeetingDetailDialog *dialog);
    void setCurrentDialogScene(DialogScene scene);
    DialogScene currentDialogScene() const { return m_scene; }

    void initData(const NuvEngine::SnapshotLessonPtr &lesson);
    bool initData(const NuvEngine::PublicCourseSearchResult &result, bool visitorMayEnter,
                  const QString &visitorText);

signals:
    void closeMySelf();
    void clickedLoginAndSignUpNow();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initUi();
    void initTopScrollArea();
    void initBottomButton();
    void createSpacerItem(QVBoxLayout *layout, int height);
    void applayTagStyle(QLabel *label);
    // A fixed tag column of a list row: a 5-pixel spacer above the tag.
    QWidget *createListTagColumn(const QString &tagText);

    void initStartDateAndTime(qint64 secs);
    void initTimeLength(qint64 secs);
    void setMeetingRoomInfo(int videoChannels, int attendees);
    void showLoading(const QString &text);
    void stopLoading();
    void updateForScrollAreaSize();
    void updateForButtonWidget();
    void updateForSize();

    void setCompanyVisible(bool visible);
    void setJoinMeetingNumbersVisible(bool visible);
    void setMeetingChairVisible(bool visible);
    void setMeetingConfereeVisible(bool visible);
    void setMeetingConfereeListVisible(bool visible);
    void setAllowOtherJoinVisible(bool visible);
    void setRecordVisible(bool visible);
    void setRecordWidgetTagVisible(bool visible);
    void setMeetingIssueVisible(bool visible);
    void setButtonsVisible(bool visible);
    // Shows or collapses one of m_spacers.
    void setSpacerShown(int index, int height, bool shown);

    QVBoxLayout *m_mainLayout = nullptr;
    QVBoxLayout *m_scrollLayout = nullptr;
    NuvScrollArea *m_scrollArea = nullptr;
    std::vector<QSpacerItem *> m_spacers;
    MeetingDetailData *m_data = nullptr;
    MeetingTagValueLabel *m_belongRow = nullptr;
    MeetingTagValueLabel *m_nameRow = nullptr;
    MeetingTagValueLabel *m_dateRow = nullptr;
    MeetingTagValueLabel *m_durationRow = nullptr;
    MeetingTagValueLabel *m_seatNumberRow = nullptr;
    MeetingTagValueLabel *m_meetingSizeRow = nullptr;
    MeetingTagValueLabel *m_joinNumberRow = nullptr;
    MeetingTagValueLabel *m_addressHintRow = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_enterButton = nullptr;
    QCheckBox *m_cloudRecordCheck = nullptr;
    QCheckBox *m_webLiveCheck = nullptr;
    QCheckBox *m_webPlaybackCheck = nullptr;
    QCheckBox *m_allowInviteCheck = nullptr;
    QTextEdit *m_issueEdit = nullptr;
    QWidget *m_issueRow = nullptr;
    QWidget *m_chairRow = nullptr;
    MeetingIconListWidget *m_chairList = nullptr;
    QWidget *m_confereeRow = nullptr;
    MeetingIconListWidget *m_confereeList = nullptr;
    QLabel *m_noOneLabel = nullptr;
    QWidget *m_noOneBox = nullptr;
    QWidget *m_allowInviteRow = nullptr;
    QWidget *m_recordRow = nullptr;
    QWidget *m_buttonBar = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    DialogScene m_scene = FromLesson;
    MeetingDetailDialog *m_dialog = nullptr;
    bool m_enterAfterJoin = false;
};

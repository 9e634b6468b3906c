#pragma once

#include <QSharedPointer>
#include <QString>
#include <QWidget>

namespace NuvEngine {
struct SnapshotLesson;
}

class LessonStartTimeSelector;
class MeetingCreateData;
class MeetingCreateDialog;
class MeetingDateEdit;
class MeetingIconListWidget;
class NuvScrollArea;
class QCheckBox;
class QComboBox;
class QCustomComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QTextEdit;
class QVBoxLayout;
class TagSubWidget;
class WaitingSpinnerWidget;

// The number in decimal, padded with "0" to at least two characters ("07", "23", "100"). The
// duration boxes' items are these texts.
QString formatTwoDigits(int value);

// The meeting form, built in code. It has no rules of its own: its presenter, MeetingCreateData,
// fills the controls, follows their changes and saves. The presenter reaches the controls directly
// (it is a friend); every control also carries its member name, without "m_", as object name.
class MeetingCreateWidget : public QWidget
{
    Q_OBJECT
    friend class MeetingCreateData;

public:
    explicit MeetingCreateWidget(QWidget *parent = nullptr);
    ~MeetingCreateWidget() override;

    // Fixed heights of the layout.
    static constexpr int kCompanyRowHeight = 32;
    static constexpr int kCompanySpacing = 18;
    static constexpr int kListRowExtra = 2;
    // Spacing to the button row and the button row (70), and the bottom margin (30).
    static constexpr int kBelowScrollArea = 100;

    // Create mode.
    void initData();
    // Edit mode (status 1 or 3).
    void initData(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int status);

    void setCurrentDialog(MeetingCreateDialog *dialog);
    void showLoading(const QString &text);
    void stopLoading();
    void setCompanyVisible(bool visible);
    bool isCompanyVisible() const;
    void setMeetingRoomInfo(int videoChannels, int attendees);
    // Fit the scroll area, then the form and the dialog, to the rows shown.
    void updateForScrollAreaSize();
    void updateForSize();

signals:
    void clickedCannelButton();
    void clickedSaveButton();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initTopScrollArea();
    void initBottomButton();
    QWidget *createDateWidget();
    QWidget *createTimeLengthWidget();
    QWidget *createSeatNumberWidget();
    QWidget *createRecordWidget();
    TagSubWidget *createTagSubWidget(QWidget *content, const QString &tag, int height,
                                     bool centred, int topSpace = 0);
    void addSpacer(int height);
    void fitListRow(MeetingIconListWidget *list);

    QVBoxLayout *m_mainLayout = nullptr;
    QVBoxLayout *m_formLayout = nullptr;
    MeetingCreateDialog *m_dialog = nullptr;
    NuvScrollArea *m_scrollArea = nullptr;
    QComboBox *m_companyComboBox = nullptr;
    QLineEdit *m_nameLineEdit = nullptr;
    QTextEdit *m_contentTextEdit = nullptr;
    MeetingDateEdit *m_dateEdit = nullptr;
    LessonStartTimeSelector *m_startTimeSelector = nullptr;
    QComboBox *m_hourComboBox = nullptr;
    QComboBox *m_minuteComboBox = nullptr;
    QLabel *m_endTimeLabel = nullptr;
    QCustomComboBox *m_seatComboBox = nullptr;
    QLabel *m_roomInfoLabel = nullptr;
    QLabel *m_seatPriceLabel = nullptr;
    QCheckBox *m_autoOnStageCheckBox = nullptr;
    MeetingIconListWidget *m_chairListWidget = nullptr;
    MeetingIconListWidget *m_confereeListWidget = nullptr;
    QCheckBox *m_inviteCheckBox = nullptr;
    QWidget *m_recordWidget = nullptr;
    QCheckBox *m_recordCheckBox = nullptr;
    QCheckBox *m_webLiveCheckBox = nullptr;
    QCheckBox *m_playbackCheckBox = nullptr;
    TagSubWidget *m_companyTagWidget = nullptr;
    QLabel *m_noteLabel = nullptr;
    TagSubWidget *m_tipTagWidget = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QSpacerItem *m_companySpacer = nullptr;
    MeetingCreateData *m_data = nullptr;
};

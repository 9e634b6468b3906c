#pragma once

#include "trialclassroomrequests.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class WaitingSpinnerWidget;

// The body of the free trial classroom dialog: the rules the service sets (meeting length,
// seats, free classrooms left this month, how many students may join), the friends picked as
// students, and the button that starts the classroom. It asks for the rules when it opens; a
// failed answer closes it (signalReject). A created classroom is started on the signal bus and
// the dialog closes (signalAccept). A creation is sent once: until its reply arrives no second
// one leaves, also after the loading indicator has timed out. GUI thread only.
class TrialClassroomCreateDialog : public QDialog
{
    Q_OBJECT
public:
    // How long a loading state lasts at most.
    static constexpr int kLoadingTimeoutMs = 10000;
    // The error number of a creation refused because the last free classroom is too recent.
    static constexpr int kErrNoTooSoon = TrialClassroomRequests::kErrNoTooSoon;

    explicit TrialClassroomCreateDialog(QWidget *parent);
    ~TrialClassroomCreateDialog() override;

    // Prepares the member list and the classroom's name and sends the creation.
    void createFreeMeeting();

signals:
    void signalAccept();
    void signalReject();

private slots:
    void selectMemberBtnSlot();
    void okBtnSlot();
    void initLoadingWidget();
    void startLoading(QString text);
    void stopLoading();
    void loadingTimeOutSlot();
    void onGetFreeMeetingClassroomSettingFinished(const TrialClassroomSetting &setting);
    void onCreateFreeMeetingClassroomFinished(const TrialClassroomCreation &creation);

private:
    void initUi();
    void updateSettingLabels();
    void requestSetting();

    QLabel *m_timeLabel = nullptr;
    QLabel *m_seatNoteLabel = nullptr;
    QLabel *m_seatLabel = nullptr;
    QLabel *m_remainingLabel = nullptr;
    QLabel *m_remainingNoteLabel = nullptr;
    QLabel *m_memberNoteLabel = nullptr;
    QPushButton *m_memberButton = nullptr;
    QPushButton *m_startButton = nullptr;
    std::vector<quint64> m_students;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QTimer *m_loadingTimer = nullptr;
    quint64 m_sid = 0;
    bool m_hasSid = false;
    int m_meetingLengthSecs = 0;
    int m_maxSeats = 6;
    int m_remaining = 0;
    int m_monthlyCount = 0;
    int m_maxStudents = 0;
    // A creation is on its way; only its reply clears this.
    bool m_creating = false;
};

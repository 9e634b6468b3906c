/*
 * Lays out a scrollable form row by row and ties each control to the code that outside listeners
 * get with its signal. Data comes in through the setters, and choices leave through the signals.
 * The time, teacher and seat fields are list views paired with delegates, and the choices for
 * start, duration and seat number are made in separate drop-downs. The EnFromControl codes given
 * to the builders tell apart controls that share a signal, so each control needs its own code.
 */
#pragma once

#include "Model/CreateClassModel/enfromcontrol.h"

#include "NuvWidgets/viewbase.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class CustomedCard;
class LMSComposeLineEditDelegate;
class LMSComposeLineEditWithHoleDelegate;
class LMSDateTimeSelectWidget;
class LMSLessonDurationSelectWidget;
class LMSSeatNumPopupItemDelegate;
class NuvClustomNormalWidget;
class NuvCustomLineEditWithTipAndUnderLine;
class NuvListView;
class QButtonGroup;
class QEvent;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QScrollArea;
class QStandardItem;
class QStandardItemModel;
class QTextBrowser;
class QVBoxLayout;
class SeatNumLegendWidget;
class ToggleButton;

namespace Org {
// A forward declaration is enough for the reference parameter of setSeatNumList(). Code that fills
// or reads such a list must include the full definition.
struct SeatDetailResponsePod;
}

// The first-generation form of a class of a learning-management course: name, start and
// duration, teacher and assistants, class mode, seat number, recording and web options. It keeps
// nothing of the class but the chosen duration: it shows what its setters are given and reports
// every choice of the user as a signal. The lesson and public-class forms derive from it.
class LMSCreateClassLeftPartView : public ViewBase
{
    Q_OBJECT
public:
    explicit LMSCreateClassLeftPartView(QWidget *parent = nullptr);
    ~LMSCreateClassLeftPartView() override;

    void setClassName(const QString &name);
    QString className() const;
    bool isValid() const;

    void setTeacherText(const QString &text);
    void setAssistantNames(const QStringList &names);
    void setAssistantText(const QString &text);

    // Start, duration and end time.
    void updateDateTimeText(const QDateTime &start, bool useCurrentTime);
    void setDateTimeNoLimitForHourMinute(bool noLimit);
    void setMinimumStartDate(const QDate &date);
    void setMaximumStartDate(const QDate &date);
    void setStartDateTime(const QDateTime &start);
    qint64 startTimeSecsSinceEpoch() const;
    void setDurationRange(int minimum, int maximum);
    // takeSelectorDefault: the duration becomes what the selector answers as its default and
    // the texts stay; otherwise the seconds, and the end time is refreshed from customStart
    // (0: the picker's start).
    void setDefaultDuration(int seconds, bool takeSelectorDefault, qint64 customStart);
    void updateDurationAndEndTime(qint64 customStart, const QString &reason);
    // Counted in seconds, 0 until a duration is set. Added to startTimeSecsSinceEpoch() it gives
    // the end: a start of 1700000000 and a duration of 5400 end at 1700005400, an hour and a half
    // later. The value is unsigned while the start is signed, so convert it before subtracting: in
    // mixed arithmetic a negative result wraps to a huge number.
    quint64 duration() const { return m_duration; }

    void showStartDateInvalidTip();
    void showStartTimeInvalidTip();
    void showDurationInvalidTip();
    // Unlike the three tips above, this one takes a flag, so the caller also has to report when
    // the duration is no longer at its lower limit.
    void showDurationBottomLimitedTip(bool show);

    void setOnlineClassroomChecked(bool checked);
    void setSmartClassroomChecked(bool checked);
    void setRecordClassroomChecked(bool checked);
    void setRecordSceneChecked(bool checked);
    void setWebLiveChecked(bool checked);
    void setWebPlaybackChecked(bool checked);

    void setClassNameEnabled(bool enabled);
    void setStartTimeEnabled(bool enabled);
    void setDurationEnabled(bool enabled);
    void setTeacherEnabled(bool enabled);
    void setAssistantEnabled(bool enabled);
    void setSeatNumEnabled(bool enabled);
    void setOnlineClassroomCardEnabled(bool enabled);
    void setSmartClassroomCardEnabled(bool enabled);
    void setRecordClassroomEnabled(bool enabled);
    void setRecordSceneEnabled(bool enabled);
    void setWebLiveToggleEnabled(bool enabled);
    void setWebPlaybackToggleEnabled(bool enabled);

    void setSeatNumList(const QList<Org::SeatDetailResponsePod> &seats);
    void setCurrentSeatNum(const QString &text);
    void updateSeatNumLabel(const QString &text, const QString &right);
    QRect seatNumFieldGeometry() const;

signals:
    void signalClassnameChanged(const QString &v);
    void signalTeacherButtonClicked();
    void signalAssistantButtonClicked();
    void signalClickWithouPermission(QWidget *fromW, EnFromControl from);
    void signalSeatNumChanged(const QString &txt);
    // EnTeachMode is private, so a receiver outside the class gets the mode as a plain number and
    // cannot use the enum's names.
    void signalTeachModeSelected(int mode);
    void signalDurationChanged(qulonglong seconds);
    // Because of the default argument, moc registers this signal in a one-argument and a
    // two-argument form. A string-based connect must name one of them, while a connect by member
    // pointer sees both arguments.
    void signalStartTimeChanged(const QDateTime &dt, bool useCurrentDefaultTime = false);
    // One signal serves several toggles, so a receiver has to look at the code in from before it
    // uses checked.
    void signalToggleBtnChecked(EnFromControl from, bool checked);

protected:
    // These steps are open to the derived forms but are not marked virtual here. Unless ViewBase
    // declares them virtual, a method of the same name in a derived form hides the one here, and
    // calls made inside this class still reach this version.
    void onAssistantFieldClicked();
    // Takes the watched object and the event as QObject::eventFilter() receives them, plus the
    // code of the control concerned.
    bool checkClickPermission(QObject *watched, QEvent *event, EnFromControl code);
    void ensurePopupVisible(int a, int b);
    void toggleSeatNumLegend();
    // Hours and minutes have to be joined into seconds for m_duration: 1 hour and 30 minutes make
    // 3600 + 1800 = 5400.
    void onDurationSelected(int hours, int minutes);

private:
    // The class mode each card stands for.
    enum EnTeachMode { EnTeachModeStandard = 1, EnTeachModeLargeScreen = 2 };

    void buildNameRow(QVBoxLayout *content);
    void buildTimeRow(QVBoxLayout *content);
    void buildTeachersRow(QVBoxLayout *content);
    void buildTeachModeBlock(QVBoxLayout *content);
    void buildSeatNumRow(QVBoxLayout *content);
    void buildRecordBlock(QVBoxLayout *content);
    // Returns the row and hands its description and toggle back through the last two parameters.
    // These take the address of a plain pointer, which is why the matching members cannot be
    // QPointer.
    QWidget *buildWebRow(QWidget *parent, const QString &rowName, const QString &titleName,
                         const char *titleId, const QString &descName, const char *descId,
                         const QString &toggleName, int spacing, EnFromControl code,
                         QTextBrowser **descOut, ToggleButton **toggleOut);
    CustomedCard *buildModeCard(QWidget *parent, const QString &name, const char *headerId, const char *bodyId,
                                int mode);
    CustomedCard *buildRecordCard(QWidget *parent, const QString &name, const char *headerId, const char *bodyId,
                                  EnFromControl code);
    void installPermissionReport(QWidget *widget, EnFromControl code);
    void installHoverCursor(QWidget *widget);
    // A QTextBrowser scrolls instead of growing with its text, so its height has to be worked out
    // again whenever the text or the available width changes.
    void fitDescriptionHeight(QTextBrowser *browser, const QString &text);
    void showInvalidTip(QWidget *field, const QString &text);
    void appendSeatRow(const QString &text);
    void setFieldRecord(NuvListView *field, const QString &text, const QString &right = QString());
    void loadStyleSheet();

    // Layout constants of the form.
    const double m_disabledOpacity;
    // These constants have no initializer here, so the constructor must set each one in its
    // initializer list, or the class does not compile. Members are initialized in the order of
    // declaration, so a value derived from another constant must be declared after it.
    const int m_rowIndent;
    const int m_iconGap;
    const int m_iconSize;
    const int m_fieldWidth;
    const int m_fieldHeight;
    const int m_gap;
    const int m_halfFieldWidth;
    const int m_scrollContentWidth;
    const int m_scrollContentHeight;

    quint64 m_duration = 0;
    qint64 m_seatNumLegendLastHideMs = 0;
    QList<QString> m_seatRowTexts;
    // A QStandardItemModel owns the items put into it and deletes them when it is cleared or their
    // rows are removed. Items are not QObjects and cannot be guarded by QPointer, so empty this
    // list together with the model, or its pointers dangle.
    QList<QStandardItem *> m_seatRowItems;

    // A QPointer turns null when its widget is deleted but does not own it; deletion is left to
    // the parent widget. Test it before use where the widget may already be gone.
    QPointer<QWidget> m_rootWidget;
    QPointer<QScrollArea> m_scrollArea;
    QPointer<QWidget> m_scrollAreaWidget;
    QPointer<QWidget> m_nameRootWidget;
    QPointer<QLabel> m_labelCourseName;
    QPointer<NuvCustomLineEditWithTipAndUnderLine> m_lineEditCourseName;
    QPointer<QWidget> m_timeRootWidget;
    QPointer<QLabel> m_labelStartTimeDuration;
    QPointer<NuvListView> m_listViewDateTime;
    QPointer<NuvListView> m_listViewCourseSpan;
    QPointer<QWidget> m_teachersRootWidget;
    QPointer<QLabel> m_labelTeachers;
    QPointer<NuvListView> m_listViewTeacher;
    QPointer<NuvListView> m_listViewAssistant;
    QPointer<QWidget> m_teachModeRoot;
    QPointer<QLabel> m_labelTechMode;
    QPointer<QWidget> m_techModeWidget;
    QPointer<QLabel> m_labelTeachModeTip;
    QPointer<QWidget> m_seatNumRoot;
    QPointer<QLabel> m_labelCamera;
    QPointer<NuvListView> m_listViewSeatNum;
    QPointer<NuvListView> m_listViewSeatNumPopup;
    QPointer<QWidget> m_recGroupRootWidget;
    QPointer<QLabel> m_labelCloudRecord;
    QPointer<QWidget> m_cloudRecWidget;
    QPointer<QLabel> m_labelRecTip;
    QPointer<QWidget> m_webLiveBtnGroup;
    QPointer<QWidget> m_webPlaybackBtnGroup;

    // The drop-downs belong to the form's parent and the legend to its window, which may delete
    // them before the form: guarded.
    QPointer<LMSDateTimeSelectWidget> m_dateTimePicker;
    QPointer<NuvClustomNormalWidget> m_durationPopup;
    // Since these drop-downs are not children of the form, deleting the form does not by itself
    // delete them.
    QPointer<LMSLessonDurationSelectWidget> m_durationSelector;
    QPointer<NuvClustomNormalWidget> m_seatNumPopup;
    QPointer<SeatNumLegendWidget> m_seatNumLegend;
    // Unlike the guarded pointers above, these start null and are not cleared when their object is
    // deleted. Use them only after the form is built and while the parent widgets live.
    CustomedCard *m_widgetOnlineClassroom = nullptr;
    CustomedCard *m_widgetWidomClassroom = nullptr;
    QRadioButton *m_onlineRadio = nullptr;
    QRadioButton *m_widomRadio = nullptr;
    // Radio buttons exclude each other by themselves only among siblings. A button group keeps
    // them exclusive even when they sit in different cards.
    QButtonGroup *m_teachModeGroup = nullptr;
    CustomedCard *m_widgetRecClassroom = nullptr;
    CustomedCard *m_widgetRecScene = nullptr;
    ToggleButton *m_recClassroomToggle = nullptr;
    ToggleButton *m_recSceneToggle = nullptr;
    ToggleButton *m_webLiveToggleBtn = nullptr;
    ToggleButton *m_webPlaybackToggleBtn = nullptr;
    QTextBrowser *m_textBrowserWebLiveDesc = nullptr;
    QTextBrowser *m_textBrowserPlayBackDesc = nullptr;
    QStandardItemModel *m_seatNumModel = nullptr;
    QStandardItemModel *m_seatNumPopupModel = nullptr;
    // Setting a delegate on a Qt item view does not pass ownership to the view, so each delegate
    // needs a parent or an explicit delete.
    LMSComposeLineEditDelegate *m_dateTimeDelegate = nullptr;
    LMSComposeLineEditDelegate *m_courseSpanDelegate = nullptr;
    LMSComposeLineEditDelegate *m_teacherDelegate = nullptr;
    LMSComposeLineEditDelegate *m_assistantDelegate = nullptr;
    LMSComposeLineEditWithHoleDelegate *m_seatNumDelegate = nullptr;
    LMSSeatNumPopupItemDelegate *m_seatNumPopupDelegate = nullptr;
};

#pragma once

#include "Model/CreateClassModel/enfromcontrol.h"
#include "NuvCourseEngine/unitinfo.h"
#include "NuvContactsEngine/seatdetailresponsepod.h"
#include "NuvWidgets/viewbase.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <QtGlobal>

class QCustomClickLabel;
class QEvent;
class QModelIndex;
class QObject;
class QRect;
class QStandardItem;

// The new-style form in which a teacher fills in a class, a lesson (kind 1) or a public class
// (kind 2): name, start and duration, participants, unit, seats and the classroom options. It is
// a passive view: the presenter fills it through the setters below and every user action comes
// out as one of its signals. Its UI-initialised future finishes once its style sheet is applied.
class LMSCreateClassLeftPartViewNew : public ViewBase
{
    Q_OBJECT
public:
    // The forms this class serves.
    enum FormKind { ClassForm = 0, LessonForm = 1, PublicClassForm = 2 };
    // The first value of a field row's record: how its delegate draws the rest.
    enum FieldDisplayKind {
        DisplayDateTime = 1,
        DisplayDuration = 2,
        DisplayStudent = 3,
        DisplayTeacher = 4,
        DisplayAssistant = 5,
        DisplayUnit = 6
    };
    // A row of the seat-number popup: a usable seat, or one shown but not choosable.
    enum SeatRowKind { SeatRowUsable = 0, SeatRowUnusable = 1 };

    LMSCreateClassLeftPartViewNew(int formKind, QWidget *parent);
    ~LMSCreateClassLeftPartViewNew() override;

    // Content ------------------------------------------------------------------------------
    // False once the form's widgets are gone: the presenter then fills nothing.
    bool isValid() const;
    void setClassName(const QString &name);
    void updateDateTimeText(const QDateTime &dateTime, bool useCurrentDefaultTime);
    void setStartDateTime(const QDateTime &dateTime);
    void setDateTimeNoLimitForHourMinute(bool noLimit);
    void setMinimumStartDate(const QDate &date);
    void setMaximumStartDate(const QDate &date);
    void setDurationRange(int minimum, int maximum);
    // With takeSelectorDefault the selector's own default becomes the shown duration; otherwise
    // seconds does and the end time is recomputed from startSecs (seconds since the epoch).
    void setDefaultDuration(int seconds, bool takeSelectorDefault, qint64 startSecs);
    void showDurationBottomLimitedTip(bool show);
    void setTeacherText(const QString &name, const QPixmap &avatar);
    void setAssistantText(const QStringList &names, const QList<QPixmap> &avatars);
    void setStudentText(const QString &courseName, const QStringList &names, const QList<QPixmap> &avatars,
                        bool allStudents);
    void setUnitList(const NuvEngine::UnitInfoList &units);
    void setCurrentUnit(const QString &unitName);
    // Rebuilds the seat popup: the usable seats first, then the unusable ones, which are shown
    // but ignored when clicked.
    void setSeatNumList(const QVector<Org::SeatDetailResponsePod> &usable,
                        const QVector<Org::SeatDetailResponsePod> &unusable = {});
    // Selects the first row with that text; a text no row has changes nothing.
    void setCurrentSeatNum(const QString &seatText);
    void updateSeatNumLabel(const QString &shownText, const QString &tipText);
    void resizeSeatNumPopup(bool omoShown);
    void updateLivePlaybackTip(bool fromForm);

    // Usable or not -----------------------------------------------------------------------
    void setClassNameEnabled(bool usable);
    void setStartTimeEnabled(bool usable);
    void setDurationEnabled(bool usable);
    void setStudentEnabled(bool usable);
    void setTeacherEnabled(bool usable);
    void setAssistantEnabled(bool usable);
    void setUnitEnabled(bool usable);
    void setSeatNumEnabled(bool usable);
    void setDisplaySeatsToggleEnabled(bool usable);
    void setAutoOnStageToggleEnabled(bool usable);
    void setAllowStudentViewReportToggleEnabled(bool usable);
    void setOmoStationBroadcastEnabled(bool usable);
    void setRecordingSettingBtnEnabled(bool usable);
    void setRecordClassroomToggleEnabled(bool usable);
    void setRecordSceneToggleEnabled(bool usable);
    void setWebLiveToggleEnabled(bool usable);
    void setWebPlaybackToggleEnabled(bool usable);

    // On or off ---------------------------------------------------------------------------
    void setRecordClassroomChecked(bool checked);
    void setRecordSceneChecked(bool checked);
    void setOmoStationBroadcastChecked(bool checked);
    void setDisplaySeatsChecked(bool checked);
    void setAutoOnStageChecked(bool checked);
    void setAllowStudentViewReportChecked(bool checked);
    // The check boxes report user clicks only: these two emit nothing.
    void setWebLiveChecked(bool checked);
    void setWebPlaybackChecked(bool checked);

    // Invalid-input tips, shown below the field.
    void showStartDateInvalidTip();
    void showStartTimeInvalidTip();
    void showDurationInvalidTip();

    // Layout ------------------------------------------------------------------------------
    // Applies a form kind: which participant fields show, the unit spacer, the section sizes.
    void updateScrollAreaHeight(int formKind);
    // Hides the banner over the rows (a new school is chosen) and fits the page to the rest.
    void hideAbnormalInfoWidget();
    // The form's window may leave it less than the height it is built with between its lines and
    // its bottom bar: the form and its page take that room (never more than built), and scroll.
    void fitToHeight(int height);
    // Scrolls the form so that a popup from top (scroll-area widget coordinates) with the height
    // fits in the viewport.
    void ensurePopupVisible(int top, int height);
    // Texts, line counts and heights of the OMO box and the seat-number row.
    void updateSeatRowTexts();
    // The tip bubble over the centre of rect (anchor coordinates); an empty text closes it.
    void showBubbleTip(const QString &text, const QRect &rect, QWidget *anchor);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalClassnameChanged(QString v);
    void signalTeacherButtonClicked();
    void signalAssistantButtonClicked();
    void signalStudentButtonClicked();
    // Kept for the presenter's wiring; no control of this form emits it.
    void signalUnitButtonClicked();
    void signalClickWithouPermission(QWidget *fromW, EnFromControl from);
    void signalSeatNumChanged(QString txt);
    // Kept for the presenter's wiring; this form builds no teach-mode cards.
    void signalTeachModeSelected(int mode);
    void signalDurationChanged(qulonglong seconds);
    void signalStartTimeChanged(QDateTime dt, bool useCurrentDefaultTime = false);
    void signalToggleBtnChecked(EnFromControl from, bool checked);
    void signalUnitChanged(QString unitName);

protected:
    FormKind formKind() const;
    // The width to which field texts (the unit name) are elided.
    static int fieldTextMaxWidth();
    // The picker's date and time as local time, in seconds since the epoch.
    qint64 startTimeSecsSinceEpoch() const;
    // Recomputes the duration field's texts; customedStartTime 0 takes the picker's start.
    void updateDurationAndEndTime(qint64 customedStartTime, const QString &reason);
    // Emits signalClickWithouPermission when the widget may not be used; never consumes.
    bool checkClickPermission(QObject *watched, QEvent *event, EnFromControl from);
    static bool isCustomedDisabled(const QWidget *widget);

private:
    struct Form;

    void initLayout();
    void initUIStyle();
    void initClassNameEdit();
    void initDateTimeAndDurationPopups();
    void initParticipantAndUnitFields();
    void initSeatNumPopup();
    void initToggleButtons();
    void loadStyleSheet();
    void installHoverFilter(QWidget *widget);
    // The option-label rule for the record pair and the show-seats pair.
    void applyOptionLabels();
    // Labels of a pair share a line count (at most two), so the boxes of a row stay equally high.
    void applyOptionLabelRule(int width, const QList<QCustomClickLabel *> &labels, const QStringList &texts,
                              const QList<QWidget *> &boxes, int *lineCount);

    void appendSeatItem(const QString &text, SeatRowKind kind);
    void onSeatRowClicked(const QModelIndex &index);
    void onTeacherFieldClicked();
    void onAssistantFieldClicked();
    void onStudentFieldClicked();
    void onUnitSelectionChange(const QString &unitName);
    void onAddUnit();
    void commitUnitEditor();
    void onConfirmDateTime(const QDate &date, const QTime &time, bool useCurrentDefaultTime);
    void onDurationSelected(int hours, int minutes);
    void onRecordToggled(EnFromControl from, bool on);
    void onDisplaySeatsToggled(bool on, bool flag);
    void onTeachersExpandClicked();
    void onClassroomSettingsExpandClicked();
    void showSeatNumLegendDialog();
    void showOptionTipDialog(int kind);
    void showInvalidTip(QWidget *field, const QString &text);
    QString liveAndPlaybackTipText(FormKind formKind) const;

    Form *m_ui = nullptr;

    // Layout constants, read by the layout code.
    const qreal m_disabledOpacity;
    const int m_contentWidth;
    const int m_formWidth;
    const int m_formHeight;
    const int m_scrollAreaWidth;
    const int m_fieldHeight;
    const int m_pageMargin;
    const int m_gap;
    const int m_halfWidth;

    FormKind m_formKind = ClassForm;
    QString m_currentSeatText;
    int m_recordLabelLineCount = 1;
    // While the presenter sets a record switch: the page does not scroll to its rows.
    bool m_settingRecordSwitch = false;
    quint64 m_lastDuration = 0;
    bool m_durationShown = false;
    QStringList m_seatRowKeys;
    QList<QStandardItem *> m_seatRowItems;
    QString m_currentUnitName;
    NuvEngine::UnitInfoList m_unitList;
    bool m_lastDisplaySeats = false;
    QList<QMetaObject::Connection> m_closeBubbleConnections;
};

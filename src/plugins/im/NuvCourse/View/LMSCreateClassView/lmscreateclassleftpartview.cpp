/*
 * Builds the scrolling form for a class's name, start, duration, staff, teaching mode, seats and
 * recording, and keeps what the fields show in step with what the user picks or the owner sets.
 * The constructor stacks the rows from top to bottom and then loads the style sheet on a worker
 * thread; the form reports itself ready after that sheet is applied. User choices leave as
 * signals, while the setters push values in. The list-view fields show one record held in row 0 of
 * their model, so new text means a new record there. The picker's date and time together with
 * m_duration give the end time, which updateDurationAndEndTime writes beside the duration. Presses
 * on controls that are disabled, by Qt or by the custom mark, are reported with a code naming the
 * control.
 */
#include "lmscreateclassleftpartview.h"

#include "createclassbottombuttongroup/createclassbottombuttongroup.h"
#include "lessoneditbase/classcreateutils.h"
#include "nuvcourselog/nuvcourselog.h"
#include "seatnumlegendwidget/seatnumlegendwidget.h"

#include "NuvContactsEngine/seatdetailresponsepod.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvTouchSupport/nuvgesture.h"
#include "NuvUtils/customedeventfilter.h"
#include "NuvUtils/leftbuttonpresseventfilter.h"
#include "NuvUtils/moveinouteventfilter.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/commonviewutils.h"
#include "NuvWidgets/customedcard.h"
#include "NuvWidgets/lmscomposelineeditdelegate.h"
#include "NuvWidgets/lmscomposelineeditwithholedelegate.h"
#include "NuvWidgets/lmsdatetimeselectwidget.h"
#include "NuvWidgets/lmslessondurationselectwidget.h"
#include "NuvWidgets/lmsseatnumpopupitemdelegate.h"
#include "NuvWidgets/nuvclustomnormalwidget.h"
#include "NuvWidgets/nuvcustomlineeditwithtipandunderline.h"
#include "NuvWidgets/nuvlistview.h"
#include "NuvWidgets/qcustomtooltip.h"
#include "NuvWidgets/togglebutton.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const char kStyleSheetPath[] = ":/im/qss/NuvCourse/LMSCreateClassLeftPart.qss";
// The form is a fixed window onto larger content: the content is 716 by 875, so 296 pixels of
// height are reached by scrolling and 11 pixels of width stay free beside it.
const int kFormWidth = 727;
const int kFormHeight = 579;
// Teacher and assistant names are cut to this width in the field's font.
const int kNameElideWidth = 230;
// The description under a web option: its text column and one line's height.
const int kDescriptionColumnWidth = 579;
const int kDescriptionLineHeight = 17;
// Descriptions are measured as one long line, so this limit has to be far wider than a description
// for the measured width to be that of the whole text.
const int kDescriptionMeasureLimit = 9000;
// A click on the question mark this soon after the legend hid is the press that hid it.
const qint64 kLegendReopenGuardMs = 100;
const int kInvalidTipDownShift = 65;
const int kInvalidTipMs = 1000;
// This and the next constant fill in the wording of the tips; the form does not test the chosen
// start or duration against them.
const int kStartTimeMinMinutes = 2;
const int kDurationMinMinutes = 15;
// In seconds, so the selector starts at 30 minutes. It does not set m_duration, which changes on a
// pick or through setDefaultDuration.
const int kDefaultSelectorDuration = 1800;

// Packs what a field or a drop-down row shows into one shared value, so that it fits in a single
// display role. The second part is a variant because fields put text there and seat rows put a
// state number.
QSharedPointer<OpaqueCommonPod> fieldRecord(const QString &text, const QVariant &right)
{
    return QSharedPointer<OpaqueCommonPod>::create(text, right);
}

} // namespace

// Members are initialised in declaration order, so m_fieldWidth and m_gap have to be declared
// before m_halfFieldWidth, which is computed from them. With 643 and 16 the half is 627 / 2 = 313,
// rounded down, so two halves and their gap take 642 pixels, one less than a full field.
LMSCreateClassLeftPartView::LMSCreateClassLeftPartView(QWidget *parent)
    : ViewBase(parent)
    , m_disabledOpacity(0.6)
    , m_rowIndent(25)
    , m_iconGap(17)
    , m_iconSize(16)
    , m_fieldWidth(643)
    , m_fieldHeight(48)
    , m_gap(16)
    , m_halfFieldWidth((m_fieldWidth - m_gap) / 2)
    , m_scrollContentWidth(716)
    , m_scrollContentHeight(875)
{
    // A QWidget subclass does not paint a style sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(kFormWidth, kFormHeight);
    auto *formLayout = new QHBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);
    m_rootWidget = new QWidget(this);
    m_rootWidget->setObjectName(QStringLiteral("rootWidget"));
    m_rootWidget->setAttribute(Qt::WA_StyledBackground);
    formLayout->addWidget(m_rootWidget);
    auto *rootLayout = new QVBoxLayout(m_rootWidget);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setFixedSize(kFormWidth, kFormHeight);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollAreaWidget = new QWidget(m_scrollArea);
    m_scrollAreaWidget->setObjectName(QStringLiteral("scrollAreaWidget"));
    // The size is fixed because the scroll area does not resize its widget here; a row added to
    // the form needs a larger content height as well.
    m_scrollAreaWidget->setFixedSize(m_scrollContentWidth, m_scrollContentHeight);
    m_scrollArea->setWidget(m_scrollAreaWidget);
    // Lets the content be dragged by touch as well as moved with the scroll bar.
    NuvGesture::grabScrollAreaScroller(m_scrollArea);
    rootLayout->addWidget(m_scrollArea);

    QVBoxLayout *content = CommonViewUtils::createVLayoutFunc(m_scrollAreaWidget, m_gap, 0, 0, 0, 0);
    content->addSpacing(23);
    // The order of these calls is the order of the rows on screen. They also create the widgets
    // that the hover and scroll bar set-up below refers to, so they have to come first.
    buildNameRow(content);
    buildTimeRow(content);
    buildTeachersRow(content);
    buildTeachModeBlock(content);
    buildSeatNumRow(content);
    buildRecordBlock(content);
    content->addStretch();

    CommonViewUtils::showScrollBarWhenEnter(m_scrollArea);
    CommonViewUtils::showScrollBarWhenEnter(m_listViewSeatNumPopup);
    // These controls show through the cursor whether they can be used. installHoverCursor skips a
    // null pointer silently, so running this loop before the builders would leave the controls
    // without the behaviour and without any error.
    for (QWidget *control : QList<QWidget *>{m_lineEditCourseName, m_widgetOnlineClassroom, m_widgetWidomClassroom,
                                             m_widgetRecClassroom, m_widgetRecScene, m_webLiveBtnGroup,
                                             m_webPlaybackBtnGroup, m_textBrowserWebLiveDesc,
                                             m_textBrowserPlayBackDesc})
        installHoverCursor(control);
    // Started last, since the sheet arrives later from another thread and readiness is reported
    // from there, when the widgets have long been built.
    loadStyleSheet();
}

LMSCreateClassLeftPartView::~LMSCreateClassLeftPartView()
{
    // The legend belongs to the top-level window, not to the form.
    if (m_seatNumLegend)
        m_seatNumLegend->deleteLater();
    // Without a parent widget the drop-downs are windows of their own that nothing else deletes.
    for (QWidget *popup : QList<QWidget *>{m_dateTimePicker.data(), m_durationPopup.data(), m_seatNumPopup.data()}) {
        // A popup with a parent is left for that parent to delete. The pointers turn null when
        // their widget is deleted, so one that has already gone is skipped.
        if (popup && !popup->parent())
            delete popup;
    }
}

// Rows ---------------------------------------------------------------------------------------

void LMSCreateClassLeftPartView::buildNameRow(QVBoxLayout *content)
{
    // The rows share one left edge: indent 25, icon 16 and gap 17 put the field at x = 58, and a
    // full field of 643 then ends at 701, inside the content width of 716.
    m_nameRootWidget = CommonViewUtils::createWidgetFunc(m_scrollAreaWidget, QStringLiteral("nameRootWidget"));
    QHBoxLayout *row = CommonViewUtils::createHLayoutFunc(m_nameRootWidget, 0);
    row->addSpacing(m_rowIndent);
    m_labelCourseName = CommonViewUtils::createLabelFunc(m_nameRootWidget, QStringLiteral("labelCourseName"),
                                                         m_iconSize, m_iconSize, false, QString());
    row->addWidget(m_labelCourseName);
    row->addSpacing(m_iconGap);
    m_lineEditCourseName = new NuvCustomLineEditWithTipAndUnderLine(m_nameRootWidget);
    m_lineEditCourseName->setObjectName(QStringLiteral("lineEditCourseName"));
    m_lineEditCourseName->setFixedSize(m_fieldWidth, m_fieldHeight);
    row->addWidget(m_lineEditCourseName);
    row->addStretch();
    content->addWidget(m_nameRootWidget);

    // The limit matches the number named in the placeholder. It holds for text set by code too: a
    // line edit cuts a longer name to its first 50 characters.
    m_lineEditCourseName->setMaxLength(50);
    m_lineEditCourseName->setEditable(true);
    m_lineEditCourseName->setRightButtonEnabled(true);
    m_lineEditCourseName->setRightButtonIcon(QStringLiteral(":/image/lms/clear.svg"), 16, 16);
    m_lineEditCourseName->setLabelText(qtTrId("ID_lmsCreateCourse_CourseName"));
    m_lineEditCourseName->setLabelStyleSheet(QStringLiteral("color:#666666"));
    m_lineEditCourseName->setLabelGeometryInfo(ILabelMixin::LabelTop, 16, 0, 0, 0);
    m_lineEditCourseName->setPlaceholderText(qtTrId("ID_lmsCreateCourse_InputMost50Char"));
    m_lineEditCourseName->setOpacityWhenDisabled(m_disabledOpacity, true, 1.0);
    // textChanged also fires when code changes the text, so setClassName raises this signal as
    // well. A listener that writes the name back does not loop as long as it writes the same text.
    connect(m_lineEditCourseName, &QLineEdit::textChanged, this,
            [this](const QString &text) { emit signalClassnameChanged(text); });
}

void LMSCreateClassLeftPartView::buildTimeRow(QVBoxLayout *content)
{
    // Start and duration share the row as two half-width fields. Each has its own popup, and the
    // end time is shown at the right of the duration field.
    m_timeRootWidget = CommonViewUtils::createWidgetFunc(m_scrollAreaWidget, QStringLiteral("timeRootWidget"));
    QHBoxLayout *row = CommonViewUtils::createHLayoutFunc(m_timeRootWidget, 0);
    row->addSpacing(m_rowIndent);
    m_labelStartTimeDuration = CommonViewUtils::createLabelFunc(
        m_timeRootWidget, QStringLiteral("labelStartTimeDuration"), m_iconSize, m_iconSize, false, QString());
    row->addWidget(m_labelStartTimeDuration);
    row->addSpacing(m_iconGap);
    m_listViewDateTime = CommonViewUtils::createListViewFunc(m_timeRootWidget, QStringLiteral("listViewDateTime"),
                                                             m_halfFieldWidth, m_fieldHeight, false);
    row->addWidget(m_listViewDateTime);
    row->addSpacing(m_gap);
    m_listViewCourseSpan = CommonViewUtils::createListViewFunc(
        m_timeRootWidget, QStringLiteral("listViewCourseSpan"), m_halfFieldWidth, m_fieldHeight, false);
    row->addWidget(m_listViewCourseSpan);
    row->addStretch();
    content->addWidget(m_timeRootWidget);

    m_dateTimeDelegate = CommonViewUtils::createDelegateFunc(m_listViewDateTime, new QStandardItem());
    m_dateTimeDelegate->setTopTipText(qtTrId("ID_lmsCreateCourse_StartTime"));
    m_dateTimeDelegate->setRightIconPath(QStringLiteral(":/image/lms/calender.svg"));
    // The start field has no second text, unlike the duration field, whose right part carries the
    // end time.
    m_dateTimeDelegate->setShowRightLabel(false);

    m_courseSpanDelegate = CommonViewUtils::createDelegateFunc(m_listViewCourseSpan, new QStandardItem());
    m_courseSpanDelegate->setTopTipText(qtTrId("ID_lmsCreateCourse_CourseDuration"));
    m_courseSpanDelegate->setRightIconPath(QStringLiteral(":/image/lms/dropDown.svg"));

    // Start date and time.
    m_dateTimePicker = new LMSDateTimeSelectWidget(parentWidget());
    // The popup is a child of the form's parent rather than of the form, so the scroll area does
    // not clip it. If the form has no parent, the popup is a window of its own and the destructor
    // has to delete it.
    m_dateTimePicker->hide();
    m_dateTimePicker->setFixedSize(438, 334);
    // The callback captures nothing of the form, so it stays usable if the picker is still alive
    // after the form has been destroyed.
    m_dateTimePicker->setGetDateTimeFunc([] { return NuvEngine::CoreEngine::instance()->getCurrentDateTime(); });
    m_dateTimeDelegate->setDropDownWidget(m_dateTimePicker, [this](int a, int b) { ensurePopupVisible(a, b); });
    m_dateTimeDelegate->setPopupXOffset(-9);
    const QPoint pickerAt(-15, m_listViewDateTime->height());
    // mapTo accepts nothing but an ancestor as its target, which the form's parent is for this
    // field. Without a parent the popup is a top-level window and has to be placed in screen
    // coordinates instead.
    m_dateTimePicker->move(m_dateTimePicker->parentWidget()
                               ? m_listViewDateTime->mapTo(m_dateTimePicker->parentWidget(), pickerAt)
                               : m_listViewDateTime->mapToGlobal(pickerAt));
    connect(m_dateTimePicker, &LMSDateTimeSelectWidget::sigConfirmDateTime, this,
            [this](const QDate &date, const QTime &time, bool useCurrentTime) {
                // The picker's values are taken as local time, as startTimeSecsSinceEpoch does, so
                // both paths agree on the same instant.
                const QDateTime start(date, time, Qt::LocalTime);
                updateDateTimeText(start, useCurrentTime);
                m_dateTimeDelegate->flipPopup();
                // Passing 0 makes the method read the start back from the picker, not from the
                // local variable above, so the picker has to hold the confirmed values by now.
                updateDurationAndEndTime(0, QStringLiteral("confirmDateTime"));
                // Sent last, so that listeners find the start text and the end time already
                // updated.
                emit signalStartTimeChanged(start, useCurrentTime);
            });

    // Duration.
    m_durationPopup = new NuvClustomNormalWidget(parentWidget());
    m_durationPopup->setObjectName(QStringLiteral("twoListPopup"));
    m_durationPopup->setCurrentFixSize(314, 280);
    m_durationPopup->hide();
    m_durationSelector = new LMSLessonDurationSelectWidget();
    // Set before the selector's signal is connected, so this initial value cannot reach
    // onDurationSelected and be reported as a choice by the user.
    m_durationSelector->setDefaultDuration(kDefaultSelectorDuration);
    m_durationPopup->setCenterWidget(m_durationSelector);
    m_courseSpanDelegate->setDropDownWidget(m_durationPopup, [this](int a, int b) { ensurePopupVisible(a, b); });
    m_courseSpanDelegate->setDstRecvClickWidget(m_durationSelector);
    connect(m_durationSelector, &LMSLessonDurationSelectWidget::sigDurationChanged, this,
            [this](int hours, int minutes) { onDurationSelected(hours, minutes); });
}

void LMSCreateClassLeftPartView::buildTeachersRow(QVBoxLayout *content)
{
    // Both names are shown in fields that are not typed into. A click asks the owner to open a
    // chooser, and the result comes back through setTeacherText or setAssistantNames.
    m_teachersRootWidget = CommonViewUtils::createWidgetFunc(m_scrollAreaWidget, QStringLiteral("teachersRootWidget"));
    QHBoxLayout *row = CommonViewUtils::createHLayoutFunc(m_teachersRootWidget, 0);
    row->addSpacing(m_rowIndent);
    m_labelTeachers = CommonViewUtils::createLabelFunc(m_teachersRootWidget, QStringLiteral("labelTeachers"),
                                                       m_iconSize, m_iconSize, false, QString());
    row->addWidget(m_labelTeachers);
    row->addSpacing(m_iconGap);
    m_listViewTeacher = CommonViewUtils::createListViewFunc(m_teachersRootWidget, QStringLiteral("listViewTeacher"),
                                                            m_halfFieldWidth, m_fieldHeight, false);
    row->addWidget(m_listViewTeacher);
    row->addSpacing(m_gap);
    m_listViewAssistant = CommonViewUtils::createListViewFunc(
        m_teachersRootWidget, QStringLiteral("listViewAssistant"), m_halfFieldWidth, m_fieldHeight, false);
    row->addWidget(m_listViewAssistant);
    row->addStretch();
    content->addWidget(m_teachersRootWidget);

    m_teacherDelegate = CommonViewUtils::createDelegateFunc(m_listViewTeacher, new QStandardItem());
    m_teacherDelegate->setRightIconPath(QStringLiteral(":/image/lms/addTeacher.svg"));
    m_teacherDelegate->setPlaceholderText(qtTrId("ID_lmsCreateCourse_Teacher"));
    m_teacherDelegate->setTopTipText(qtTrId("ID_lmsCreateCourse_Teacher"));
    m_teacherDelegate->setShowRightLabel(false);
    connect(m_teacherDelegate, &LMSComposeLineEditDelegate::sigClicked, this, [this] {
        // Two kinds of disabling are tested because setTeacherEnabled sets the custom mark and
        // leaves the widget enabled for Qt. A click on an unusable teacher field is dropped
        // without a report, while the assistant field reports it.
        if (m_listViewTeacher->isEnabled() && !NuvUtils::isCustomedDisabled(m_listViewTeacher))
            emit signalTeacherButtonClicked();
    });

    m_assistantDelegate = CommonViewUtils::createDelegateFunc(m_listViewAssistant, new QStandardItem());
    m_assistantDelegate->setRightIconPath(QStringLiteral(":/image/lms/addTeacher.svg"));
    m_assistantDelegate->setPlaceholderText(qtTrId("ID_lmsCreateCourse_JoinAssistants"));
    m_assistantDelegate->setTopTipText(qtTrId("ID_lmsCreateCourse_JoinAssistants"));
    m_assistantDelegate->setShowRightLabel(false);
    connect(m_assistantDelegate, &LMSComposeLineEditDelegate::sigClicked, this,
            [this] { onAssistantFieldClicked(); });
}

void LMSCreateClassLeftPartView::buildTeachModeBlock(QVBoxLayout *content)
{
    // The icon sits in a column of its own with 16 pixels above it, level with the title in the
    // column beside it.
    m_teachModeRoot = CommonViewUtils::createWidgetFunc(m_scrollAreaWidget, QStringLiteral("teachModeRoot"));
    QHBoxLayout *block = CommonViewUtils::createHLayoutFunc(m_teachModeRoot, 0);
    block->addSpacing(m_rowIndent);
    QWidget *left = CommonViewUtils::createWidgetFunc(m_teachModeRoot, QStringLiteral("teachLeftWidget"));
    QVBoxLayout *leftLayout = CommonViewUtils::createVLayoutFunc(left, 0);
    leftLayout->addSpacing(16);
    m_labelTechMode = CommonViewUtils::createLabelFunc(left, QStringLiteral("labelTechMode"), m_iconSize,
                                                       m_iconSize, false, QString());
    leftLayout->addWidget(m_labelTechMode);
    leftLayout->addStretch();
    block->addWidget(left);
    block->addSpacing(m_iconGap);

    // The height of 218 covers 16 above the title, the title's 20, 16 below it and cards of 160.
    // That makes 212, and the closing stretch takes the other 6.
    m_techModeWidget = CommonViewUtils::createWidgetFunc(m_teachModeRoot, QStringLiteral("techModeWidget"),
                                                         m_fieldWidth, 218);
    QVBoxLayout *mode = CommonViewUtils::createVLayoutFunc(m_techModeWidget, 0);
    mode->addSpacing(16);
    QWidget *titleRow = CommonViewUtils::createWidgetFunc(m_techModeWidget, QString(), 0, 20);
    QHBoxLayout *titleLayout = CommonViewUtils::createHLayoutFunc(titleRow, 0);
    titleLayout->addSpacing(16);
    m_labelTeachModeTip = CommonViewUtils::createLabelFunc(titleRow, QStringLiteral("labelTeachModeTip"), 200, 20,
                                                           false, QString());
    m_labelTeachModeTip->setText(qtTrId("ID_lesson_ClassMode"));
    titleLayout->addWidget(m_labelTeachModeTip);
    titleLayout->addStretch();
    mode->addWidget(titleRow);
    mode->addSpacing(16);
    QWidget *cardRow = CommonViewUtils::createWidgetFunc(m_techModeWidget, QString(), 0, 160);
    // Two cards of 300 and the gap of 16 make 616 of the 643 available; the stretches on both
    // sides share the remaining 27, which keeps the pair centred.
    QHBoxLayout *cards = CommonViewUtils::createHLayoutFunc(cardRow, m_gap);
    cards->addStretch();
    m_widgetOnlineClassroom = buildModeCard(cardRow, QStringLiteral("widgetOnlineClassroom"),
                                            "ID_lmsCreateCourse_Standard",
                                            "ID_classroommodewidget_OnlineInteractiveTeaching", EnTeachModeStandard);
    // The radio button is created inside buildModeCard, so it is fetched back from the card here.
    // The button group below needs the button itself, not the card.
    m_onlineRadio = qobject_cast<QRadioButton *>(m_widgetOnlineClassroom->checkIndicator());
    cards->addWidget(m_widgetOnlineClassroom);
    m_widgetWidomClassroom = buildModeCard(cardRow, QStringLiteral("widgetWidomClassroom"),
                                           "ID_lmsCreateCourse_LargeScreen",
                                           "ID_classroommodewidget_SuitableonlineMergeOffline", EnTeachModeLargeScreen);
    m_widomRadio = qobject_cast<QRadioButton *>(m_widgetWidomClassroom->checkIndicator());
    cards->addWidget(m_widgetWidomClassroom);
    cards->addStretch();
    mode->addWidget(cardRow);
    mode->addStretch();
    block->addWidget(m_techModeWidget);
    block->addStretch();
    content->addWidget(m_teachModeRoot);

    // Radio buttons exclude each other on their own only under the same parent, and these two sit
    // in different cards. The group is what makes checking one uncheck the other.
    m_teachModeGroup = new QButtonGroup(this);
    m_teachModeGroup->setExclusive(true);
    m_teachModeGroup->addButton(m_onlineRadio);
    m_teachModeGroup->addButton(m_widomRadio);
}

CustomedCard *LMSCreateClassLeftPartView::buildModeCard(QWidget *parent, const QString &name, const char *headerId,
                                                        const char *bodyId, int mode)
{
    // The card is generic and does not know what kind of indicator it carries, so it is given the
    // radio button together with one function to read its state and one to set it.
    CustomedCard *card = CommonViewUtils::createCustomCardFunc(parent, name, 300, 160);
    card->setHeaderTxt(qtTrId(headerId));
    card->setBodyTxt(qtTrId(bodyId));
    auto *radio = new QRadioButton(card);
    radio->setFixedSize(16, 16);
    card->customCheckBox(radio, QStringLiteral("circle"));
    card->customCheckableFunc([](QWidget *indicator) {
        auto *button = qobject_cast<QAbstractButton *>(indicator);
        // A missing indicator, or one of another type, reads as unchecked.
        return button ? button->isChecked() : false;
    });
    card->customSetCheckedFunc([](QWidget *indicator, bool checked) {
        if (auto *button = qobject_cast<QAbstractButton *>(indicator))
            button->setChecked(checked);
    });
    // Relays the radio button's own change as the card's signal, so listeners need to know the
    // card alone. This covers a click on the button as well as a change made by the group.
    connect(radio, &QAbstractButton::toggled, card, &CustomedCard::sigChecked);
    // Both the card that loses the check and the one that gains it report their own mode, in
    // that order, so the last mode told is the one now checked.
    connect(card, &CustomedCard::sigChecked, this, [this, mode] { emit signalTeachModeSelected(mode); });
    return card;
}

void LMSCreateClassLeftPartView::buildSeatNumRow(QVBoxLayout *content)
{
    // This row has three parts: the field itself, a drop-down list with the possible seat numbers,
    // and a legend opened by the question mark in the field.
    m_seatNumRoot = CommonViewUtils::createWidgetFunc(m_scrollAreaWidget, QStringLiteral("seatNumRoot"));
    QHBoxLayout *row = CommonViewUtils::createHLayoutFunc(m_seatNumRoot, 0);
    row->addSpacing(m_rowIndent);
    m_labelCamera = CommonViewUtils::createLabelFunc(m_seatNumRoot, QStringLiteral("labelCamera"), m_iconSize,
                                                     m_iconSize, false, QString());
    row->addWidget(m_labelCamera);
    row->addSpacing(m_iconGap);
    m_listViewSeatNum = CommonViewUtils::createListViewFunc(m_seatNumRoot, QStringLiteral("listViewSeatNum"),
                                                            m_fieldWidth, m_fieldHeight, false);
    row->addWidget(m_listViewSeatNum);
    row->addStretch();
    // The list is never added to this row's layout. It has the row as its first parent and is
    // handed to the popup further down.
    m_listViewSeatNumPopup = CommonViewUtils::createListViewFunc(m_seatNumRoot, QStringLiteral("listViewSeatNumPopup"),
                                                                 0, 0, false);
    content->addWidget(m_seatNumRoot);

    m_seatNumModel = new QStandardItemModel(this);
    // setFieldRecord writes into an existing row 0 and does nothing without one, so the blank item
    // has to be in place before the first text is set.
    m_seatNumModel->appendRow(new QStandardItem());
    m_listViewSeatNum->setModel(m_seatNumModel);
    m_seatNumDelegate = new LMSComposeLineEditWithHoleDelegate(m_listViewSeatNum);
    m_listViewSeatNum->setItemDelegate(m_seatNumDelegate);
    m_seatNumDelegate->setTopTipText(qtTrId("ID_lmsCreateCourse_OnStageNum"));
    m_seatNumDelegate->setRightIconPath(QStringLiteral(":/image/lms/dropDown.svg"));
    m_seatNumDelegate->setSecondRightIconPath(QStringLiteral(":/image/lms/questionMark.svg"));

    // Empty until setSeatNumList fills it.
    m_seatNumPopupModel = new QStandardItemModel(this);
    m_listViewSeatNumPopup->setModel(m_seatNumPopupModel);
    m_seatNumPopupDelegate = new LMSSeatNumPopupItemDelegate(m_listViewSeatNumPopup);
    m_listViewSeatNumPopup->setItemDelegate(m_seatNumPopupDelegate);

    m_seatNumPopup = new NuvClustomNormalWidget(parentWidget());
    m_seatNumPopup->setObjectName(QStringLiteral("seatNumPopup"));
    m_seatNumPopup->setCurrentFixSize(674, 235);
    m_seatNumPopup->hide();
    m_seatNumPopup->customShadowStyleName(QStringLiteral("QWidget_HomeworkPopupShadowStyle"), false);
    m_seatNumPopup->customCenterMainWidgetStyleName(QStringLiteral("QWidget_LmsSeatNumPopupCenterMainWidget"), false);
    m_seatNumPopup->customCenterMainWidgetContentMargin(1, 6, 1, 6);
    m_seatNumPopup->setCenterWidget(m_listViewSeatNumPopup);
    m_seatNumDelegate->setDropDownWidget(m_seatNumPopup, [this](int a, int b) { ensurePopupVisible(a, b); });
    m_seatNumDelegate->setDstRecvClickWidget(m_listViewSeatNumPopup);

    // A pick closes the list and tells the owner, but leaves the field's text alone; the owner has
    // to answer with updateSeatNumLabel for the choice to show. A row without a record is reported
    // as an empty string.
    connect(m_seatNumPopupDelegate, &NuvListItemDelegate::itemClicked, this, [this](const QModelIndex &index) {
        if (m_seatNumPopup)
            m_seatNumPopup->hide();
        const auto pod = index.data(Qt::DisplayRole).value<QSharedPointer<OpaqueCommonPod>>();
        emit signalSeatNumChanged(pod ? pod->value(1).toString() : QString());
    });
    connect(m_seatNumDelegate, &LMSComposeLineEditWithHoleDelegate::signalSecBtnClick, this,
            [this] { toggleSeatNumLegend(); });

    m_seatNumLegend = new SeatNumLegendWidget(NuvUtils::getTopLevelParentWidget(this), true);
    m_seatNumLegend->hide();
    // Notes when the legend disappears, whatever hid it, for the test in toggleSeatNumLegend.
    // Returning false lets the event carry on to the legend. The filter is given the form as its
    // parent, so it goes with the form although the legend is deleted a little later.
    new CustomedEventFilter(m_seatNumLegend,
                            [this](QObject *, QEvent *) {
                                m_seatNumLegendLastHideMs = QDateTime::currentMSecsSinceEpoch();
                                return false;
                            },
                            QSet<int>{QEvent::Hide}, this);
}

void LMSCreateClassLeftPartView::buildRecordBlock(QVBoxLayout *content)
{
    // Holds two independent groups of switches: cards for what is recorded and, below them, rows
    // for what is offered on the web. Unlike the teaching modes they are in no exclusive group, so
    // several can be on together.
    m_recGroupRootWidget = CommonViewUtils::createWidgetFunc(m_scrollAreaWidget, QStringLiteral("recGroupRootWidget"));
    QHBoxLayout *block = CommonViewUtils::createHLayoutFunc(m_recGroupRootWidget, 0);
    block->addSpacing(m_rowIndent);
    QWidget *left = CommonViewUtils::createWidgetFunc(m_recGroupRootWidget, QStringLiteral("recGroupLeftWidget"));
    QVBoxLayout *leftLayout = CommonViewUtils::createVLayoutFunc(left, 0);
    leftLayout->addSpacing(16);
    m_labelCloudRecord = CommonViewUtils::createLabelFunc(left, QStringLiteral("labelCloudRecord"), m_iconSize,
                                                          m_iconSize, false, QString());
    leftLayout->addWidget(m_labelCloudRecord);
    leftLayout->addStretch();
    block->addWidget(left);
    block->addSpacing(m_iconGap);

    m_cloudRecWidget = CommonViewUtils::createWidgetFunc(m_recGroupRootWidget, QStringLiteral("cloudRecWidget"));
    // Only the width is fixed; the height follows from the rows inside.
    m_cloudRecWidget->setFixedWidth(m_fieldWidth);
    QVBoxLayout *rec = CommonViewUtils::createVLayoutFunc(m_cloudRecWidget, 0);
    rec->addSpacing(12);
    QWidget *top = CommonViewUtils::createWidgetFunc(m_cloudRecWidget, QStringLiteral("recGroupRightTopWidget"));
    QHBoxLayout *topLayout = CommonViewUtils::createHLayoutFunc(top, 0);
    topLayout->addSpacing(15);
    m_labelRecTip = CommonViewUtils::createLabelFunc(top, QStringLiteral("labelRecTip"), 200, 20, false, QString());
    m_labelRecTip->setText(qtTrId("ID_lesson_OnlineRecord"));
    topLayout->addWidget(m_labelRecTip);
    topLayout->addStretch();
    rec->addWidget(top);
    rec->addSpacing(16);

    QWidget *bottom = CommonViewUtils::createWidgetFunc(m_cloudRecWidget, QStringLiteral("recGroupRightBottom"));
    QVBoxLayout *bottomLayout = CommonViewUtils::createVLayoutFunc(bottom, 0);
    QWidget *cardRow = CommonViewUtils::createWidgetFunc(bottom, QStringLiteral("recGroupRootWidget"), 0, 160, 0, 0,
                                                         0, 16);
    QHBoxLayout *cards = CommonViewUtils::createHLayoutFunc(cardRow, m_gap);
    cards->addStretch();
    m_widgetRecClassroom = buildRecordCard(cardRow, QStringLiteral("widgetRecClassroom"),
                                           "ID_lmsCreateCourse_RecordClassroom",
                                           "ID_lmsCreateCourse_RecordVelunarClassroomView", EnFromRecordClassroom);
    // Fetched back from the card because buildRecordCard creates the switch itself, as with the
    // radio buttons above.
    m_recClassroomToggle = qobject_cast<ToggleButton *>(m_widgetRecClassroom->checkIndicator());
    cards->addWidget(m_widgetRecClassroom);
    m_widgetRecScene = buildRecordCard(cardRow, QStringLiteral("widgetRecScene"), "ID_lmsCreateCourse_RecordCamera",
                                       "ID_lmsCreateCourse_RecordSelectedCamera", EnFromRecordScene);
    m_recSceneToggle = qobject_cast<ToggleButton *>(m_widgetRecScene->checkIndicator());
    cards->addWidget(m_widgetRecScene);
    cards->addStretch();
    bottomLayout->addWidget(cardRow);
    bottomLayout->addSpacing(20);
    // The row hands back its description and its switch through the last two arguments, because
    // the setters for the checked and usable states need them later.
    m_webLiveBtnGroup = buildWebRow(bottom, QStringLiteral("webLiveBtnGroup"), QStringLiteral("labelWebLiveTitle"),
                                    "ID_lmsCreateCourse_WebLive", QStringLiteral("textBrowserWebLiveDesc"),
                                    "ID_lmsCreateCourse_WebLiveDesc", QStringLiteral("webLiveToggleBtn"), m_gap,
                                    EnFromWebLive, &m_textBrowserWebLiveDesc, &m_webLiveToggleBtn);
    bottomLayout->addWidget(m_webLiveBtnGroup);
    bottomLayout->addSpacing(18);
    m_webPlaybackBtnGroup = buildWebRow(bottom, QStringLiteral("webPlaybackBtnGroup"),
                                        QStringLiteral("labelWebPlaybackTitle"), "ID_lmsCreateCourse_WebPlayBack",
                                        QStringLiteral("textBrowserPlayBackDesc"), "ID_lmsCreateCourse_WebPlayBackDesc",
                                        QStringLiteral("webPlaybackToggleBtn"), 0, EnFromWebPlayback,
                                        &m_textBrowserPlayBackDesc, &m_webPlaybackToggleBtn);
    bottomLayout->addWidget(m_webPlaybackBtnGroup);
    rec->addWidget(bottom);
    rec->addSpacing(16);
    rec->addStretch();
    block->addWidget(m_cloudRecWidget);
    block->addStretch();
    content->addWidget(m_recGroupRootWidget);
}

CustomedCard *LMSCreateClassLeftPartView::buildRecordCard(QWidget *parent, const QString &name, const char *headerId,
                                                          const char *bodyId, EnFromControl code)
{
    // Works like buildModeCard but with a switch as the indicator. The signal also carries the new
    // state, since here a card can be turned off without another being turned on.
    CustomedCard *card = CommonViewUtils::createCustomCardFunc(parent, name, 300, 160);
    card->setHeaderTxt(qtTrId(headerId));
    card->setBodyTxt(qtTrId(bodyId));
    ToggleButton *toggle = CommonViewUtils::createToggleBtnFunc(card, QString(), 26, 14);
    card->customCheckBox(toggle, QStringLiteral("check"));
    card->customCheckableFunc([](QWidget *indicator) {
        auto *button = qobject_cast<ToggleButton *>(indicator);
        return button ? button->isToggledOn() : false;
    });
    card->customSetCheckedFunc([](QWidget *indicator, bool checked) {
        if (auto *button = qobject_cast<ToggleButton *>(indicator))
            button->setChecked(checked, true);
    });
    connect(toggle, &ToggleButton::sigToggledOn, card, [card](bool on) { emit card->sigChecked(on); });
    // The code tells the owner which control changed, so that one signal can serve the cards and
    // the web rows alike.
    connect(card, &CustomedCard::sigChecked, this, [this, code](bool checked) {
        emit signalToggleBtnChecked(code, checked);
    });
    // Card and switch each get a filter, because a press on the switch is delivered to the switch
    // first and a filter on the card does not see that delivery.
    installPermissionReport(card, code);
    installPermissionReport(toggle, code);
    return card;
}

QWidget *LMSCreateClassLeftPartView::buildWebRow(QWidget *parent, const QString &rowName, const QString &titleName,
                                                 const char *titleId, const QString &descName, const char *descId,
                                                 const QString &toggleName, int spacing, EnFromControl code,
                                                 QTextBrowser **descOut, ToggleButton **toggleOut)
{
    // Builds a title with its description on the left and a switch on the right, and makes the
    // whole row react to a press.
    QWidget *row = CommonViewUtils::createWidgetFunc(parent, rowName, 616, 41);
    QHBoxLayout *rowLayout = CommonViewUtils::createHLayoutFunc(row, spacing);
    rowLayout->addSpacing(16);
    QWidget *column = CommonViewUtils::createWidgetFunc(row, QString(), kDescriptionColumnWidth, 0, 0, 0, 10, 0);
    QVBoxLayout *columnLayout = CommonViewUtils::createVLayoutFunc(column, 0);
    QLabel *title = CommonViewUtils::createLabelFunc(column, titleName, 564, 20, false, QString());
    title->setText(qtTrId(titleId));
    columnLayout->addWidget(title);
    QTextBrowser *desc = CommonViewUtils::createTextBrowserFunc(column, descName, 564, kDescriptionLineHeight, -1, -1,
                                                                -1, -1, -1);
    desc->setContentsMargins(0, 0, 0, 0);
    // A text document has a margin of its own by default. It has to be zero for a height counted
    // in whole lines of 17 pixels to hold the text.
    desc->document()->setDocumentMargin(0);
    // The browser serves as a plain label here: its text cannot be selected and its links cannot
    // be followed.
    desc->setTextInteractionFlags(Qt::NoTextInteraction);
    // The height is fitted to the text just below, so no scroll bar should take width away from
    // it.
    desc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fitDescriptionHeight(desc, qtTrId(descId));
    columnLayout->addWidget(desc);
    rowLayout->addWidget(column);
    ToggleButton *toggle = CommonViewUtils::createToggleBtnFunc(row, toggleName, 26, 14);
    rowLayout->addWidget(toggle);

    connect(toggle, &ToggleButton::sigToggledOn, this, [this, code](bool on) { emit signalToggleBtnChecked(code, on); });
    installPermissionReport(toggle, code);
    // A press anywhere on the row flips a usable switch.
    QPointer<ToggleButton> guardedToggle(toggle);
    // For a usable switch the row reports nothing and flips the switch. After
    // setWebLiveToggleEnabled(false), or its playback counterpart, the row carries the custom
    // mark, so the press is reported and the switch stays as it is. The guarded pointer covers a
    // switch destroyed before the filter, and returning false lets the press travel on.
    new LeftButtonPressEventFilter(row,
                                   [this, code, guardedToggle](QObject *watched, QEvent *event) {
                                       checkClickPermission(watched, event, code);
                                       if (guardedToggle && guardedToggle->isEnabled()
                                           && !NuvUtils::isCustomedDisabled(guardedToggle))
                                           guardedToggle->setChecked(!guardedToggle->isToggledOn(), true);
                                       return false;
                                   },
                                   this);
    *descOut = desc;
    *toggleOut = toggle;
    return row;
}

void LMSCreateClassLeftPartView::installPermissionReport(QWidget *widget, EnFromControl code)
{
    using namespace std::placeholders;
    // The filter supplies the watched object and the event, while the control's code is bound in
    // advance. Filters see a press before the widget handles it, which is why a press on a
    // disabled widget can still be reported.
    new LeftButtonPressEventFilter(widget,
                                   std::bind(&LMSCreateClassLeftPartView::checkClickPermission, this, _1, _2, code),
                                   this);
}

void LMSCreateClassLeftPartView::installHoverCursor(QWidget *widget)
{
    // The constructor passes a fixed list of members, and an absent one is simply left out.
    if (!widget)
        return;
    const std::function<void()> refresh = [widget] { CommonViewUtils::setCursorWhenHover(widget); };
    // Kept on the widget itself, so that the cursor can be refreshed outside the enter events too,
    // for example when the widget is disabled while the mouse rests on it. The raw pointer in the
    // function is acceptable because the property lives no longer than its widget.
    widget->setProperty(NUV_CUSTOM_DISABLE_CALLBACK_PROPERTY, QVariant::fromValue(refresh));
    new MoveInOutEventFilter(widget,
                             [widget](QObject *, QEvent *event) {
                                 // Hover events reach just the widgets that have asked for them,
                                 // whereas enter events come without asking, so both are accepted.
                                 if (event->type() == QEvent::HoverEnter || event->type() == QEvent::Enter) {
                                     CommonViewUtils::setCursorWhenHover(widget);
                                     // Style rules that depend on a property are not evaluated
                                     // again by themselves when the property changes; polishing
                                     // anew applies the ones that fit the current state.
                                     NuvUtils::repolish(widget);
                                 }
                                 return false;
                             },
                             widget);
}

void LMSCreateClassLeftPartView::fitDescriptionHeight(QTextBrowser *browser, const QString &text)
{
    // The second part of the result is the text's width in pixels, taken as if it stood on a
    // single line.
    const int width = NuvUtils::elidedTextToPixelLength(browser, text, kDescriptionMeasureLimit, Qt::ElideRight).second;
    // The 10 pixels are slack for line breaks that leave the end of a line empty. A width of 560
    // gives 570 / 579, rounded up to 1 line or 17 pixels; 575 gives 585 / 579, so 2 lines or 34
    // pixels. A width of zero still gives one line. Dividing by a double matters, since integer
    // division would drop the fraction before it is rounded up.
    const double lines = std::ceil((width + 10) / double(kDescriptionColumnWidth));
    browser->setFixedHeight(int(lines * kDescriptionLineHeight));
    browser->setPlainText(text);
}

// Handlers -----------------------------------------------------------------------------------

void LMSCreateClassLeftPartView::onAssistantFieldClicked()
{
    // This test and the one in checkClickPermission are exact opposites, so a click leads either
    // to the chooser or to the report, as long as no listener changes the field's state in
    // between.
    if (m_listViewAssistant->isEnabled() && !NuvUtils::isCustomedDisabled(m_listViewAssistant))
        emit signalAssistantButtonClicked();
    // There is no event to pass on from a delegate's click; the null is harmless because the
    // method does not use its event.
    checkClickPermission(m_listViewAssistant, nullptr, EnFromAssistant);
}

bool LMSCreateClassLeftPartView::checkClickPermission(QObject *watched, QEvent *event, EnFromControl code)
{
    Q_UNUSED(event)
    auto *widget = qobject_cast<QWidget *>(watched);
    // Either kind of disabling counts. A watched object that is null or not a widget is ignored,
    // since the cast then yields null.
    if (widget && (!widget->isEnabled() || NuvUtils::isCustomedDisabled(widget)))
        emit signalClickWithouPermission(widget, code);
    // The result doubles as the event filter's answer, and false means that the press is not
    // swallowed.
    return false;
}

void LMSCreateClassLeftPartView::ensurePopupVisible(int a, int b)
{
    // The delegates call this from their popups, so it returns quietly if the scroll area or its
    // content is absent.
    if (!m_scrollArea || !m_scrollAreaWidget)
        return;
    const int viewportHeight = m_scrollArea->viewport()->height();
    // The sum of both arguments is compared with the visible height, and the form scrolls down by
    // the excess. With a viewport of 579, arguments adding up to 734 and the bar at 100, the new
    // value is 734 - 579 + 100 = 255. The scroll bar limits the value to its own range, and the
    // form is not scrolled back afterwards.
    if (a + b > viewportHeight) {
        QScrollBar *bar = m_scrollArea->verticalScrollBar();
        bar->setValue(a + b - viewportHeight + bar->value());
    }
}

void LMSCreateClassLeftPartView::toggleSeatNumLegend()
{
    // The list is closed first, so that it and the legend are not open together.
    if (m_seatNumPopup)
        m_seatNumPopup->hide();
    if (!m_seatNumLegend)
        return;
    const qint64 sinceHide = QDateTime::currentMSecsSinceEpoch() - m_seatNumLegendLastHideMs;
    // If the legend went 20 ms ago, this same click has closed it, so the other branch runs and it
    // stays closed. A legend hidden for longer than the guard is shown.
    if (m_seatNumLegend->isHidden() && sinceHide > kLegendReopenGuardMs) {
        // The anchor is the middle of the question mark's strip at the field's right end.
        QRect strip = m_listViewSeatNum->rect();
        // The order of these two lines matters, because the left edge is taken from the field's
        // full right edge before that edge is moved. For a field 643 wide the right edge is 642,
        // so the strip runs from 582 to 606 and its middle is at x = 594.
        strip.setLeft(strip.right() - 60);
        strip.setRight(strip.right() - 36);
        m_seatNumLegend->showAt(m_listViewSeatNum->mapToGlobal(strip.center()));
    } else {
        m_seatNumLegend->hide();
    }
}

void LMSCreateClassLeftPartView::onDurationSelected(int hours, int minutes)
{
    // A negative part counts as none, so the duration never wraps around.
    m_duration = quint64(std::max(hours, 0)) * 3600 + quint64(std::max(minutes, 0)) * 60;
    // m_duration is already new here, for example 5400 after a pick of 1 hour 30 minutes, but the
    // field still shows the old duration and end time until the next call. A listener that changes
    // the duration again is therefore taken into account by that call.
    emit signalDurationChanged(m_duration);
    updateDurationAndEndTime(0, QStringLiteral("durationSelectionChange"));
}

// Name, teachers, assistants -----------------------------------------------------------------

void LMSCreateClassLeftPartView::setClassName(const QString &name)
{
    m_lineEditCourseName->setText(name);
}

QString LMSCreateClassLeftPartView::className() const
{
    // Answers with an empty string once the line edit has been destroyed, so it can be asked while
    // the form is being torn down.
    return m_lineEditCourseName ? m_lineEditCourseName->text() : QString();
}

bool LMSCreateClassLeftPartView::isValid() const
{
    // The name field stands for the whole form: its guarded pointer turns null when the widget is
    // deleted.
    return !m_lineEditCourseName.isNull();
}

void LMSCreateClassLeftPartView::setTeacherText(const QString &text)
{
    // The text is shortened before it is stored, so the record holds what is displayed and not the
    // full name; the full name cannot be read back from the field.
    setFieldRecord(m_listViewTeacher,
                   NuvUtils::elidedTextToPixelLength(m_listViewTeacher, text, kNameElideWidth, Qt::ElideRight).first,
                   QString());
}

void LMSCreateClassLeftPartView::setAssistantNames(const QStringList &names)
{
    const QString separator = NuvUtils::isChineseLan() ? qtTrId("ID_LMS_ChineseComma") : QStringLiteral(",");
    // At most three names are written out, and the number added after them is the total, not the
    // remainder: five names give the first three and then the phrase with 5. An empty list gives
    // an empty text.
    QString text = names.mid(0, 3).join(separator);
    if (names.size() > 3)
        text += qtTrId("ID_LMS_EtcSixPeople").arg(names.size());
    setAssistantText(text);
}

void LMSCreateClassLeftPartView::setAssistantText(const QString &text)
{
    // Takes text that is already joined. setAssistantNames ends here, so both ways in are
    // shortened to the same width.
    setFieldRecord(m_listViewAssistant,
                   NuvUtils::elidedTextToPixelLength(m_listViewAssistant, text, kNameElideWidth, Qt::ElideRight).first,
                   QString());
}

void LMSCreateClassLeftPartView::setFieldRecord(NuvListView *field, const QString &text, const QString &right)
{
    // Each step may come out null: no field, a model of another type or no first row. The text is
    // then dropped without a message.
    auto *model = field ? qobject_cast<QStandardItemModel *>(field->model()) : nullptr;
    QStandardItem *item = model ? model->item(0) : nullptr;
    if (!item)
        return;
    // A new record replaces the old one instead of being edited in place, because a change inside
    // the shared object would not be noticed by the model and the view would not repaint.
    item->setData(QVariant::fromValue(fieldRecord(text, right)), Qt::DisplayRole);
}

// Start, duration, end -----------------------------------------------------------------------

void LMSCreateClassLeftPartView::updateDateTimeText(const QDateTime &start, bool useCurrentTime)
{
    // Dates follow the interface language from the settings and not the system's locale. The
    // method changes the text and the picker's current-time choice but not the picked date itself,
    // which setStartDateTime sets.
    const QLocale locale = NuvSettings::instance(QString())->getUiLocaleLang();
    const QString shortFormat = NuvUtils::dateTimeFormat(7, false);
    const QString longFormat = NuvUtils::dateTimeFormat(31, false);
    // When the class is to start at the current time, a shorter format is used and a translated
    // label stands where the hour would be.
    const QString text = useCurrentTime
                             ? QStringLiteral("%1 %2").arg(locale.toString(start, shortFormat), qtTrId("ID_CurrentTime"))
                             : locale.toString(start, longFormat);
    qCInfo(nuvCourseLog) << "start time" << start << "use current time" << useCurrentTime << "text" << text;
    // Keeps the picker in line with the text, so that both agree on whether the current time is
    // meant.
    m_dateTimePicker->setUseDefaultCurrentTime(useCurrentTime);
    setFieldRecord(m_listViewDateTime, text);
}

void LMSCreateClassLeftPartView::setDateTimeNoLimitForHourMinute(bool noLimit)
{
    m_dateTimePicker->setNoLimitForHourMinute(noLimit);
}

void LMSCreateClassLeftPartView::setMinimumStartDate(const QDate &date)
{
    m_dateTimePicker->setMinimumDate(date);
}

void LMSCreateClassLeftPartView::setMaximumStartDate(const QDate &date)
{
    m_dateTimePicker->setMaximumDate(date);
}

void LMSCreateClassLeftPartView::setStartDateTime(const QDateTime &start)
{
    // This fills the picker alone. The start text and the end time do not follow from here; they
    // need updateDateTimeText and updateDurationAndEndTime.
    m_dateTimePicker->initializedDateTime(start.date(), start.time());
    m_dateTimePicker->setDate(start.date());
    m_dateTimePicker->setTime(start.time());
}

qint64 LMSCreateClassLeftPartView::startTimeSecsSinceEpoch() const
{
    // Read from the picker on each call and not from a stored copy, so it reflects what the picker
    // holds even if the field's text has not been refreshed yet.
    return QDateTime(m_dateTimePicker->getDate(), m_dateTimePicker->getTime(), Qt::LocalTime).toSecsSinceEpoch();
}

void LMSCreateClassLeftPartView::setDurationRange(int minimum, int maximum)
{
    m_durationSelector->setDurationRange(minimum, maximum);
}

void LMSCreateClassLeftPartView::setDefaultDuration(int seconds, bool takeSelectorDefault, qint64 customStart)
{
    // Kept for the log line at the end.
    const quint64 old = m_duration;
    m_durationSelector->setDefaultDuration(seconds);
    // With this flag the value is read back from the selector, which may differ from the one
    // passed in. The end time is not refreshed on this path and customStart has no effect.
    if (takeSelectorDefault) {
        // Negative values become 0 before the conversion, as an unsigned type would turn -1 into
        // an enormous duration.
        m_duration = quint64(std::max(m_durationSelector->getDefaultDuration(), 0));
    } else {
        m_duration = quint64(std::max(seconds, 0));
        // Runs after m_duration is set, because the end time is computed from that member.
        updateDurationAndEndTime(customStart, QStringLiteral("setDefaultDuration"));
    }
    qCInfo(nuvCourseLog) << "last select duration changed from" << old << " to " << m_duration;
}

void LMSCreateClassLeftPartView::updateDurationAndEndTime(qint64 customStart, const QString &reason)
{
    // Zero means that no start was given, so the picker's start applies.
    const qint64 start = customStart != 0 ? customStart : startTimeSecsSinceEpoch();
    // The date compared below is the picker's even when the caller gives a start, so the two
    // should fall on the same day for the right wording to be chosen.
    const QDate startDate = m_dateTimePicker->getDate();
    // Turned into a signed number so that the sum with the signed start stays signed.
    const qint64 duration = qint64(m_duration);
    // A start given by the caller counts whole minutes of the duration only.
    const qint64 endSecs = customStart != 0 ? (duration / 60) * 60 + start : duration + start;
    // In the case of a given start, a duration of 5430 seconds counts as 5400, so the end lies
    // exactly 90 minutes after it; with the picker's start all 5430 seconds are added.
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(endSecs * 1000, Qt::LocalTime);
    // A start at 23:30 with a duration of one hour ends at 00:30 on another date and takes the
    // second wording. Any end date other than the start date does so.
    const char *templateId = end.date() == startDate ? "ID_lmsCreateCourse_EndTimeStrTemplateSameDay"
                                                     : "ID_lmsCreateCourse_EndTimeStrTemplateNextDay";
    // Hour and minute are padded to two digits, so five past nine reads 09 and 05.
    const QString endText = qtTrId(templateId)
                                .arg(end.time().hour(), 2, 10, QLatin1Char('0'))
                                .arg(end.time().minute(), 2, 10, QLatin1Char('0'));
    // Both parts go in as one record, so the duration and its end time cannot be shown out of
    // step.
    setFieldRecord(m_listViewCourseSpan, formatDurationHourMinute(m_duration), endText);
    qCInfo(nuvCourseLog) << reason << "begein time: " << QDateTime::fromSecsSinceEpoch(start) << " duration: "
                         << m_duration << "customedStartTime" << customStart << endText;
}

void LMSCreateClassLeftPartView::showInvalidTip(QWidget *field, const QString &text)
{
    const QPoint at = mapToGlobal(field->geometry().topLeft()) + QPoint(0, kInvalidTipDownShift);
    QCustomToolTip::showText(at, text, this, kInvalidTipMs, true, QMargins(5, 5, 5, 5), Qt::white,
                             QColor(242, 83, 83, 216));
}

void LMSCreateClassLeftPartView::showStartDateInvalidTip()
{
    showInvalidTip(m_listViewDateTime, qtTrId("ID_lmsCreateCourse_LessonStartDateMustTodayOrLater"));
}

void LMSCreateClassLeftPartView::showStartTimeInvalidTip()
{
    showInvalidTip(m_listViewDateTime, qtTrId("ID_lmsCreateCourse_LessonStartTimeMust1MinLater").arg(kStartTimeMinMinutes));
}

void LMSCreateClassLeftPartView::showDurationInvalidTip()
{
    showInvalidTip(m_listViewCourseSpan,
                   qtTrId("ID_lmsCreateCourse_LessonDurationMustSomeMinOrLonger").arg(kDurationMinMinutes));
}

void LMSCreateClassLeftPartView::showDurationBottomLimitedTip(bool show)
{
    m_durationSelector->showBottomLimtedTip(show);
}

// Checked states -----------------------------------------------------------------------------

void LMSCreateClassLeftPartView::setOnlineClassroomChecked(bool checked)
{
    // The two modes exclude each other, and Qt ignores an attempt to uncheck the checked button of
    // an exclusive group. To leave this mode, check the other card; passing false here is not
    // enough.
    m_widgetOnlineClassroom->setChecked(checked);
}

void LMSCreateClassLeftPartView::setSmartClassroomChecked(bool checked)
{
    m_widgetWidomClassroom->setChecked(checked);
}

void LMSCreateClassLeftPartView::setRecordClassroomChecked(bool checked)
{
    // The card passes the state on to its switch through the function given in buildRecordCard.
    m_widgetRecClassroom->setChecked(checked);
}

void LMSCreateClassLeftPartView::setRecordSceneChecked(bool checked)
{
    m_widgetRecScene->setChecked(checked);
}

void LMSCreateClassLeftPartView::setWebLiveChecked(bool checked)
{
    // The web rows have no card around them, so the switch is set directly.
    m_webLiveToggleBtn->setChecked(checked, true);
}

void LMSCreateClassLeftPartView::setWebPlaybackChecked(bool checked)
{
    m_webPlaybackToggleBtn->setChecked(checked, true);
}

// Usable states ------------------------------------------------------------------------------

void LMSCreateClassLeftPartView::setClassNameEnabled(bool enabled)
{
    m_lineEditCourseName->setEnabledWithOpacity(enabled);
}

void LMSCreateClassLeftPartView::setStartTimeEnabled(bool enabled)
{
    // Only the delegate is told; the list view gets no custom mark, since no click handler in this
    // form tests this field.
    m_dateTimeDelegate->setDisabled(!enabled);
}

void LMSCreateClassLeftPartView::setDurationEnabled(bool enabled)
{
    m_courseSpanDelegate->setDisabled(!enabled);
}

void LMSCreateClassLeftPartView::setTeacherEnabled(bool enabled)
{
    // Both calls are needed: the delegate governs the field it draws, while the mark on the view
    // is what the click handler tests. Without the mark, a click would still ask for the chooser.
    m_teacherDelegate->setDisabled(!enabled);
    NuvUtils::setCustomedDisabled(m_listViewTeacher, !enabled);
}

void LMSCreateClassLeftPartView::setAssistantEnabled(bool enabled)
{
    m_assistantDelegate->setDisabled(!enabled);
    // The mark also decides whether a click on the field is reported as not permitted.
    NuvUtils::setCustomedDisabled(m_listViewAssistant, !enabled);
}

void LMSCreateClassLeftPartView::setSeatNumEnabled(bool enabled)
{
    m_seatNumDelegate->setDisabled(!enabled);
}

void LMSCreateClassLeftPartView::setOnlineClassroomCardEnabled(bool enabled)
{
    // This is Qt's own disabling, which takes in the radio button inside the card as well.
    m_widgetOnlineClassroom->setEnabled(enabled);
}

void LMSCreateClassLeftPartView::setSmartClassroomCardEnabled(bool enabled)
{
    m_widgetWidomClassroom->setEnabled(enabled);
}

void LMSCreateClassLeftPartView::setRecordClassroomEnabled(bool enabled)
{
    // The switch inside is disabled together with its card, so the filters on both find an
    // unusable widget and report the press.
    m_widgetRecClassroom->setEnabled(enabled);
}

void LMSCreateClassLeftPartView::setRecordSceneEnabled(bool enabled)
{
    m_widgetRecScene->setEnabled(enabled);
}

void LMSCreateClassLeftPartView::setWebLiveToggleEnabled(bool enabled)
{
    // The switch is really disabled, while the row and its description just get the custom mark.
    // The row thus stays enabled for Qt and goes on receiving presses, which its filter then
    // reports.
    m_webLiveToggleBtn->setEnabled(enabled);
    NuvUtils::setCustomedDisabled(m_webLiveBtnGroup, !enabled);
    NuvUtils::setCustomedDisabled(m_textBrowserWebLiveDesc, !enabled);
}

void LMSCreateClassLeftPartView::setWebPlaybackToggleEnabled(bool enabled)
{
    // Same split as for web live: the switch is disabled by Qt, and its surroundings are merely
    // marked.
    m_webPlaybackToggleBtn->setEnabled(enabled);
    NuvUtils::setCustomedDisabled(m_webPlaybackBtnGroup, !enabled);
    NuvUtils::setCustomedDisabled(m_textBrowserPlayBackDesc, !enabled);
}

// Seat number --------------------------------------------------------------------------------

void LMSCreateClassLeftPartView::setSeatNumList(const QList<Org::SeatDetailResponsePod> &seats)
{
    // The two lists mirror the rows of the model and have to be emptied along with it. Clearing
    // the model deletes its items, so pointers left in m_seatRowItems would dangle.
    m_seatRowTexts.clear();
    m_seatRowItems.clear();
    m_seatNumPopupModel->clear();
    for (const Org::SeatDetailResponsePod &seat : seats)
        appendSeatRow(ClassCreateUtils::seatItemTranslationString(seat).first);
}

void LMSCreateClassLeftPartView::appendSeatRow(const QString &text)
{
    // Text, item and model row are added together, so one index fits all three; setCurrentSeatNum
    // relies on this.
    m_seatRowTexts.append(text);
    auto *item = new QStandardItem();
    // Each row starts out marked as usable; the number is stored as the record's second part.
    item->setData(QVariant::fromValue(fieldRecord(text, int(LMSSeatNumPopupItemDelegate::SeatUsable))),
                  Qt::DisplayRole);
    // The model owns the item from here on, and the list below keeps just a plain pointer to it.
    m_seatNumPopupModel->appendRow(item);
    m_seatRowItems.append(item);
}

void LMSCreateClassLeftPartView::setCurrentSeatNum(const QString &text)
{
    // The text has to match a row exactly. If two rows read the same, the first is taken; if none
    // does, the current selection stays.
    const int row = m_seatRowTexts.indexOf(text);
    if (row < 0)
        return;
    // The item is asked for its position instead of building an index from the row number, so the
    // result is right even if the model has been reordered.
    const QModelIndex index = m_seatRowItems.at(row)->index();
    if (index.isValid())
        m_listViewSeatNumPopup->setCurrentIndex(index);
}

void LMSCreateClassLeftPartView::updateSeatNumLabel(const QString &text, const QString &right)
{
    // Changes the closed field alone. The highlighted row in the list is set separately with
    // setCurrentSeatNum.
    setFieldRecord(m_listViewSeatNum, text, right);
}

QRect LMSCreateClassLeftPartView::seatNumFieldGeometry() const
{
    // The rectangle is relative to the seat row's own widget and not to the form, so a caller has
    // to map it before using it elsewhere. Without the field it is empty.
    return m_listViewSeatNum ? m_listViewSeatNum->geometry() : QRect();
}

// Readiness ----------------------------------------------------------------------------------

void LMSCreateClassLeftPartView::loadStyleSheet()
{
    // The worker may outlast the form, so it carries a guarded pointer instead of a plain one. The
    // pointer is tested on the main thread alone, where the form is also destroyed, so the form
    // cannot vanish between the test and its use.
    QPointer<LMSCreateClassLeftPartView> guard(this);
    NuvUtils::runInNoThreadCountLimitWorkThreadPool(
        [guard] {
            // Stays empty if the file cannot be opened. The form is then left without a style but
            // still reports itself ready, so nothing waits for it in vain.
            QByteArray bytes;
            QFile file(QString::fromLatin1(kStyleSheetPath));
            if (file.open(QIODevice::ReadOnly)) {
                bytes = file.readAll();
                file.close();
            }
            // Widgets may be touched on the main thread only, so just the raw bytes cross over
            // from the worker.
            NuvUtils::runInMainThread([guard, bytes] {
                // The form may have gone while the file was read.
                if (!guard)
                    return;
                // The style comes before the report, so that whoever waits for the form shows it
                // already styled.
                guard->setStyleSheet(QString::fromUtf8(bytes));
                guard->finishUIInitialized();
            });
        },
        QPointer<QObject>(this));
}

/*
 * Builds the form for a class, lesson or public class and reports the user's actions as signals.
 * The constructor lays out the sections and wires popups, switches and event filters; the style
 * sheet is read on a worker and has the labels and heights measured again when it arrives. Setters
 * push values into the fields as pods inside standard items, which the delegates draw, while
 * clicks pass a usability check before they leave as signals. The form kind, last duration,
 * current unit name and seat row lists are kept as state between these calls. The destructor has
 * to delete the popups itself, because they normally hang on the parent widget.
 */
#include "lmscreateclassleftpartviewnew.h"

#include "abnormalinfodisplaywidget.h"

#include "createclassbottombuttongroup/createclassbottombuttongroup.h"
#include "lessoneditbase/classcreateutils.h"
#include "nuvcourselog/nuvcourselog.h"
#include "seatnumlegendwidget/seatnumlegendwidgetnew.h"

#include "NuvBasicWidgets/nuvlistitemdelegate.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvTouchSupport/nuvgesture.h"
#include "NuvUtils/leftbuttonpresseventfilter.h"
#include "NuvUtils/moveinouteventfilter.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/arrowbubbletexttipswidget.h"
#include "NuvWidgets/commonviewutils.h"
#include "NuvWidgets/displayseatswidget.h"
#include "NuvWidgets/iconbutton.h"
#include "NuvWidgets/lmscomposelineeditdelegate.h"
#include "NuvWidgets/lmsdatetimeselectwidget.h"
#include "NuvWidgets/lmslessondurationselectwidget.h"
#include "NuvWidgets/lmslessonunitselectwidget.h"
#include "NuvWidgets/lmsseatnumpopupitemdelegate.h"
#include "NuvWidgets/nuvclustomnormalwidget.h"
#include "NuvWidgets/nuvcustomlineeditwithtip.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvlistview.h"
#include "NuvWidgets/qcustomclicklabel.h"
#include "NuvWidgets/qcustomtooltip.h"
#include "NuvWidgets/togglebutton.h"
#include "NuvWidgets/nuvmodal.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char kStyleSheetPath[] = ":/im/qss/NuvCourse/LMSCreateClassLeftPart.qss";
const char kExpandIcon[] = ":/course/images/course/expand.svg";
const char kCollapseIcon[] = ":/course/images/course/collapse.svg";
const char kRightArrowIcon[] = ":/image/right_arrow_hover.svg";

// Heights of the option boxes: one line of label text, and each further line.
const int kOptionBoxHeight = 48;
// A box whose labels take n lines is 48 + (n - 1) * 24 high and its labels are n * 20 high. One
// line gives 48 and 20, two lines give 72 and 40. The line count is capped at two, so these are
// the two sizes that occur.
const int kOptionExtraLineHeight = 24;
const int kLabelLineHeight = 20;
const int kMaxLabelLines = 2;
// Widths the option labels wrap at.
const int kRecordLabelWidth = 116;
const int kDisplaySeatsLabelWidth = 148;
// Heights of the record group without and with its live and playback rows.
const int kRecordGroupHeight = 48;
const int kRecordGroupWithLiveHeight = 124;
// The popups below the seat row and the invalid-input tips below their fields.
const int kSeatPopupHeight = 140;
// Counted from the vertical centre of the seat box, not from its lower edge. In a 48 px box the
// centre is at 23, so the popup's top lands 46 px below the box's top and overlaps its last
// pixels.
const int kSeatPopupTopOffset = 23;
// Counted from the top of the field. Fields are 48 px high, so the tip starts 17 px below the
// lower edge.
const int kInvalidTipTopOffset = 65;
const int kInvalidTipMsecs = 1000;
// The unit drop-down: one row per unit and a frame, up to this height.
const int kUnitPopupRowHeight = 40;
// Three units give 3 * 40 + 60 = 180 px. Six would give 300 and are cut to the maximum of 280, so
// from there on the list has to scroll inside the popup.
const int kUnitPopupFrameHeight = 60;
const int kUnitPopupMaxHeight = 280;
const int kDurationPopupHeight = 280;
const int kDefaultDurationSecs = 1800;
const int kDateTimePickerWidth = 438;
const int kDateTimePickerHeight = 339;
const int kDateTimePickerXOffset = -15;
const int kDateTimePopupXOffset = -9;
// The bubble tip: text wraps at this width; the bubble's own width rule.
const int kBubbleTextWidth = 203;
// A text up to this width gets a bubble 20 px wider than itself, a longer one the fixed maximum:
// 180 px of text gives 200, 300 px of text gives 240.
const int kBubbleMaxTextWidth = 230;
const int kBubbleMaxWidth = 240;
const int kBubbleTextPadding = 20;
const int kBubbleArrowWidth = 12;
const int kBubbleGap = 10;

// The pod travels through the model as a shared pointer inside the QVariant. Readers have to ask
// for exactly QSharedPointer<OpaqueCommonPod>, as onSeatRowClicked() does; a request for another
// type yields a default value instead of the pod.
QVariant podValue(const OpaqueCommonPod &pod)
{
    return QVariant::fromValue(QSharedPointer<OpaqueCommonPod>::create(pod));
}

// Writing the display role makes the model announce a change, so the list view repaints the field
// without further calls. A null item is ignored.
void setFieldPod(QStandardItem *item, const OpaqueCommonPod &pod)
{
    if (item)
        item->setData(podValue(pod), Qt::DisplayRole);
}

// An empty label instead of layout spacing, because a label can be hidden. The gaps under the
// recording row and above the folded settings appear and vanish together with the rows they
// separate.
QLabel *createSpacingLabel(QWidget *parent, int height)
{
    auto *label = new QLabel(parent);
    label->setFixedHeight(height);
    return label;
}

// A field that cannot be used draws itself greyed; the participant and unit fields are also
// marked custom-disabled so that a press on them is still reported as a refused click.
enum class RefusedClicks { NotReported, Reported };

// The switch is made on the delegate, which is not a widget, so the view does not repaint by
// itself; hence the explicit update of the viewport at the end. The custom mark is set on the view
// instead, and the click handlers read it there through isCustomedDisabled().
void setFieldUsable(LMSComposeLineEditDelegate *delegate, QAbstractItemView *view, bool usable,
                    RefusedClicks refused)
{
    delegate->setDisabled(!usable);
    if (refused == RefusedClicks::Reported)
        NuvUtils::setCustomedDisabled(view, !usable);
    view->viewport()->update();
}

} // namespace

// The widgets of the form that code reaches after the layout is built.
struct LMSCreateClassLeftPartViewNew::Form
{
    QWidget *rootWidget = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidget = nullptr;

    QPointer<NuvCustomLineEditWithTip> lineEditCourseName;

    QWidget *timeRootWidget = nullptr;
    NuvListView *listViewDateTime = nullptr;
    NuvListView *listViewCourseSpan = nullptr;
    // The time, participant and unit fields are one-row list views. Each has one item holding the
    // pod with its texts and pictures, and one delegate that draws it and handles clicks, so
    // changing a field means replacing the pod in its item.
    QStandardItem *dateTimeItem = nullptr;
    QStandardItem *durationItem = nullptr;
    LMSComposeLineEditDelegate *dateTimeDelegate = nullptr;
    LMSComposeLineEditDelegate *durationDelegate = nullptr;
    // The popups are held by QPointer because their parent is usually the form's parent widget,
    // which may destroy them before the form's destructor runs. The pointer is null by then and
    // deleting it does nothing.
    QPointer<LMSDateTimeSelectWidget> dateTimePicker;
    QPointer<NuvClustomNormalWidget> durationPopup;
    LMSLessonDurationSelectWidget *durationSelector = nullptr;

    QWidget *teachersRootWidget = nullptr;
    IconButton *teachersExpandBtn = nullptr;
    NuvListView *listViewStudent = nullptr;
    NuvListView *listViewTeacher = nullptr;
    NuvListView *listViewAssistant = nullptr;
    NuvListView *listViewUnit = nullptr;
    QStandardItem *studentItem = nullptr;
    QStandardItem *teacherItem = nullptr;
    QStandardItem *assistantItem = nullptr;
    QStandardItem *unitItem = nullptr;
    LMSComposeLineEditDelegate *studentDelegate = nullptr;
    LMSComposeLineEditDelegate *teacherDelegate = nullptr;
    LMSComposeLineEditDelegate *assistantDelegate = nullptr;
    LMSComposeLineEditDelegate *unitDelegate = nullptr;
    // The gap between the assistant and unit fields. Its height follows the assistant field: zero
    // while that is folded, the normal gap while it is shown.
    QSpacerItem *unitSpacer = nullptr;
    QVBoxLayout *teachersLayout = nullptr;
    QPointer<NuvClustomNormalWidget> unitPopup;
    LMSLessonUnitSelectWidget *unitSelector = nullptr;

    QWidget *classroomSettingRootWidget = nullptr;
    IconButton *classroomExpandBtn = nullptr;
    QWidget *omoWidget = nullptr;
    QHBoxLayout *omoSeatLayout = nullptr;
    QSpacerItem *omoSpacer = nullptr;
    ToggleButton *omoToggleBtn = nullptr;
    QCustomClickLabel *omoLabel = nullptr;
    QPushButton *omoTipBtn = nullptr;
    QWidget *seatNumRoot = nullptr;
    QCustomClickLabel *seatNumLabel = nullptr;
    QPushButton *seatNumTipBtn = nullptr;
    QCustomClickLabel *seatValueLabel = nullptr;
    QCustomClickLabel *seatIconLabel = nullptr;
    NuvListView *listViewSeatNumPopup = nullptr;
    // Its rows run parallel to m_seatRowKeys and m_seatRowItems; setSeatNumList() clears and
    // refills the three together.
    QStandardItemModel *seatModel = nullptr;
    LMSSeatNumPopupItemDelegate *seatDelegate = nullptr;
    QPointer<NuvClustomNormalWidget> seatNumPopup;

    QWidget *recGroupRootWidget = nullptr;
    QWidget *recGroupWidget = nullptr;
    ToggleButton *recClassToggleBtn = nullptr;
    QCustomClickLabel *recClassroomLabel = nullptr;
    QPushButton *recClassroomBtn = nullptr;
    ToggleButton *recSceneToggleBtn = nullptr;
    QCustomClickLabel *recSceneLabel = nullptr;
    QPushButton *recSceneBtn = nullptr;
    QCustomClickLabel *recordingSettingBtn = nullptr;
    QLabel *line = nullptr;
    QLabel *liveGapLabel = nullptr;
    QWidget *liveAndPlaybackWidget = nullptr;
    QCheckBox *webLiveCheckbox = nullptr;
    QCheckBox *webPlaybackCheckbox = nullptr;
    QLabel *liveAndPlaybackLabel = nullptr;
    QLabel *settingsGapLabel = nullptr;

    QWidget *hideClassroomSettingsWidget = nullptr;
    QWidget *displaySeatsWidget = nullptr;
    ToggleButton *displaySeatsBtn = nullptr;
    QCustomClickLabel *displaySeatsLabel = nullptr;
    QPushButton *displaySeatsTipsBtn = nullptr;
    QWidget *automaticOnStageWidget = nullptr;
    ToggleButton *automaticOnStageBtn = nullptr;
    QCustomClickLabel *automaticOnStageLabel = nullptr;
    QPushButton *automaticOnStageTipsBtn = nullptr;

    QWidget *moreSettingRootWidget = nullptr;
    ToggleButton *allowStudentViewReportBtn = nullptr;
    QCustomClickLabel *allowStudentViewReportLabel = nullptr;

    QPointer<ArrowBubbleTextTipsWidget> bubbleTip;
    QPointer<AbnormalInfoDisplayWidget> abnormalInfoWidget;
};

// The order matters: m_ui has to exist before initLayout() fills it, and the layout has to be
// complete before updateScrollAreaHeight() shows or hides fields of it. The form kind comes in as
// a plain int and is cast without a range check. An unknown kind gets the default live tip text,
// and its unit and student fields are hidden.
LMSCreateClassLeftPartViewNew::LMSCreateClassLeftPartViewNew(int formKind, QWidget *parent)
    : ViewBase(parent)
    , m_disabledOpacity(0.6)
    , m_contentWidth(525)
    , m_formWidth(578)
    , m_formHeight(684)
    , m_scrollAreaWidth(560)
    , m_fieldHeight(48)
    , m_pageMargin(24)
    , m_gap(8)
    , m_halfWidth(261)
    , m_formKind(FormKind(formKind))
{
    m_ui = new Form;
    initLayout();
    // The lesson and public-class forms apply their kind again after construction; a form made
    // directly with such a kind shows its fields all the same.
    if (formKind != ClassForm)
        updateScrollAreaHeight(formKind);
    // The form filters its own events: eventFilter() has a branch for the form itself, which
    // closes the bubble on movement and commits an open unit editor on a mouse press or release.
    installEventFilter(this);

    // The handles are kept so that the destructor can cut these connections first. Qt would drop
    // them by itself in the QObject destructor, but that runs after the members of this class are
    // gone, while the lambdas still call showBubbleTip().
    m_closeBubbleConnections
        << connect(m_ui->scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
                   [this] { showBubbleTip(QString(), QRect(), nullptr); })
        << connect(qApp, &QGuiApplication::focusObjectChanged, this,
                   [this] { showBubbleTip(QString(), QRect(), nullptr); });
}

// Takes the form apart in a fixed order: first the connections that could call back, then the
// popups outside the form, then the struct of pointers. The child widgets themselves are deleted
// afterwards by the base class.
LMSCreateClassLeftPartViewNew::~LMSCreateClassLeftPartViewNew()
{
    // Focus moves while the children go; by then this is no longer a form.
    for (const QMetaObject::Connection &connection : qAsConst(m_closeBubbleConnections))
        disconnect(connection);
    // The popups belong to the parent widget so that they may overflow the form; they are of
    // no use without it.
    delete m_ui->bubbleTip.data();
    delete m_ui->dateTimePicker.data();
    delete m_ui->durationPopup.data();
    delete m_ui->unitPopup.data();
    delete m_ui->seatNumPopup.data();
    delete m_ui;
    // eventFilter(), showBubbleTip(), ensurePopupVisible() and isValid() test this pointer, so a
    // late call to one of them finds null instead of freed memory.
    m_ui = nullptr;
}

// Layout ------------------------------------------------------------------------------------

void LMSCreateClassLeftPartViewNew::initLayout()
{
    // Creates the widgets section by section, from the banner down to the further settings, and
    // leaves behaviour to initUIStyle(), called near the end. Code that later needs a widget
    // reaches it through Form, so a new widget that is shown, hidden or resized afterwards has to
    // be stored there.
    Form &ui = *m_ui;
    // The sections are wider than the page margins leave: the right margin gives way.
    const int sideMarginLeft = 17;
    // 17 + 525 + 18 = 560, exactly the width of the scroll area. With the page margin of 24 on
    // both sides 512 px would be left, too few for a section of 525.
    const int sideMarginRight = 18;
    // Two half-width fields and their gap are 5 px wider than a section: the sections that hold
    // such rows are as wide as the row, so that the right-hand field is not cut off.
    const int twoColumnWidth = 2 * m_halfWidth + m_gap;

    setAttribute(Qt::WA_StyledBackground, true);
    setFixedSize(m_formWidth, m_formHeight);
    QHBoxLayout *formLayout = CommonViewUtils::createHLayoutFunc(this, 0, 0, 0, 0, 0);
    ui.rootWidget = new QWidget(this);
    ui.rootWidget->setObjectName(QStringLiteral("rootWidget"));
    formLayout->addWidget(ui.rootWidget);
    QVBoxLayout *rootLayout = CommonViewUtils::createVLayoutFunc(ui.rootWidget, 0, 0, 0, 0, 0);

    ui.scrollArea = new QScrollArea(ui.rootWidget);
    ui.scrollArea->setObjectName(QStringLiteral("scrollArea"));
    ui.scrollArea->setContentsMargins(0, 0, 0, 0);
    ui.scrollArea->setFixedSize(m_scrollAreaWidth, m_formHeight);
    ui.scrollArea->setFocusPolicy(Qt::NoFocus);
    ui.scrollArea->setFrameShape(QFrame::NoFrame);
    ui.scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NuvGesture::grabScrollAreaScroller(ui.scrollArea);
    ui.scrollArea->installEventFilter(this);
    rootLayout->addWidget(ui.scrollArea);

    // Created without a parent; the scroll area takes ownership when setWidget() is called at the
    // end of the layout.
    ui.scrollAreaWidget = new QWidget;
    ui.scrollAreaWidget->setObjectName(QStringLiteral("scrollAreaWidget"));
    ui.scrollAreaWidget->setFixedWidth(m_scrollAreaWidth);
    ui.scrollAreaWidget->installEventFilter(this);
    QVBoxLayout *pageLayout = CommonViewUtils::createVLayoutFunc(ui.scrollAreaWidget, m_pageMargin, sideMarginLeft,
                                                                 m_pageMargin, sideMarginRight, 100);

    // The banner over the rows, hidden until the school's rules give it something to tell.
    ui.abnormalInfoWidget = new AbnormalInfoDisplayWidget(ui.scrollAreaWidget);
    ui.abnormalInfoWidget->setFixedWidth(m_contentWidth);
    pageLayout->addWidget(ui.abnormalInfoWidget);

    // Name.
    QWidget *nameRoot =
        CommonViewUtils::createWidgetFunc(ui.scrollAreaWidget, QStringLiteral("nameRootWidget"), m_contentWidth);
    QHBoxLayout *nameLayout = CommonViewUtils::createHLayoutFunc(nameRoot);
    ui.lineEditCourseName = new NuvCustomLineEditWithTip(nameRoot);
    ui.lineEditCourseName->setObjectName(QStringLiteral("lineEditCourseName"));
    // The same limit as in the placeholder text that initClassNameEdit() sets; the two have to be
    // changed together.
    ui.lineEditCourseName->setMaxLength(50);
    nameLayout->addWidget(ui.lineEditCourseName);
    nameLayout->addStretch();
    pageLayout->addWidget(nameRoot);

    // Time and duration.
    ui.timeRootWidget =
        CommonViewUtils::createWidgetFunc(ui.scrollAreaWidget, QStringLiteral("timeRootWidget"), twoColumnWidth);
    QVBoxLayout *timeLayout = CommonViewUtils::createVLayoutFunc(ui.timeRootWidget);
    {
        auto *row = new QHBoxLayout;
        row->addWidget(CommonViewUtils::createLabelFunc(ui.timeRootWidget, QStringLiteral("timeAndDurationLabel"),
                                                        m_contentWidth, 20, false,
                                                        qtTrId("ID_lmsCreateCourse_LessonTimeAndDuration")));
        row->addStretch();
        timeLayout->addLayout(row);
        timeLayout->addSpacing(16);
        auto *fields = new QHBoxLayout;
        fields->setSpacing(m_gap);
        fields->setContentsMargins(0, 0, 0, 0);
        ui.listViewDateTime = CommonViewUtils::createListViewFunc(ui.timeRootWidget, QStringLiteral("listViewDateTime"),
                                                                  m_halfWidth, m_fieldHeight, false);
        ui.dateTimeItem = new QStandardItem;
        ui.dateTimeDelegate = CommonViewUtils::createDelegateFunc(ui.listViewDateTime, ui.dateTimeItem);
        ui.listViewCourseSpan = CommonViewUtils::createListViewFunc(
            ui.timeRootWidget, QStringLiteral("listViewCourseSpan"), m_halfWidth, m_fieldHeight, false);
        ui.durationItem = new QStandardItem;
        ui.durationDelegate = CommonViewUtils::createDelegateFunc(ui.listViewCourseSpan, ui.durationItem);
        fields->addWidget(ui.listViewDateTime);
        fields->addWidget(ui.listViewCourseSpan);
        timeLayout->addLayout(fields);
        timeLayout->addStretch();
    }
    pageLayout->addWidget(ui.timeRootWidget);

    // Participants and unit.
    ui.teachersRootWidget =
        CommonViewUtils::createWidgetFunc(ui.scrollAreaWidget, QStringLiteral("teachersRootWidget"), m_contentWidth);
    ui.teachersLayout = CommonViewUtils::createVLayoutFunc(ui.teachersRootWidget);
    {
        auto *row = new QHBoxLayout;
        row->addWidget(CommonViewUtils::createLabelFunc(ui.teachersRootWidget, QStringLiteral("publishToLabel"),
                                                        m_contentWidth, 20, false,
                                                        qtTrId("ID_lmsCreateCourse_PublishTo")));
        row->addStretch();
        ui.teachersExpandBtn =
            new IconButton(qtTrId("ID_lessonedit_Expand"), QLatin1String(kExpandIcon), ui.teachersRootWidget);
        ui.teachersExpandBtn->setObjectName(QStringLiteral("expandBtn"));
        ui.teachersExpandBtn->setIconSize(QSize(20, 20));
        row->addWidget(ui.teachersExpandBtn);
        ui.teachersLayout->addLayout(row);

        // Creates a full-width field and stores its item and delegate through the two pointers, so
        // one call fills three members of Form. The views are created first and added to the
        // layout afterwards, with the gaps between them.
        auto makeField = [&](const char *name, QStandardItem **item, LMSComposeLineEditDelegate **delegate) {
            NuvListView *view = CommonViewUtils::createListViewFunc(ui.teachersRootWidget, QLatin1String(name),
                                                                    m_contentWidth, m_fieldHeight, false);
            *item = new QStandardItem;
            *delegate = CommonViewUtils::createDelegateFunc(view, *item);
            return view;
        };
        ui.listViewStudent = makeField("listViewStudent", &ui.studentItem, &ui.studentDelegate);
        ui.listViewTeacher = makeField("listViewTeacher", &ui.teacherItem, &ui.teacherDelegate);
        ui.listViewAssistant = makeField("listViewAssistant", &ui.assistantItem, &ui.assistantDelegate);
        ui.listViewUnit = makeField("listViewUnit", &ui.unitItem, &ui.unitDelegate);
        ui.listViewUnit->setFocusPolicy(Qt::NoFocus);
        ui.teachersLayout->addSpacing(m_gap);
        ui.teachersLayout->addWidget(ui.listViewStudent);
        ui.teachersLayout->addSpacing(m_gap);
        ui.teachersLayout->addWidget(ui.listViewTeacher);
        ui.teachersLayout->addSpacing(m_gap);
        ui.teachersLayout->addWidget(ui.listViewAssistant);
        // The fixed spacing above the assistant field stays in the layout when that field is
        // hidden and then serves as the gap above the unit field. This second spacer is needed
        // while the assistant field is shown and has to be zero otherwise, or the unit field would
        // stand 16 px below the teacher field instead of 8.
        ui.unitSpacer = new QSpacerItem(0, m_gap, QSizePolicy::Fixed, QSizePolicy::Fixed);
        ui.teachersLayout->addItem(ui.unitSpacer);
        ui.teachersLayout->addWidget(ui.listViewUnit);
        ui.teachersLayout->addStretch();
    }
    pageLayout->addWidget(ui.teachersRootWidget);

    // Classroom settings.
    ui.classroomSettingRootWidget = CommonViewUtils::createWidgetFunc(
        ui.scrollAreaWidget, QStringLiteral("classroomSettingRootWidget"), twoColumnWidth);
    QVBoxLayout *settingsLayout = CommonViewUtils::createVLayoutFunc(ui.classroomSettingRootWidget);
    {
        QWidget *parent = ui.classroomSettingRootWidget;
        auto *row = new QHBoxLayout;
        row->addWidget(CommonViewUtils::createLabelFunc(parent, QStringLiteral("classroomSettingLabel"), m_contentWidth,
                                                        20, false, qtTrId("ID_Classroom_SettingsWidget")));
        row->addStretch();
        ui.classroomExpandBtn = new IconButton(qtTrId("ID_lessonedit_Expand"), QLatin1String(kExpandIcon), parent);
        ui.classroomExpandBtn->setObjectName(QStringLiteral("expandBtn"));
        ui.classroomExpandBtn->setIconSize(QSize(20, 20));
        row->addWidget(ui.classroomExpandBtn);
        settingsLayout->addLayout(row);
        settingsLayout->addSpacing(m_gap);

        // OMO station broadcast and seat number.
        ui.omoSeatLayout = new QHBoxLayout;
        ui.omoSeatLayout->setSpacing(0);
        ui.omoSeatLayout->setContentsMargins(0, 0, 0, 0);
        ui.omoWidget = CommonViewUtils::createWidgetFunc(parent, QStringLiteral("OMOStationBroadcastWidget"),
                                                         m_halfWidth, m_fieldHeight);
        QHBoxLayout *omoLayout = CommonViewUtils::createHLayoutFunc(ui.omoWidget, 0, 12, 0, 0, 0);
        ui.omoToggleBtn =
            CommonViewUtils::createToggleBtnFunc(ui.omoWidget, QStringLiteral("OMOStationBroadcastToggleBtn"), 26, 14);
        ui.omoLabel = new QCustomClickLabel(ui.omoWidget);
        ui.omoLabel->setObjectName(QStringLiteral("OMOStationBroadcastLabel"));
        ui.omoTipBtn = CommonViewUtils::createButtonFunc(ui.omoWidget, QStringLiteral("OMOStationBroadcastTipBtn"), 16,
                                                         16, QString(), QString());
        omoLayout->addWidget(ui.omoToggleBtn);
        omoLayout->addSpacing(6);
        omoLayout->addWidget(ui.omoLabel);
        omoLayout->addSpacing(2);
        omoLayout->addWidget(ui.omoTipBtn);
        omoLayout->addStretch();
        ui.omoSeatLayout->addWidget(ui.omoWidget);
        // Kept in Form because resizeSeatNumPopup() sets it to zero width when the broadcast box
        // is hidden. Otherwise the seat box would start 8 px to the right of the section's edge.
        ui.omoSpacer = new QSpacerItem(m_gap, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        ui.omoSeatLayout->addItem(ui.omoSpacer);

        ui.seatNumRoot =
            CommonViewUtils::createWidgetFunc(parent, QStringLiteral("seatNumRoot"), m_halfWidth, m_fieldHeight);
        ui.seatNumRoot->installEventFilter(this);
        QHBoxLayout *seatLayout = CommonViewUtils::createHLayoutFunc(ui.seatNumRoot);
        ui.seatNumLabel = new QCustomClickLabel(ui.seatNumRoot);
        ui.seatNumLabel->setObjectName(QStringLiteral("seatNumLabel"));
        ui.seatNumTipBtn = CommonViewUtils::createButtonFunc(ui.seatNumRoot, QStringLiteral("seatNumTipBtn"), 16, 16,
                                                             QString(), QString());
        ui.seatValueLabel = new QCustomClickLabel(ui.seatNumRoot);
        ui.seatValueLabel->setObjectName(QStringLiteral("displaySeatLabel"));
        ui.seatValueLabel->setFixedHeight(20);
        // Without this attribute Qt sends no hover events to the label, and eventFilter() waits
        // for HoverEnter and HoverLeave here to open and close the bubble with the full seat text.
        ui.seatValueLabel->setAttribute(Qt::WA_Hover, true);
        ui.seatValueLabel->installEventFilter(this);
        ui.seatIconLabel = new QCustomClickLabel(ui.seatNumRoot);
        ui.seatIconLabel->setObjectName(QStringLiteral("displaySeatIconLabel"));
        ui.seatIconLabel->setFixedSize(20, 20);
        seatLayout->addSpacing(12);
        seatLayout->addWidget(ui.seatNumLabel);
        seatLayout->addSpacing(2);
        seatLayout->addWidget(ui.seatNumTipBtn);
        seatLayout->addStretch();
        seatLayout->addWidget(ui.seatValueLabel);
        seatLayout->addSpacing(2);
        seatLayout->addWidget(ui.seatIconLabel);
        seatLayout->addSpacing(8);
        ui.omoSeatLayout->addWidget(ui.seatNumRoot);
        // The row is 5 px wider than a lone full-width seat box: the box keeps to the left edge.
        ui.omoSeatLayout->addStretch();
        settingsLayout->addLayout(ui.omoSeatLayout);
        // A first measurement with the fonts known so far. loadStyleSheet() repeats it once the
        // sheet is applied, and resizeSeatNumPopup() when the widths change.
        updateSeatRowTexts();

        // Created here with its model and delegate, but not placed in the page: initSeatNumPopup()
        // makes it the centre of the seat popup.
        ui.listViewSeatNumPopup =
            CommonViewUtils::createListViewFunc(this, QStringLiteral("listViewSeatNumPopup"), m_halfWidth, 130, true);
        ui.seatModel = new QStandardItemModel(this);
        ui.listViewSeatNumPopup->setModel(ui.seatModel);
        ui.seatDelegate = new LMSSeatNumPopupItemDelegate(ui.listViewSeatNumPopup);
        ui.listViewSeatNumPopup->setItemDelegate(ui.seatDelegate);

        auto *seatGap = new QLabel(parent);
        seatGap->setObjectName(QStringLiteral("displaySeatLabel"));
        seatGap->setFixedHeight(m_gap);
        seatGap->setStyleSheet(QStringLiteral("background-color:transparent;"));
        settingsLayout->addWidget(seatGap);

        // Recording, web live and playback.
        ui.recGroupRootWidget =
            CommonViewUtils::createWidgetFunc(parent, QStringLiteral("recGroupRootWidget"), m_contentWidth);
        QVBoxLayout *recRootLayout = CommonViewUtils::createVLayoutFunc(ui.recGroupRootWidget);
        ui.recGroupWidget =
            CommonViewUtils::createWidgetFunc(ui.recGroupRootWidget, QStringLiteral("recGroupWidget"), m_contentWidth);
        QHBoxLayout *recLayout = CommonViewUtils::createHLayoutFunc(ui.recGroupWidget, 0, 12, 0, 0, 0);
        ui.recClassToggleBtn = CommonViewUtils::createToggleBtnFunc(
            ui.recGroupWidget, QStringLiteral("recGroupRecClassToggleBtn"), 26, 14);
        ui.recClassroomLabel = new QCustomClickLabel(ui.recGroupWidget);
        ui.recClassroomLabel->setObjectName(QStringLiteral("recClassroomLabel"));
        ui.recClassroomBtn = CommonViewUtils::createButtonFunc(ui.recGroupWidget, QStringLiteral("recClassroomBtn"), 16,
                                                               16, QString(), QString());
        ui.recSceneToggleBtn = CommonViewUtils::createToggleBtnFunc(
            ui.recGroupWidget, QStringLiteral("recGroupRecSceneToggleBtn"), 26, 14);
        ui.recSceneLabel = new QCustomClickLabel(ui.recGroupWidget);
        ui.recSceneLabel->setObjectName(QStringLiteral("recSceneLabel"));
        ui.recSceneBtn = CommonViewUtils::createButtonFunc(ui.recGroupWidget, QStringLiteral("recSceneBtn"), 16, 16,
                                                           QString(), QString());
        ui.recordingSettingBtn = new QCustomClickLabel(ui.recGroupWidget);
        ui.recordingSettingBtn->setObjectName(QStringLiteral("recordingSettingBtn"));
        ui.recordingSettingBtn->setWordWrap(true);
        ui.recordingSettingBtn->setText(qtTrId("ID_lmsCreateCourse_RecordingSetting"));
        ui.recordingSettingBtn->setToolTip(ui.recordingSettingBtn->text());
        recLayout->addWidget(ui.recClassToggleBtn);
        recLayout->addSpacing(6);
        recLayout->addWidget(ui.recClassroomLabel);
        recLayout->addSpacing(2);
        recLayout->addWidget(ui.recClassroomBtn);
        recLayout->addStretch();
        recLayout->addWidget(ui.recSceneToggleBtn);
        recLayout->addSpacing(6);
        recLayout->addWidget(ui.recSceneLabel);
        recLayout->addSpacing(2);
        recLayout->addWidget(ui.recSceneBtn);
        recLayout->addStretch();
        recLayout->addWidget(ui.recordingSettingBtn);
        recLayout->addSpacing(10);
        recRootLayout->addWidget(ui.recGroupWidget);

        auto *lineRow = new QHBoxLayout;
        lineRow->setSpacing(m_gap);
        lineRow->setContentsMargins(12, 0, 0, 0);
        ui.line =
            CommonViewUtils::createLabelFunc(ui.recGroupRootWidget, QStringLiteral("line"), m_contentWidth - 30, 1);
        lineRow->addWidget(ui.line);
        lineRow->addStretch();
        recRootLayout->addLayout(lineRow);
        ui.liveGapLabel = createSpacingLabel(ui.recGroupRootWidget, 12);
        ui.liveGapLabel->setStyleSheet(QStringLiteral("background-color:transparent;"));
        recRootLayout->addWidget(ui.liveGapLabel);

        ui.liveAndPlaybackWidget =
            CommonViewUtils::createWidgetFunc(ui.recGroupRootWidget, QStringLiteral("liveAdnPlaybackWidget"));
        QVBoxLayout *liveLayout = CommonViewUtils::createVLayoutFunc(ui.liveAndPlaybackWidget);
        auto *boxRow = new QHBoxLayout;
        boxRow->setSpacing(m_gap);
        boxRow->setContentsMargins(12, 0, 0, 0);
        ui.webLiveCheckbox = new QCheckBox(qtTrId("ID_lmsCreateCourse_WebLive"), ui.liveAndPlaybackWidget);
        ui.webLiveCheckbox->setObjectName(QStringLiteral("webLiveChecbox"));
        ui.webLiveCheckbox->setFixedHeight(22);
        ui.webPlaybackCheckbox = new QCheckBox(qtTrId("ID_lmsCreateCourse_WebPlayBack"), ui.liveAndPlaybackWidget);
        ui.webPlaybackCheckbox->setObjectName(QStringLiteral("webPlaybackChecbox"));
        ui.webPlaybackCheckbox->setFixedHeight(22);
        boxRow->addWidget(ui.webLiveCheckbox);
        boxRow->addSpacing(22);
        boxRow->addWidget(ui.webPlaybackCheckbox);
        boxRow->addStretch();
        liveLayout->addLayout(boxRow);
        liveLayout->addSpacing(12);
        auto *tipRow = new QHBoxLayout;
        tipRow->setSpacing(32);
        tipRow->setContentsMargins(12, 0, 0, 0);
        ui.liveAndPlaybackLabel =
            CommonViewUtils::createLabelFunc(ui.liveAndPlaybackWidget, QStringLiteral("liveAndPlaybackLabel"), 0, 22);
        tipRow->addWidget(ui.liveAndPlaybackLabel);
        liveLayout->addLayout(tipRow);
        liveLayout->addSpacing(12);
        // Starts hidden; onRecordToggled() shows it as soon as one of the two recording switches
        // is on.
        ui.liveAndPlaybackWidget->hide();
        recRootLayout->addWidget(ui.liveAndPlaybackWidget);
        recRootLayout->addStretch();

        // Sets a text for the form kind at once, so the label is not blank if nobody chooses
        // between the two texts later.
        updateLivePlaybackTip(true);
        settingsLayout->addWidget(ui.recGroupRootWidget);

        ui.settingsGapLabel = createSpacingLabel(parent, m_gap);
        settingsLayout->addWidget(ui.settingsGapLabel);

        // Show the seats and automatic on-stage (folded at first).
        ui.hideClassroomSettingsWidget =
            CommonViewUtils::createWidgetFunc(parent, QStringLiteral("hideClassroomSettingsWidget"));
        QVBoxLayout *hiddenLayout = CommonViewUtils::createVLayoutFunc(ui.hideClassroomSettingsWidget, 24);
        auto *pairRow = new QHBoxLayout;
        pairRow->setSpacing(0);
        pairRow->setContentsMargins(0, 0, 0, 0);
        ui.displaySeatsWidget = CommonViewUtils::createWidgetFunc(
            ui.hideClassroomSettingsWidget, QStringLiteral("displaySeatSeatsWidget"), m_halfWidth);
        QHBoxLayout *displayLayout = CommonViewUtils::createHLayoutFunc(ui.displaySeatsWidget, 0, 12, 0, 0, 0);
        ui.displaySeatsBtn =
            CommonViewUtils::createToggleBtnFunc(ui.displaySeatsWidget, QStringLiteral("displaySeatSeatsBtn"), 26, 14);
        ui.displaySeatsLabel = new QCustomClickLabel(ui.displaySeatsWidget);
        ui.displaySeatsLabel->setObjectName(QStringLiteral("displaySeatSeatsLabel"));
        ui.displaySeatsTipsBtn = CommonViewUtils::createButtonFunc(
            ui.displaySeatsWidget, QStringLiteral("displaySeatSeatsTipsBtn"), 16, 16, QString(), QString());
        displayLayout->addWidget(ui.displaySeatsBtn);
        displayLayout->addSpacing(6);
        displayLayout->addWidget(ui.displaySeatsLabel);
        displayLayout->addSpacing(2);
        displayLayout->addWidget(ui.displaySeatsTipsBtn);
        displayLayout->addStretch();

        ui.automaticOnStageWidget = CommonViewUtils::createWidgetFunc(
            ui.hideClassroomSettingsWidget, QStringLiteral("automaticOnStageWidget"), m_halfWidth);
        QHBoxLayout *autoLayout = CommonViewUtils::createHLayoutFunc(ui.automaticOnStageWidget, 0, 12, 0, 0, 0);
        ui.automaticOnStageBtn = CommonViewUtils::createToggleBtnFunc(ui.automaticOnStageWidget,
                                                                      QStringLiteral("automaticOnStageBtn"), 26, 14);
        ui.automaticOnStageLabel = new QCustomClickLabel(ui.automaticOnStageWidget);
        ui.automaticOnStageLabel->setObjectName(QStringLiteral("automaticOnStageLabel"));
        ui.automaticOnStageLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        ui.automaticOnStageTipsBtn = CommonViewUtils::createButtonFunc(
            ui.automaticOnStageWidget, QStringLiteral("automaticOnStageTipsBtn"), 16, 16, QString(), QString());
        // Needed for the hover bubble. A click on the same button shows the same bubble, which
        // serves touch input where no hover occurs.
        ui.automaticOnStageTipsBtn->setAttribute(Qt::WA_Hover, true);
        ui.automaticOnStageTipsBtn->installEventFilter(this);
        autoLayout->addWidget(ui.automaticOnStageBtn);
        autoLayout->addSpacing(6);
        autoLayout->addWidget(ui.automaticOnStageLabel);
        autoLayout->addSpacing(2);
        autoLayout->addWidget(ui.automaticOnStageTipsBtn);
        autoLayout->addStretch();
        autoLayout->addSpacing(10);
        // Automatic on-stage appears when the seats are displayed; onDisplaySeatsToggled() shows
        // and hides this box.
        ui.automaticOnStageWidget->hide();

        pairRow->addWidget(ui.displaySeatsWidget);
        pairRow->addSpacing(m_gap);
        pairRow->addWidget(ui.automaticOnStageWidget);
        pairRow->addStretch();
        hiddenLayout->addLayout(pairRow);
        settingsLayout->addWidget(ui.hideClassroomSettingsWidget);
    }
    pageLayout->addWidget(ui.classroomSettingRootWidget);

    // Further settings.
    ui.moreSettingRootWidget =
        CommonViewUtils::createWidgetFunc(ui.scrollAreaWidget, QStringLiteral("moreSettingRootWidget"), m_contentWidth);
    {
        QVBoxLayout *moreLayout = CommonViewUtils::createVLayoutFunc(ui.moreSettingRootWidget);
        moreLayout->addWidget(CommonViewUtils::createLabelFunc(ui.moreSettingRootWidget,
                                                               QStringLiteral("moreSettingLabel"), m_contentWidth, 20,
                                                               false, qtTrId("ID_lmsCreateCourse_MoreSetting")));
        moreLayout->addSpacing(m_gap);
        QWidget *reportWidget = CommonViewUtils::createWidgetFunc(
            ui.moreSettingRootWidget, QStringLiteral("allowStudentViewReportWidget"), m_contentWidth, m_fieldHeight);
        QHBoxLayout *reportLayout = CommonViewUtils::createHLayoutFunc(reportWidget);
        ui.allowStudentViewReportBtn =
            CommonViewUtils::createToggleBtnFunc(reportWidget, QStringLiteral("allowStudentViewReportBtn"), 26, 14);
        ui.allowStudentViewReportLabel = new QCustomClickLabel(reportWidget);
        ui.allowStudentViewReportLabel->setObjectName(QStringLiteral("allowStudentViewReportLabel"));
        ui.allowStudentViewReportLabel->setFixedHeight(22);
        ui.allowStudentViewReportLabel->setText(qtTrId("ID_lmsCreateCourse_AllowStudentViewReport"));
        reportLayout->addSpacing(14);
        reportLayout->addWidget(ui.allowStudentViewReportBtn);
        reportLayout->addSpacing(6);
        reportLayout->addWidget(ui.allowStudentViewReportLabel);
        reportLayout->addStretch();
        moreLayout->addWidget(reportWidget);
    }
    pageLayout->addWidget(ui.moreSettingRootWidget);
    pageLayout->addStretch();
    // Has to wait until the recording row and the folded settings both exist, because it writes
    // texts and sizes into widgets of both.
    applyOptionLabels();

    // The content widget is handed over once its layout is complete. A layout installed after
    // setWidget() would leave the content without a proper size in the scroll area.
    ui.scrollArea->setWidget(ui.scrollAreaWidget);

    // Runs after the page is built because it maps field positions for the popups and hides parts
    // of the settings. The two size adjustments that follow therefore measure the folded state.
    initUIStyle();
    ui.scrollAreaWidget->adjustSize();
    ui.scrollArea->adjustSize();
}

// Sizes two groups of labels that sit side by side, so that the labels of one group share a line
// count. It is repeated after the style sheet arrives and has to stay repeatable: it sets absolute
// sizes and adds nothing to old ones. The record group's line count is kept in a member because
// onRecordToggled() needs it to work out the height of that group.
void LMSCreateClassLeftPartViewNew::applyOptionLabels()
{
    Form &ui = *m_ui;
    applyOptionLabelRule(kRecordLabelWidth, {ui.recClassroomLabel, ui.recSceneLabel},
                         {qtTrId("ID_lmsCreateCourse_RecordClassroom"), qtTrId("ID_lmsCreateCourse_RecordCamera")}, {},
                         &m_recordLabelLineCount);
    ui.recGroupWidget->setFixedHeight(kOptionBoxHeight + (m_recordLabelLineCount - 1) * kOptionExtraLineHeight);
    ui.recordingSettingBtn->setFixedHeight(kLabelLineHeight * m_recordLabelLineCount);
    // A local count: the boxes of this pair are resized inside the rule, and nothing outside needs
    // the number.
    int pairLines = 1;
    applyOptionLabelRule(kDisplaySeatsLabelWidth, {ui.displaySeatsLabel, ui.automaticOnStageLabel},
                         {qtTrId("ID_lmsCreateCourse_ShowSeat"), qtTrId("ID_lmsCreateCourse_StudentAutoStage")},
                         {ui.displaySeatsWidget, ui.automaticOnStageWidget}, &pairLines);
}

// Works in two passes. The first measures the texts and finds the largest line count of the group;
// the second gives that count to the labels and boxes, so neighbours stay equally high. If one
// label needs two lines and the other one, both become 40 px high and their boxes 72. Boxes may be
// empty and lineCount may be null when the caller has no use for them.
void LMSCreateClassLeftPartViewNew::applyOptionLabelRule(int width, const QList<QCustomClickLabel *> &labels,
                                                         const QStringList &texts, const QList<QWidget *> &boxes,
                                                         int *lineCount)
{
    int count = 1;
    QList<int> widths;
    for (int i = 0; i < labels.size(); ++i) {
        // Measured in the font the style sheet gives.
        labels.at(i)->ensurePolished();
        const QStringList lines =
            NuvUtils::elideTextToXLines(texts.value(i), kMaxLabelLines, width, labels.at(i)->font());
        count = std::max(count, int(lines.size()));
        int widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, NuvUtils::calculateLineWidth(line, labels.at(i)->font()));
        // Two pixels of slack keep rounding in the text metrics from wrapping a line that just
        // fits, and the limit still holds: a widest line of 90 gives 92, one of 115 gives 116
        // where the limit is 116.
        widths << std::min(width, widest + 2);
    }
    // The heights are laid out for two lines at most, so a longer result is cut here before it
    // reaches a label or box.
    count = std::min(count, kMaxLabelLines);
    for (int i = 0; i < labels.size(); ++i) {
        QCustomClickLabel *label = labels.at(i);
        // texts.value() yields an empty string for a missing entry, so a text list shorter than
        // the label list leaves a blank label instead of reading past the end. The full text also
        // goes into the tool tip, for when the label cannot show it whole.
        label->setText(texts.value(i));
        label->setToolTip(texts.value(i));
        label->setWordWrap(true);
        label->setFixedHeight(kLabelLineHeight * count);
        // As wide as its lines at the width they were measured for, so that a crowded row
        // does not wrap it into more lines than it is high.
        label->setFixedWidth(widths.at(i));
    }
    for (QWidget *box : boxes)
        box->setFixedSize(m_halfWidth, kOptionBoxHeight + (count - 1) * kOptionExtraLineHeight);
    if (lineCount)
        *lineCount = count;
}

// Starts the style sheet load and then attaches behaviour to the finished widgets. The sheet is
// applied in a later step on the GUI thread, so the calls below must not count on its fonts.
// initToggleButtons() comes after the field setup and also sets the folded starting state of the
// settings section.
void LMSCreateClassLeftPartViewNew::initUIStyle()
{
    m_ui->rootWidget->setAttribute(Qt::WA_StyledBackground, true);
    loadStyleSheet();
    initClassNameEdit();
    initDateTimeAndDurationPopups();
    initParticipantAndUnitFields();
    initSeatNumPopup();
    initToggleButtons();
    CommonViewUtils::showScrollBarWhenEnter(m_ui->scrollArea);
    CommonViewUtils::showScrollBarWhenEnter(m_ui->listViewSeatNumPopup);
    installHoverFilter(m_ui->lineEditCourseName);
    installHoverFilter(m_ui->seatNumRoot);
}

// Splits the work in two: the worker does nothing but read the bytes, and everything that touches
// widgets happens in the second lambda. The worker passes the guard on without looking at it; the
// test for a deleted form is made on the GUI thread, where the form is also destroyed.
void LMSCreateClassLeftPartViewNew::loadStyleSheet()
{
    // Read on a worker, applied on the GUI thread; the form may be gone by either step.
    QPointer<LMSCreateClassLeftPartViewNew> guard(this);
    NuvUtils::runInNoThreadCountLimitWorkThreadPool(
        [guard] {
            QFile file(QString::fromLatin1(kStyleSheetPath));
            QByteArray sheet;
            // If the resource cannot be opened the sheet stays empty. The second step still runs
            // with it, so the form is measured and reported as initialised even without its
            // styling.
            if (file.open(QIODevice::ReadOnly)) {
                sheet = file.readAll();
                file.close();
            }
            NuvUtils::runInMainThread([guard, sheet] {
                if (!guard)
                    return;
                guard->setStyleSheet(QString::fromUtf8(sheet));
                // The sheet's fonts change the labels' lines and the sections' heights; the
                // settings section takes its new height before the page is measured, or a shown
                // form keeps the height its labels had before.
                guard->applyOptionLabels();
                guard->updateSeatRowTexts();
                guard->m_ui->classroomSettingRootWidget->adjustSize();
                guard->m_ui->scrollAreaWidget->adjustSize();
                // Comes last, so whoever waits for the form to be initialised finds the final
                // fonts and heights.
                guard->finishUIInitialized();
            });
        },
        QPointer<QObject>(this));
}

// Keeps the cursor in step with the widget's usable state in two ways: when the pointer enters,
// and through the callback stored in the property, meant for a state change while the pointer is
// already inside. The lambdas hold the bare widget pointer, so they must not be called after the
// widget is gone. The filter returns false so that the widget still gets its enter events.
void LMSCreateClassLeftPartViewNew::installHoverFilter(QWidget *widget)
{
    const std::function<void()> refresh = [widget] { CommonViewUtils::setCursorWhenHover(widget); };
    widget->setProperty(NUV_CUSTOM_DISABLE_CALLBACK_PROPERTY, QVariant::fromValue(refresh));
    new MoveInOutEventFilter(
        widget,
        [widget](QObject *, QEvent *event) {
            if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter) {
                CommonViewUtils::setCursorWhenHover(widget);
                NuvUtils::repolish(widget);
            }
            return false;
        },
        widget);
}

// The edit is dimmed through its opacity when disabled, using m_disabledOpacity for that state and
// 1.0 otherwise; setClassNameEnabled() relies on this being set up first.
void LMSCreateClassLeftPartViewNew::initClassNameEdit()
{
    NuvCustomLineEditWithTip *edit = m_ui->lineEditCourseName;
    edit->setRightButtonEnabled(true);
    edit->setRightButtonIcon(QStringLiteral(":/image/lms/clear.svg"), 16, 16);
    edit->setFixedSize(m_contentWidth, m_fieldHeight);
    if (edit->tipWidget())
        edit->tipWidget()->setStyleSheet(QStringLiteral("color:#666666"));
    edit->setOpacityWhenDisabled(m_disabledOpacity, true, 1.0);
    edit->setPlaceholderText(qtTrId("ID_lmsCreateCourse_InputMost50Char"));
    edit->setEditable(true);
    // QLineEdit emits textChanged for setText() as well as for typing. setClassName() therefore
    // also leads to signalClassnameChanged when the text differs, and a listener that writes the
    // name back must expect that.
    connect(edit, &QLineEdit::textChanged, this, &LMSCreateClassLeftPartViewNew::signalClassnameChanged);
}

// Prepares the date picker and the duration popup and ties each to its field's delegate, which
// opens it and asks ensurePopupVisible() for room. The delegate has to know the popup before
// updateDateTimeText() or onConfirmDateTime() make use of the two together.
void LMSCreateClassLeftPartViewNew::initDateTimeAndDurationPopups()
{
    Form &ui = *m_ui;
    // With a parent the popups are its children and may reach beyond the form; without one they
    // fall back to the form itself. In both cases they are deleted in the destructor.
    QWidget *popupParent = parentWidget() ? parentWidget() : this;
    const auto ensureVisible = [this](int top, int height) { ensurePopupVisible(top, height); };

    ui.dateTimeDelegate->setRightIconPath(QStringLiteral(":/image/lms/calender.svg"));
    ui.dateTimeDelegate->setShowRightLabel(false);
    ui.dateTimePicker = new LMSDateTimeSelectWidget(popupParent);
    ui.dateTimePicker->hide();
    // The picker asks for the current time through this function whenever it needs it, so it
    // follows the engine's clock and not a value fixed at construction.
    ui.dateTimePicker->setGetDateTimeFunc([] { return NuvEngine::CoreEngine::instance()->getCurrentDateTime(); });
    ui.dateTimeDelegate->setDropDownWidget(ui.dateTimePicker, ensureVisible);
    ui.dateTimeDelegate->setPopupXOffset(kDateTimePopupXOffset);
    // Placed in the coordinates of the popup's parent, directly under the date field and 15 px to
    // its left. The position is that of the layout at this moment.
    ui.dateTimePicker->move(
        ui.listViewDateTime->mapTo(popupParent, QPoint(kDateTimePickerXOffset, ui.listViewDateTime->height())));
    ui.dateTimePicker->setFixedSize(kDateTimePickerWidth, kDateTimePickerHeight);
    connect(ui.dateTimePicker, &LMSDateTimeSelectWidget::sigConfirmDateTime, this,
            &LMSCreateClassLeftPartViewNew::onConfirmDateTime);

    ui.durationDelegate->setRightIconPath(QStringLiteral(":/image/expand.svg"));
    ui.durationPopup = new NuvClustomNormalWidget(popupParent);
    ui.durationPopup->setObjectName(QStringLiteral("twoListPopup"));
    ui.durationPopup->setCurrentFixSize(m_halfWidth, kDurationPopupHeight);
    ui.durationSelector = new LMSLessonDurationSelectWidget(ui.durationPopup);
    ui.durationPopup->setCenterWidget(ui.durationSelector);
    ui.durationDelegate->setDropDownWidget(ui.durationPopup, ensureVisible);
    ui.durationDelegate->setDstRecvClickWidget(ui.durationSelector);
    // The selector can report a negative minute count; it is raised to zero here, and
    // onDurationSelected() checks both numbers once more.
    connect(ui.durationSelector, &LMSLessonDurationSelectWidget::sigDurationChanged, this,
            [this](int hours, int minutes) { onDurationSelected(hours, std::max(minutes, 0)); });
    ui.durationPopup->hide();
    // Gives the selector half an hour to start with. The field's own text is written later, by
    // updateDurationAndEndTime().
    ui.durationSelector->setDefaultDuration(kDefaultDurationSecs);
}

// The three participant fields only report clicks, so that a chooser can be opened elsewhere,
// whereas the unit field has its own drop-down. Unit names leave by several routes: a choice in
// the list, a new name committed in the editor and a text change seen by the delegate. Listeners
// of signalUnitChanged should therefore tolerate the same name twice.
void LMSCreateClassLeftPartViewNew::initParticipantAndUnitFields()
{
    Form &ui = *m_ui;
    const QString arrow = QLatin1String(kRightArrowIcon);
    auto prepare = [&arrow](LMSComposeLineEditDelegate *delegate, const QString &text) {
        delegate->setRightIconPath(arrow);
        delegate->setPlaceholderText(text);
        delegate->setTopTipText(text);
        delegate->setShowRightLabel(false);
    };
    prepare(ui.teacherDelegate, qtTrId("ID_teacher"));
    connect(ui.teacherDelegate, &LMSComposeLineEditDelegate::sigClicked, this, [this] { onTeacherFieldClicked(); });
    prepare(ui.assistantDelegate, qtTrId("ID_lmsCreateCourse_JoinAssistants"));
    prepare(ui.studentDelegate, qtTrId("ID_lmsCreateCourse_Student"));
    ui.unitDelegate->setRightIconPath(QStringLiteral(":/image/lms/dropDown.svg"));
    ui.unitDelegate->setTopTipText(qtTrId("ID_lmsCreateCourse_UnitTheme"));
    ui.unitDelegate->setShowRightLabel(false);

    ui.unitPopup = new NuvClustomNormalWidget(parentWidget() ? parentWidget() : this);
    ui.unitPopup->setObjectName(QStringLiteral("twoListPopup"));
    ui.unitPopup->setCurrentFixSize(m_contentWidth, kUnitPopupMaxHeight);
    ui.unitSelector = new LMSLessonUnitSelectWidget(ui.unitPopup);
    ui.unitDelegate->setDropDownWidget(ui.unitPopup, [this](int top, int height) { ensurePopupVisible(top, height); });
    ui.unitDelegate->setDstRecvClickWidget(ui.unitSelector);
    // The field is updated and the signal sent before the popup closes. The popup is hidden here
    // because the selector does not own it.
    connect(ui.unitSelector, &LMSLessonUnitSelectWidget::sigUnitChanged, this, [this](const QString &name) {
        onUnitSelectionChange(name);
        m_ui->unitPopup->hide();
    });
    connect(ui.unitSelector, &LMSLessonUnitSelectWidget::sigAddUnit, this, &LMSCreateClassLeftPartViewNew::onAddUnit);
    connect(ui.unitDelegate, &LMSComposeLineEditDelegate::signalTextChanged, this,
            &LMSCreateClassLeftPartViewNew::signalUnitChanged);
    ui.unitPopup->setCenterWidget(ui.unitSelector);
    ui.unitPopup->hide();

    connect(ui.assistantDelegate, &LMSComposeLineEditDelegate::sigClicked, this, [this] { onAssistantFieldClicked(); });
    connect(ui.studentDelegate, &LMSComposeLineEditDelegate::sigClicked, this, [this] { onStudentFieldClicked(); });

    // The assistant field starts folded.
    ui.listViewAssistant->hide();
    // Matches the hidden assistant field: its leading gap now separates teacher and unit. A
    // changed spacer takes effect after the layout has been invalidated, hence the call below.
    ui.unitSpacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui.teachersLayout->invalidate();
}

// Turns the seat list into a real popup window. The Popup flag makes Qt close it on a press
// outside, and the focus policy lets eventFilter() give it the focus when it opens. Its size here
// is for the half-width box; resizeSeatNumPopup() changes it when the box takes the full row.
void LMSCreateClassLeftPartViewNew::initSeatNumPopup()
{
    Form &ui = *m_ui;
    ui.seatNumPopup = new NuvClustomNormalWidget(parentWidget() ? parentWidget() : this);
    ui.seatNumPopup->setWindowFlags(Qt::FramelessWindowHint | Qt::Popup | Qt::NoDropShadowWindowHint);
    ui.seatNumPopup->setFocusPolicy(Qt::StrongFocus);
    ui.seatNumPopup->setObjectName(QStringLiteral("seatNumPopup"));
    ui.seatNumPopup->setCurrentFixSize(m_halfWidth, kSeatPopupHeight);
    ui.seatNumPopup->setCenterWidget(ui.listViewSeatNumPopup);
    ui.seatNumPopup->customShadowStyleName(QStringLiteral("QWidget_HomeworkPopupShadowStyle"), false);
    ui.seatNumPopup->customCenterMainWidgetStyleName(QStringLiteral("QWidget_LmsSeatNumPopupCenterMainWidget"), false);
    ui.seatNumPopup->customCenterMainWidgetContentMargin(1, 6, 1, 6);
    ui.seatNumPopup->hide();
    connect(ui.seatDelegate, &NuvListItemDelegate::itemClicked, this, &LMSCreateClassLeftPartViewNew::onSeatRowClicked);
}

// Connects the switches, their labels and the help buttons, then puts the settings section into
// its folded state. Presses are looked at twice: the press filter reports refused ones, while the
// toggle signals carry accepted changes. A new switch needs an entry in the connections and, if
// its label is to work too, in the list of pairs.
void LMSCreateClassLeftPartViewNew::initToggleButtons()
{
    Form &ui = *m_ui;
    // Qt runs event filters for disabled widgets too, which is how a press on a greyed switch can
    // still be reported. The control's identity is bound into the lambda because the watched
    // object alone does not tell the receiver which option was meant.
    auto guardPress = [this](QWidget *control, EnFromControl from) {
        new LeftButtonPressEventFilter(
            control,
            [this, from](QObject *watched, QEvent *event) { return checkClickPermission(watched, event, from); }, this);
    };
    guardPress(ui.recClassToggleBtn, EnFromRecordClassroom);
    guardPress(ui.recSceneToggleBtn, EnFromRecordScene);
    guardPress(ui.omoToggleBtn, EnFromOmoStationBroadcast);
    guardPress(ui.webLiveCheckbox, EnFromWebLive);
    guardPress(ui.webPlaybackCheckbox, EnFromWebPlayback);

    connect(ui.recClassToggleBtn, &ToggleButton::sigToggledOn, this,
            [this](bool on) { onRecordToggled(EnFromRecordClassroom, on); });
    connect(ui.recSceneToggleBtn, &ToggleButton::sigToggledOn, this,
            [this](bool on) { onRecordToggled(EnFromRecordScene, on); });
    connect(ui.omoToggleBtn, &ToggleButton::sigToggledOn, this,
            [this](bool on) { emit signalToggleBtnChecked(EnFromOmoStationBroadcast, on); });
    // QAbstractButton sends clicked() for user actions and not for setChecked(). Filling in a
    // value through setWebLiveChecked() or setWebPlaybackChecked() therefore sends no
    // signalToggleBtnChecked.
    connect(ui.webLiveCheckbox, &QAbstractButton::clicked, this,
            [this](bool checked) { emit signalToggleBtnChecked(EnFromWebLive, checked); });
    connect(ui.webPlaybackCheckbox, &QAbstractButton::clicked, this,
            [this](bool checked) { emit signalToggleBtnChecked(EnFromWebPlayback, checked); });
    connect(ui.displaySeatsBtn, &ToggleButton::sigToggledOn, this,
            &LMSCreateClassLeftPartViewNew::onDisplaySeatsToggled);
    connect(ui.automaticOnStageBtn, &ToggleButton::sigToggledOn, this,
            [this](bool on) { emit signalToggleBtnChecked(EnFromAutoOnstage, on); });
    connect(ui.allowStudentViewReportBtn, &ToggleButton::sigToggledOn, this,
            [this](bool on) { emit signalToggleBtnChecked(EnFromAllowReportViewing, on); });

    // A label flips its switch, unless the switch is off limits.
    const QList<QPair<QCustomClickLabel *, ToggleButton *>> pairs = {
        {ui.omoLabel, ui.omoToggleBtn},
        {ui.recClassroomLabel, ui.recClassToggleBtn},
        {ui.recSceneLabel, ui.recSceneToggleBtn},
        {ui.displaySeatsLabel, ui.displaySeatsBtn},
        {ui.automaticOnStageLabel, ui.automaticOnStageBtn},
        {ui.allowStudentViewReportLabel, ui.allowStudentViewReportBtn},
    };
    for (const auto &pair : pairs) {
        ToggleButton *toggle = pair.second;
        // The test is made at the time of the click, so a switch disabled later is respected.
        // Labels have no press filter of their own here: a click on the label of a disabled switch
        // does nothing and is not reported.
        connect(pair.first, &QCustomClickLabel::clicked, this, [toggle] {
            if (toggle->isEnabled())
                toggle->setChecked(!toggle->isChecked(), true);
        });
    }

    // The numbers are the kinds that DisplaySeatsWidget takes in showOptionTipDialog(). They have
    // to match its own numbering, since they are passed on unchanged.
    connect(ui.displaySeatsTipsBtn, &QPushButton::clicked, this, [this] { showOptionTipDialog(1); });
    connect(ui.recClassroomBtn, &QPushButton::clicked, this, [this] { showOptionTipDialog(2); });
    connect(ui.recSceneBtn, &QPushButton::clicked, this, [this] { showOptionTipDialog(3); });
    connect(ui.omoTipBtn, &QPushButton::clicked, this, [this] { showOptionTipDialog(4); });
    connect(ui.automaticOnStageTipsBtn, &QPushButton::clicked, this, [this] {
        QPushButton *button = m_ui->automaticOnStageTipsBtn;
        showBubbleTip(qtTrId("ID_Auto_Stage_When_Enter_Classroom"), button->rect(), button);
    });
    connect(ui.seatNumTipBtn, &QPushButton::clicked, this, &LMSCreateClassLeftPartViewNew::showSeatNumLegendDialog);
    // Goes through the course engine's signal instead of one of the form's own, with the top-level
    // window as argument, so the receiver need not know this form.
    connect(ui.recordingSettingBtn, &QCustomClickLabel::clicked, this,
            [this] { emit NuvEngine::CourseEngine::instance()->signalRecordSettingBtnClicked(window()); });

    connect(ui.teachersExpandBtn, &QPushButton::clicked, this, &LMSCreateClassLeftPartViewNew::onTeachersExpandClicked);
    connect(ui.classroomExpandBtn, &QPushButton::clicked, this,
            &LMSCreateClassLeftPartViewNew::onClassroomSettingsExpandClicked);

    // Takes the switch's real starting state, so that the first toggle is compared with what is
    // shown. A wrong value here would make onDisplaySeatsToggled() treat the first change as none
    // and leave the on-stage box as it was.
    m_lastDisplaySeats = ui.displaySeatsBtn->isToggledOn();
    ui.hideClassroomSettingsWidget->hide();
    ui.settingsGapLabel->hide();
    ui.line->hide();
    ui.liveGapLabel->hide();
}

// Stores the form kind, shows the fields that belong to it and recomputes the heights. A class
// form has students, a unit and a foldable assistant field; the lesson and public-class forms show
// the assistant field permanently and have no expand button for it. It is also called with the
// unchanged kind after something was folded or opened, simply to measure again, so it has to be
// harmless when repeated.
void LMSCreateClassLeftPartViewNew::updateScrollAreaHeight(int formKind)
{
    Form &ui = *m_ui;
    m_formKind = FormKind(formKind);
    const bool classForm = formKind == ClassForm;
    ui.teachersExpandBtn->setVisible(classForm);
    ui.listViewUnit->setVisible(classForm);
    ui.listViewStudent->setVisible(classForm);
    if (classForm) {
        // isHidden() is used because it tells whether the field itself was hidden. isVisible()
        // would also be false while the form is not yet on screen, and the gap would come out as
        // zero although the assistant field is unfolded.
        const int height = ui.listViewAssistant->isHidden() ? 0 : m_gap;
        ui.unitSpacer->changeSize(0, height, QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else if (formKind == LessonForm || formKind == PublicClassForm) {
        ui.unitSpacer->changeSize(0, m_gap, QSizePolicy::Fixed, QSizePolicy::Fixed);
        ui.listViewAssistant->show();
    }
    // The spacer's new size counts after the layout is invalidated, so this has to come before the
    // size adjustments, which work from the inner section outwards.
    ui.teachersLayout->invalidate();
    ui.teachersRootWidget->adjustSize();
    ui.scrollAreaWidget->adjustSize();
    ui.scrollArea->adjustSize();
    ui.classroomSettingRootWidget->adjustSize();
}

// Hiding the banner is not enough: the page keeps its old height until it is adjusted, and the
// scroll range would include the empty space.
void LMSCreateClassLeftPartViewNew::hideAbnormalInfoWidget()
{
    if (!m_ui->abnormalInfoWidget)
        return;
    m_ui->abnormalInfoWidget->hide();
    m_ui->scrollAreaWidget->adjustSize();
    m_ui->scrollArea->adjustSize();
}

// Shrinks the form for a low window and lets it grow back up to its full height of 684. A height
// of 500 gives 500, 900 gives 684; zero, a negative number or the present height changes nothing.
// The scroll area gets the same height, or its lower part would be cut off without a way to scroll
// there.
void LMSCreateClassLeftPartViewNew::fitToHeight(int height)
{
    const int fitted = std::min(height, m_formHeight);
    if (fitted <= 0 || fitted == this->height())
        return;
    setFixedHeight(fitted);
    m_ui->scrollArea->setFixedHeight(fitted);
}

// Scrolls down by the amount that a strip from top to top + height reaches past the viewport. With
// top 500, height 280 and a viewport of 684, the strip ends at 780 and the bar moves on by 96. A
// strip that ends inside the viewport causes no movement, and the function does not scroll up.
void LMSCreateClassLeftPartViewNew::ensurePopupVisible(int top, int height)
{
    if (!m_ui || !m_ui->scrollArea || !m_ui->scrollAreaWidget)
        return;
    const int bottom = top + height;
    const int viewport = m_ui->scrollArea->viewport()->height();
    QScrollBar *bar = m_ui->scrollArea->verticalScrollBar();
    if (bottom <= viewport)
        return;
    // QScrollBar limits the value to its range, so a strip beyond the end of the page scrolls to
    // the end and no further. Moving the bar also closes an open bubble, through the connection
    // made in the constructor.
    bar->setValue(bottom - viewport + bar->value());
}

// Gives the broadcast box and the seat box the same height, taken from the label that needs more
// lines. The space for a label is a share of its box, since a switch, help button or seat value
// stands beside it: for boxes of 261 px the limits are 167 for the broadcast and 148 for the seat
// label. Both boxes have to have their final width before the call.
void LMSCreateClassLeftPartViewNew::updateSeatRowTexts()
{
    Form &ui = *m_ui;
    const QString omoText = qtTrId("ID_OMO_Station_Broadcast");
    const int omoLimit = int(ui.omoWidget->width() * 0.64);
    const int omoLines = NuvUtils::calculateLineCount(omoText, ui.omoLabel->font(), omoLimit);
    const QString seatText = qtTrId("ID_lmsCreateCourse_OnStageNum");
    // While both boxes share the row, the seat label gets a smaller share because its box also
    // holds the seat value and the arrow. Alone on the full width it can have the larger one.
    // isHidden() is used so that the answer is right before the form is shown.
    const qreal seatFactor = ui.omoWidget->isHidden() ? 0.64 : 0.57;
    const int seatLimit = int(ui.seatNumRoot->width() * seatFactor);
    const int seatLines = NuvUtils::calculateLineCount(seatText, ui.seatNumLabel->font(), seatLimit);
    // The greater line count wins, but not above two. One broadcast line and two seat lines give
    // 2, so both labels become 40 px high and both boxes 72.
    const int count = std::min(std::max(omoLines, seatLines), kMaxLabelLines);
    const int boxHeight = kOptionBoxHeight + (count - 1) * kOptionExtraLineHeight;

    auto apply = [count](QCustomClickLabel *label, const QString &text) {
        label->setText(text);
        label->setToolTip(text);
        label->setFixedHeight(kLabelLineHeight * count);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->adjustSize();
    };
    apply(ui.omoLabel, omoText);
    ui.omoWidget->setFixedHeight(boxHeight);
    apply(ui.seatNumLabel, seatText);
    ui.seatNumRoot->adjustSize();
    ui.seatNumRoot->setFixedHeight(boxHeight);
}

// Content -----------------------------------------------------------------------------------

bool LMSCreateClassLeftPartViewNew::isValid() const
{
    // The name edit is held by QPointer, so the test turns false once that widget has been
    // destroyed, even if the struct still exists.
    return m_ui && m_ui->lineEditCourseName;
}

void LMSCreateClassLeftPartViewNew::setClassName(const QString &name)
{
    m_ui->lineEditCourseName->setText(name);
}

// Changes the text in the field and tells the picker whether it stands for the current time, but
// does not move the picker's date or time; setStartDateTime() does that. With the flag set, the
// text is the date followed by the words for the current time, and the hour and minute passed in
// are not shown. Without it the text is date, hour and minute followed by the word for the start.
void LMSCreateClassLeftPartViewNew::updateDateTimeText(const QDateTime &dateTime, bool useCurrentDefaultTime)
{
    const QLocale locale = NuvSettings::instance(QString())->getUiLocaleLang();
    const QString dateFormat = NuvUtils::dateTimeFormat(NuvUtils::EnYear | NuvUtils::EnMonth | NuvUtils::EnDay, false);
    const QString dateTimeFormat = NuvUtils::dateTimeFormat(
        NuvUtils::EnYear | NuvUtils::EnMonth | NuvUtils::EnDay | NuvUtils::EnHour | NuvUtils::EnMinute, false);
    QString text;
    if (useCurrentDefaultTime)
        text = QStringLiteral("%1 %2")
                   .arg(locale.toString(dateTime.date(), dateFormat), 0, QLatin1Char(' '))
                   .arg(qtTrId("ID_CurrentTime"), 0, QLatin1Char(' '));
    else
        text = QStringLiteral("%1 %2")
                   .arg(locale.toString(dateTime, dateTimeFormat), 0, QLatin1Char(' '))
                   .arg(qtTrId("ID_Start"), 0, QLatin1Char(' '));
    qCInfo(nuvCourseLog) << dateTime << useCurrentDefaultTime << " " << text;
    m_ui->dateTimePicker->setUseDefaultCurrentTime(useCurrentDefaultTime);
    setFieldPod(m_ui->dateTimeItem, OpaqueCommonPod(int(DisplayDateTime), text));
}

// Sets the picker and leaves the field's text alone, so callers pair it with updateDateTimeText().
// The values matter beyond the picker: startTimeSecsSinceEpoch() reads them from it to work out
// the end time.
void LMSCreateClassLeftPartViewNew::setStartDateTime(const QDateTime &dateTime)
{
    LMSDateTimeSelectWidget *picker = m_ui->dateTimePicker;
    picker->initializedDateTime(dateTime.date(), dateTime.time());
    picker->setDate(dateTime.date());
    picker->setTime(dateTime.time());
}

void LMSCreateClassLeftPartViewNew::setDateTimeNoLimitForHourMinute(bool noLimit)
{
    m_ui->dateTimePicker->setNoLimitForHourMinute(noLimit);
}

void LMSCreateClassLeftPartViewNew::setMinimumStartDate(const QDate &date)
{
    m_ui->dateTimePicker->setMinimumDate(date);
}

void LMSCreateClassLeftPartViewNew::setMaximumStartDate(const QDate &date)
{
    m_ui->dateTimePicker->setMaximumDate(date);
}

void LMSCreateClassLeftPartViewNew::setDurationRange(int minimum, int maximum)
{
    m_ui->durationSelector->setDurationRange(minimum, maximum);
}

// Sets the duration from code, in one of two ways. Normally the seconds given are taken and the
// field is rewritten. With takeSelectorDefault the value is read back from the selector after it
// was set, so the selector has the last word, and the text is rewritten just when none was shown
// yet. startSecs is the start to count the end time from; zero means the picker's time.
void LMSCreateClassLeftPartViewNew::setDefaultDuration(int seconds, bool takeSelectorDefault, qint64 startSecs)
{
    const quint64 previous = m_lastDuration;
    m_ui->durationSelector->setDefaultDuration(seconds);
    if (takeSelectorDefault) {
        // The selector's value is raised to zero before the cast for the same reason as in the
        // other branch: -60 would otherwise become an enormous unsigned number and the end time
        // would be meaningless.
        m_lastDuration = quint64(std::max(0, m_ui->durationSelector->getDefaultDuration()));
        // The texts stay as they were until the next refresh, but a field that never showed a
        // duration would otherwise stay blank on a new class until the user picks one.
        if (!m_durationShown)
            updateDurationAndEndTime(startSecs, QStringLiteral("setDefaultDuration"));
    } else {
        // A negative duration would wrap to a huge unsigned one.
        m_lastDuration = quint64(std::max(0, seconds));
        // m_lastDuration has to be set before this call, because the text and the end time are
        // computed from it and not from an argument.
        updateDurationAndEndTime(startSecs, QStringLiteral("setDefaultDuration"));
    }
    qCInfo(nuvCourseLog) << "last select duration changed from" << previous << " to " << m_lastDuration;
}

void LMSCreateClassLeftPartViewNew::showDurationBottomLimitedTip(bool show)
{
    m_ui->durationSelector->showBottomLimtedTip(show);
}

// The first value of a field's pod names the kind of display, and the ones after it are read by
// position. The order here is thus a contract with the delegate. The teacher pod also carries the
// form kind, so a teacher text set before a change of kind keeps the old one until it is set
// again.
void LMSCreateClassLeftPartViewNew::setTeacherText(const QString &name, const QPixmap &avatar)
{
    setFieldPod(m_ui->teacherItem, OpaqueCommonPod(int(DisplayTeacher), name, avatar, int(m_formKind)));
}

void LMSCreateClassLeftPartViewNew::setAssistantText(const QStringList &names, const QList<QPixmap> &avatars)
{
    setFieldPod(m_ui->assistantItem, OpaqueCommonPod(int(DisplayAssistant), names, QVariant::fromValue(avatars)));
}

// Carries the course name, the names and pictures, and the flag for the whole class in one pod.
// They are replaced together, so a caller that changes one has to pass the others again.
void LMSCreateClassLeftPartViewNew::setStudentText(const QString &courseName, const QStringList &names,
                                                   const QList<QPixmap> &avatars, bool allStudents)
{
    setFieldPod(m_ui->studentItem,
                OpaqueCommonPod(int(DisplayStudent), courseName, names, QVariant::fromValue(avatars), allStudents));
}

// Resizes the popup to the number of units before filling it, and preselects the first row. An
// empty list still gives a popup of 60 px. The field's text is not touched; setCurrentUnit() has
// to be called for that.
void LMSCreateClassLeftPartViewNew::setUnitList(const NuvEngine::UnitInfoList &units)
{
    m_unitList = units;
    const int height = std::min(int(units.size()) * kUnitPopupRowHeight + kUnitPopupFrameHeight, kUnitPopupMaxHeight);
    m_ui->unitPopup->setCurrentFixSize(m_contentWidth, height);
    m_ui->unitSelector->setUnitList(units);
    m_ui->unitSelector->setDefaultUnit(0);
}

// The field shows a shortened name of up to 230 px, while the selector and m_currentUnitName get
// the full one. Keeping the full name matters: commitUnitEditor() falls back to it, and a
// shortened one would be saved with its dots. No signal is sent from here; the callers that act
// for the user send it themselves.
void LMSCreateClassLeftPartViewNew::setCurrentUnit(const QString &unitName)
{
    const QString shown =
        NuvUtils::elidedTextToPixelLength(m_ui->listViewUnit, unitName, fieldTextMaxWidth(), Qt::ElideRight).first;
    setFieldPod(m_ui->unitItem, OpaqueCommonPod(int(DisplayUnit), shown, QString()));
    m_ui->unitSelector->setCurrentUnit(unitName);
    m_currentUnitName = unitName;
}

// Rebuilds the seat list with the usable seats first. Clearing the model deletes its items, so
// m_seatRowItems would hold dangling pointers if it were not emptied along with it. Two empty
// lists leave an empty popup.
void LMSCreateClassLeftPartViewNew::setSeatNumList(const QVector<Org::SeatDetailResponsePod> &usable,
                                                   const QVector<Org::SeatDetailResponsePod> &unusable)
{
    m_seatRowKeys.clear();
    m_seatRowItems.clear();
    m_ui->seatModel->clear();
    for (const Org::SeatDetailResponsePod &seat : usable)
        appendSeatItem(ClassCreateUtils::seatItemTranslationString(seat).first, SeatRowUsable);
    for (const Org::SeatDetailResponsePod &seat : unusable)
        appendSeatItem(ClassCreateUtils::seatItemTranslationString(seat).first, SeatRowUnusable);
}

// Adds one row to the keys, the model and the item list in the same step, which keeps a row number
// valid for all three. The pod holds the text as value 1 and the kind as value 2, the positions
// that onSeatRowClicked() reads.
void LMSCreateClassLeftPartViewNew::appendSeatItem(const QString &text, SeatRowKind kind)
{
    m_seatRowKeys.append(text);
    auto *item = new QStandardItem;
    item->setData(podValue(OpaqueCommonPod(text, int(kind))), Qt::DisplayRole);
    m_ui->seatModel->appendRow(item);
    m_seatRowItems.append(item);
}

// Marks the row whose text equals seatText, so the caller has to pass the same translated string
// that setSeatNumList() produced. With equal texts the first row is taken; with an unknown one the
// present mark stays. The label in the form is separate and is set by updateSeatNumLabel().
void LMSCreateClassLeftPartViewNew::setCurrentSeatNum(const QString &seatText)
{
    const int row = m_seatRowKeys.indexOf(seatText);
    if (row < 0)
        return;
    const QModelIndex index = m_seatRowItems.at(row)->index();
    if (index.isValid())
        m_ui->listViewSeatNumPopup->setCurrentIndex(index);
}

// The value gets a quarter of the box: 65 px in the half-width box, 131 in the full-width one.
// What is cut off can be read in the hover bubble, which shows tipText. An empty tipText means
// that hovering opens no bubble. After resizeSeatNumPopup() the text keeps the old cut until this
// is called again.
void LMSCreateClassLeftPartViewNew::updateSeatNumLabel(const QString &shownText, const QString &tipText)
{
    QCustomClickLabel *label = m_ui->seatValueLabel;
    const int width = m_ui->seatNumRoot->width() / 4;
    label->setText(QFontMetrics(label->font()).elidedText(shownText, Qt::ElideRight, width));
    m_currentSeatText = tipText;
}

// Switches the row between two halves and one full-width seat box. The box, the list and the popup
// around it have to change together, or the popup would no longer line up with the box it opens
// under. The spacer is set to zero when the broadcast box is hidden.
void LMSCreateClassLeftPartViewNew::resizeSeatNumPopup(bool omoShown)
{
    Form &ui = *m_ui;
    ui.omoWidget->setVisible(omoShown);
    ui.omoSpacer->changeSize(omoShown ? m_gap : 0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    ui.omoSeatLayout->invalidate();
    if (omoShown) {
        ui.seatNumRoot->setFixedWidth(m_halfWidth);
        ui.listViewSeatNumPopup->setFixedWidth(m_halfWidth);
        ui.seatNumPopup->setCurrentFixSize(m_halfWidth, kSeatPopupHeight);
        ui.omoWidget->setFixedWidth(m_halfWidth);
    } else {
        ui.seatNumRoot->setFixedWidth(m_contentWidth);
        ui.listViewSeatNumPopup->setFixedWidth(m_contentWidth);
        ui.seatNumPopup->setCurrentFixSize(m_contentWidth, kSeatPopupHeight);
    }
    // Has to come after the widths and the visibility are set, because the line count is worked
    // out from both.
    updateSeatRowTexts();
}

// Unlisted form kinds, the class form among them, share the default text.
QString LMSCreateClassLeftPartViewNew::liveAndPlaybackTipText(FormKind formKind) const
{
    switch (formKind) {
    case LessonForm:
        return qtTrId("ID_CreateKeJie_WebLiveAndPlayback");
    case PublicClassForm:
        return qtTrId("ID_CreatePublic_WebLiveAndPlayback");
    default:
        return qtTrId("ID_lmsCreateCourse_WebLiveAndPlayback");
    }
}

// The caller says where the live and playback settings come from: the form itself, with a text
// that depends on its kind, or the school's backend, with one text for all kinds. The label shows
// up to 505 px of it and the tool tip the whole.
void LMSCreateClassLeftPartViewNew::updateLivePlaybackTip(bool fromForm)
{
    const QString text =
        fromForm ? liveAndPlaybackTipText(m_formKind) : qtTrId("ID_Live_Playback_From_SchoolBackend_Tip");
    QLabel *label = m_ui->liveAndPlaybackLabel;
    label->setText(QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, m_contentWidth - 20));
    label->setToolTip(text);
}

// Usable or not -----------------------------------------------------------------------------

void LMSCreateClassLeftPartViewNew::setClassNameEnabled(bool usable)
{
    // Uses the opacity variant, so the edit is dimmed with the values given in initClassNameEdit()
    // and not just disabled.
    IOpacityWhenDisabledMixin *edit = m_ui->lineEditCourseName.data();
    edit->setEnabledWithOpacity(usable);
}

void LMSCreateClassLeftPartViewNew::setStartTimeEnabled(bool usable)
{
    // Refused clicks on the time fields are not reported, so these two views do not get the custom
    // mark.
    setFieldUsable(m_ui->dateTimeDelegate, m_ui->listViewDateTime, usable, RefusedClicks::NotReported);
}

void LMSCreateClassLeftPartViewNew::setDurationEnabled(bool usable)
{
    setFieldUsable(m_ui->durationDelegate, m_ui->listViewCourseSpan, usable, RefusedClicks::NotReported);
}

void LMSCreateClassLeftPartViewNew::setStudentEnabled(bool usable)
{
    // The participant and unit views get the mark as well, and the click handlers test it on the
    // view. The delegate's own disabled state is not what they look at.
    setFieldUsable(m_ui->studentDelegate, m_ui->listViewStudent, usable, RefusedClicks::Reported);
}

void LMSCreateClassLeftPartViewNew::setTeacherEnabled(bool usable)
{
    setFieldUsable(m_ui->teacherDelegate, m_ui->listViewTeacher, usable, RefusedClicks::Reported);
}

void LMSCreateClassLeftPartViewNew::setAssistantEnabled(bool usable)
{
    setFieldUsable(m_ui->assistantDelegate, m_ui->listViewAssistant, usable, RefusedClicks::Reported);
}

void LMSCreateClassLeftPartViewNew::setUnitEnabled(bool usable)
{
    setFieldUsable(m_ui->unitDelegate, m_ui->listViewUnit, usable, RefusedClicks::Reported);
}

void LMSCreateClassLeftPartViewNew::setSeatNumEnabled(bool usable)
{
    // Sets the custom mark and nothing else here. eventFilter() checks it before it opens the seat
    // popup; hovering over the value still shows the bubble with the full text.
    NuvUtils::setCustomedDisabled(m_ui->seatNumRoot, !usable);
}

void LMSCreateClassLeftPartViewNew::setDisplaySeatsToggleEnabled(bool usable)
{
    // The disabled state has two more effects: a click on the label is ignored, and the
    // explanation dialog shows its copy of the switch as not selectable.
    m_ui->displaySeatsBtn->setDisabled(!usable);
}

void LMSCreateClassLeftPartViewNew::setAutoOnStageToggleEnabled(bool usable)
{
    m_ui->automaticOnStageBtn->setDisabled(!usable);
}

void LMSCreateClassLeftPartViewNew::setAllowStudentViewReportToggleEnabled(bool usable)
{
    m_ui->allowStudentViewReportBtn->setDisabled(!usable);
}

void LMSCreateClassLeftPartViewNew::setOmoStationBroadcastEnabled(bool usable)
{
    m_ui->omoToggleBtn->setDisabled(!usable);
}

void LMSCreateClassLeftPartViewNew::setRecordingSettingBtnEnabled(bool usable)
{
    m_ui->recordingSettingBtn->setDisabled(!usable);
}

void LMSCreateClassLeftPartViewNew::setRecordClassroomToggleEnabled(bool usable)
{
    m_ui->recClassToggleBtn->setEnabled(usable);
}

void LMSCreateClassLeftPartViewNew::setRecordSceneToggleEnabled(bool usable)
{
    m_ui->recSceneToggleBtn->setEnabled(usable);
}

void LMSCreateClassLeftPartViewNew::setWebLiveToggleEnabled(bool usable)
{
    m_ui->webLiveCheckbox->setEnabled(usable);
}

void LMSCreateClassLeftPartViewNew::setWebPlaybackToggleEnabled(bool usable)
{
    m_ui->webPlaybackCheckbox->setEnabled(usable);
}

// On or off ---------------------------------------------------------------------------------

void LMSCreateClassLeftPartViewNew::setRecordClassroomChecked(bool checked)
{
    // onRecordToggled() reads this flag to tell a filled-in value from the user's own click, and
    // skips the scrolling for the former. It works because the slot runs inside setChecked(). The
    // rollback restores the earlier value on leaving, so nested calls do not clear the flag too
    // early.
    const QScopedValueRollback<bool> setting(m_settingRecordSwitch, true);
    m_ui->recClassToggleBtn->setChecked(checked, true);
}

void LMSCreateClassLeftPartViewNew::setRecordSceneChecked(bool checked)
{
    const QScopedValueRollback<bool> setting(m_settingRecordSwitch, true);
    m_ui->recSceneToggleBtn->setChecked(checked, true);
}

void LMSCreateClassLeftPartViewNew::setOmoStationBroadcastChecked(bool checked)
{
    m_ui->omoToggleBtn->setChecked(checked, true);
}

void LMSCreateClassLeftPartViewNew::setDisplaySeatsChecked(bool checked)
{
    // Without the cascade: the presenter sets automatic on-stage itself.
    m_ui->displaySeatsBtn->setChecked(checked, false);
}

void LMSCreateClassLeftPartViewNew::setAutoOnStageChecked(bool checked)
{
    m_ui->automaticOnStageBtn->setChecked(checked, true);
}

void LMSCreateClassLeftPartViewNew::setAllowStudentViewReportChecked(bool checked)
{
    m_ui->allowStudentViewReportBtn->setChecked(checked, true);
}

void LMSCreateClassLeftPartViewNew::setWebLiveChecked(bool checked)
{
    // Changes the box without a signalToggleBtnChecked, since that hangs on clicked(). The toggle
    // switches differ in this: their connections listen to sigToggledOn.
    m_ui->webLiveCheckbox->setChecked(checked);
}

void LMSCreateClassLeftPartViewNew::setWebPlaybackChecked(bool checked)
{
    m_ui->webPlaybackCheckbox->setChecked(checked);
}

// Tips --------------------------------------------------------------------------------------

void LMSCreateClassLeftPartViewNew::showInvalidTip(QWidget *field, const QString &text)
{
    // The field lies inside the scroll area, so its position is first mapped to the form and then
    // to the screen. That includes the present scroll offset, and the tip appears where the field
    // is seen.
    const QPoint point = mapToGlobal(field->mapTo(this, QPoint(0, 0))) + QPoint(0, kInvalidTipTopOffset);
    QCustomToolTip::showText(point, text, this, kInvalidTipMsecs, true, QMargins(5, 5, 5, 5), Qt::white,
                             QColor(242, 83, 83, 216));
}

void LMSCreateClassLeftPartViewNew::showStartDateInvalidTip()
{
    showInvalidTip(m_ui->listViewDateTime, qtTrId("ID_lmsCreateCourse_LessonStartDateMustTodayOrLater"));
}

void LMSCreateClassLeftPartViewNew::showStartTimeInvalidTip()
{
    // The 2 is put into the translated sentence and nothing is checked here. Whoever changes the
    // rule for the earliest start has to change this number too, or the tip will name the wrong
    // limit.
    showInvalidTip(m_ui->listViewDateTime,
                   qtTrId("ID_lmsCreateCourse_LessonStartTimeMust1MinLater").arg(2, 0, 10, QLatin1Char(' ')));
}

void LMSCreateClassLeftPartViewNew::showDurationInvalidTip()
{
    // The 15 minutes are text as well; the duration range itself is set through
    // setDurationRange().
    showInvalidTip(m_ui->listViewCourseSpan,
                   qtTrId("ID_lmsCreateCourse_LessonDurationMustSomeMinOrLonger").arg(15, 0, 10, QLatin1Char(' ')));
}

// Opens, updates or closes the single bubble. An empty text closes it, which is how the event
// filter and the scroll and focus connections use it, passing no anchor. Width and arrow position
// are fixed when the bubble is created; while it is open, a further call changes the text, height
// and place. rect is in the anchor's coordinates, and its centre is what the arrow points at.
void LMSCreateClassLeftPartViewNew::showBubbleTip(const QString &text, const QRect &rect, QWidget *anchor)
{
    if (!m_ui)
        return;
    if (text.isEmpty()) {
        // The call may come from an event of the bubble itself, so it is deleted later and not on
        // the spot. Clearing the pointer at once lets the next call create a fresh bubble without
        // waiting for the old one to go.
        if (m_ui->bubbleTip) {
            m_ui->bubbleTip->deleteLater();
            m_ui->bubbleTip.clear();
        }
        return;
    }
    if (!anchor)
        return;
    if (!m_ui->bubbleTip) {
        const int textWidth = NuvUtils::calculateLineWidth(text, anchor->font());
        // For a text of 180 px the bubble is 200 wide and its arrow starts at (200 - 12) / 2 = 94,
        // which centres it.
        const int width = textWidth <= kBubbleMaxTextWidth ? textWidth + kBubbleTextPadding : kBubbleMaxWidth;
        auto *bubble = new ArrowBubbleTextTipsWidget(window(), kBubbleArrowWidth, 8, width, 10, 10, Qt::white,
                                                     ArrowBubbleTextButtonWidget::ArrowBottom,
                                                     (width - kBubbleArrowWidth) / 2, 0, true, 0, 5, QColor());
        bubble->setWindowFlags(Qt::FramelessWindowHint | Qt::ToolTip);
        bubble->setAttribute(Qt::WA_TranslucentBackground, true);
        bubble->setAttribute(Qt::WA_DeleteOnClose, true);
        bubble->setVerticalSizePolicy(QSizePolicy::Expanding);
        bubble->setRootLayoutContentMargins(15, 5, 15, 13);
        bubble->setComposedFixedWidth();
        bubble->setFocusPolicy(Qt::NoFocus);
        bubble->setTextColor(QColor(0x999999));
        // The bubble is watched so that it closes when the pointer leaves it.
        bubble->installEventFilter(this);
        m_ui->bubbleTip = bubble;
    }
    ArrowBubbleTextTipsWidget *bubble = m_ui->bubbleTip;
    bubble->setText(text);
    // The height has to be settled before the position, because the bubble stands above the
    // anchor: its own height and a gap of 10 px are subtracted from the centre of rect.
    bubble->adjustHeightByTxtLabelContent(kBubbleTextWidth);
    const QPoint p = anchor->mapToGlobal(rect.center());
    bubble->move(p.x() - bubble->width() / 2 + 6, p.y() - bubble->height() - kBubbleGap);
    bubble->show();
}

// Shows one of the explanations in a modal dialog. The one about showing the seats also carries a
// working copy of the switch, which starts with the state and usability of the real one. A change
// made there goes back to the real switch at once, with the same second argument as a click on its
// label, so automatic on-stage follows.
void LMSCreateClassLeftPartViewNew::showOptionTipDialog(int kind)
{
    auto *dialog = new NuvCustomNormalDialog(1, this, Qt::WindowFlags(), nullptr, false);
    dialog->setTitleWidgetVisible(false);
    auto *content = new DisplaySeatsWidget(kind, this);
    if (kind == DisplaySeatsWidget::KindShowSeats) {
        content->setSeatSelected(m_ui->displaySeatsBtn->isToggledOn());
        content->setEnableSeatSelected(m_ui->displaySeatsBtn->isEnabled());
    }
    dialog->setCenterWidget(content, true);
    connect(content, &DisplaySeatsWidget::sigClose, dialog, &QDialog::accept);
    connect(content, &DisplaySeatsWidget::sigSeatSelected, this,
            [this](bool on) { m_ui->displaySeatsBtn->setChecked(on, true); });
    NuvModal::execOwned(dialog, this);
}

void LMSCreateClassLeftPartViewNew::showSeatNumLegendDialog()
{
    SeatNumLegendWidgetNew::execInDialog(this);
}

// User actions ------------------------------------------------------------------------------

LMSCreateClassLeftPartViewNew::FormKind LMSCreateClassLeftPartViewNew::formKind() const
{
    return m_formKind;
}

int LMSCreateClassLeftPartViewNew::fieldTextMaxWidth()
{
    // Pixels of text, the limit at which setCurrentUnit() shortens a unit name.
    return 230;
}

bool LMSCreateClassLeftPartViewNew::isCustomedDisabled(const QWidget *widget)
{
    return NuvUtils::isCustomedDisabled(widget);
}

// Reports a press on a control that is disabled or custom-disabled, and stays silent for a usable
// one. The result is false in every case, so a refused press is announced but not swallowed. The
// event is not used, which is why onAssistantFieldClicked() can pass null for it.
bool LMSCreateClassLeftPartViewNew::checkClickPermission(QObject *watched, QEvent *, EnFromControl from)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    if (widget->isEnabled() && !isCustomedDisabled(widget))
        return false;
    emit signalClickWithouPermission(widget, from);
    return false;
}

// The field may be unusable in two ways, disabled by Qt or marked by NuvUtils, and both have to be
// ruled out. Testing isEnabled() alone would let a click through on a field that merely carries
// the mark.
void LMSCreateClassLeftPartViewNew::onTeacherFieldClicked()
{
    QWidget *field = m_ui->listViewTeacher;
    if (field->isEnabled() && !isCustomedDisabled(field))
        emit signalTeacherButtonClicked();
}

// A usable field sends the assistant signal; an unusable one sends the refused-click signal
// through checkClickPermission(), which repeats the same test the other way round.
void LMSCreateClassLeftPartViewNew::onAssistantFieldClicked()
{
    QWidget *field = m_ui->listViewAssistant;
    if (field->isEnabled() && !isCustomedDisabled(field))
        emit signalAssistantButtonClicked();
    checkClickPermission(field, nullptr, EnFromAssistant);
}

void LMSCreateClassLeftPartViewNew::onStudentFieldClicked()
{
    QWidget *field = m_ui->listViewStudent;
    if (field->isEnabled() && !isCustomedDisabled(field))
        emit signalStudentButtonClicked();
}

// The field and m_currentUnitName are brought up to date before the signal goes out, so a listener
// that reads or sets the unit again works on the new state.
void LMSCreateClassLeftPartViewNew::onUnitSelectionChange(const QString &unitName)
{
    qCInfo(nuvCourseLog) << "onUnitSelectionChange" << unitName;
    setCurrentUnit(unitName);
    emit signalUnitChanged(unitName);
}

// Turns the unit field into an editor for a new name. The field has a single row, so index (0, 0)
// is the whole of it. While the editor is open, a press on the form or the Enter key ends it, both
// through commitUnitEditor().
void LMSCreateClassLeftPartViewNew::onAddUnit()
{
    const QModelIndex index = m_ui->listViewUnit->model()->index(0, 0);
    m_ui->listViewUnit->openPersistentEditor(index);
    // Enter in the editor commits the new name.
    if (QWidget *editor = m_ui->listViewUnit->indexWidget(index)) {
        editor->installEventFilter(this);
        editor->setFocus();
    }
    m_ui->unitPopup->hide();
    // An empty name tells listeners that no existing unit is chosen while the new one is being
    // typed. m_currentUnitName keeps the old name on purpose of the fallback in
    // commitUnitEditor().
    emit signalUnitChanged(QString());
}

// May be called at times when no editor is open, since ordinary clicks on the form and Enter keys
// lead here. The cast then gives null, nothing is changed and no signal is sent. The same holds
// for the key release that follows an Enter press which has already closed the editor.
void LMSCreateClassLeftPartViewNew::commitUnitEditor()
{
    if (!m_ui->listViewUnit || !m_ui->listViewUnit->model())
        return;
    const QModelIndex index = m_ui->listViewUnit->model()->index(0, 0);
    if (auto *editor = qobject_cast<QLineEdit *>(m_ui->listViewUnit->indexWidget(index))) {
        const QString typed = editor->text();
        // An empty input counts as giving up: the unit that was set before is shown again and sent
        // out, undoing the empty name that onAddUnit() announced. Blanks are not trimmed, so a
        // name made of spaces is taken as typed.
        const QString name = typed.isEmpty() ? m_currentUnitName : typed;
        setCurrentUnit(name);
        emit signalUnitChanged(name);
    }
    m_ui->listViewUnit->closePersistentEditor(index);
}

// The popup closes for a click on an unusable seat too, but no choice is reported. The label and
// the marked row are not changed here; a listener of signalSeatNumChanged has to do that with
// updateSeatNumLabel() and setCurrentSeatNum().
void LMSCreateClassLeftPartViewNew::onSeatRowClicked(const QModelIndex &index)
{
    m_ui->seatNumPopup->hide();
    const auto pod = index.data(Qt::DisplayRole).value<QSharedPointer<OpaqueCommonPod>>();
    // The pointer is null when the index is invalid or carries no pod, so it is tested before the
    // kind is read.
    if (!pod || pod->value(2).toInt() != SeatRowUsable)
        return;
    emit signalSeatNumChanged(pod->value(1).toString());
}

// Runs when the user confirms the picker. The field's text is updated, the popup is toggled shut,
// and the end time is recomputed before the signal leaves, so listeners find the form already
// consistent.
void LMSCreateClassLeftPartViewNew::onConfirmDateTime(const QDate &date, const QTime &time, bool useCurrentDefaultTime)
{
    updateDateTimeText(QDateTime(date, time, Qt::LocalTime), useCurrentDefaultTime);
    m_ui->dateTimeDelegate->flipPopup();
    // A new start moves the end time as well. Zero has the start read from the picker, which holds
    // the confirmed values.
    updateDurationAndEndTime(0, QStringLiteral("confirmDateTime"));
    emit signalStartTimeChanged(QDateTime(date, time), useCurrentDefaultTime);
}

// One hour and 30 minutes become 5400 seconds. The signal goes out before the field is redrawn, so
// a listener that sets another duration in response is not overwritten: the last line uses
// whatever m_lastDuration holds by then.
void LMSCreateClassLeftPartViewNew::onDurationSelected(int hours, int minutes)
{
    // In 64 bits, and a negative count is none: a negative 32-bit value would wrap to a duration
    // of centuries.
    m_lastDuration = quint64(std::max(0, hours)) * 3600 + quint64(std::max(0, minutes)) * 60;
    emit signalDurationChanged(m_lastDuration);
    updateDurationAndEndTime(0, QStringLiteral("durationSelectionChange"));
}

// Combines the picker's date and time as local time. The text in the field is not consulted, so it
// also works when the field shows the words for the current time.
qint64 LMSCreateClassLeftPartViewNew::startTimeSecsSinceEpoch() const
{
    const QDateTime start(m_ui->dateTimePicker->getDate(), m_ui->dateTimePicker->getTime(), Qt::LocalTime);
    return start.toSecsSinceEpoch();
}

// Writes the duration and the resulting end time into the duration field. A start of zero stands
// for none given, and the picker's time is used. The reason goes into the log and has no other
// effect. After the first call m_durationShown stays true, which changes how setDefaultDuration()
// behaves.
void LMSCreateClassLeftPartViewNew::updateDurationAndEndTime(qint64 customedStartTime, const QString &reason)
{
    const qint64 start = customedStartTime != 0 ? customedStartTime : startTimeSecsSinceEpoch();
    // With a start passed in, the duration is cut to whole minutes for the end time: 5430 seconds
    // count as 5400. The duration text is still made from the full value.
    const quint64 duration = customedStartTime != 0 ? m_lastDuration / 60 * 60 : m_lastDuration;
    const QDateTime end = QDateTime::fromSecsSinceEpoch(start + qint64(duration), Qt::LocalTime);
    // The end is compared with the date in the picker. A start at 23:30 with 3600 seconds ends at
    // 00:30 on the following date, so the template for the next day is chosen. Hour and minute are
    // padded to two digits.
    const char *templateId = end.date() == m_ui->dateTimePicker->getDate()
                                 ? "ID_lmsCreateCourse_EndTimeStrTemplateSameDay"
                                 : "ID_lmsCreateCourse_EndTimeStrTemplateNextDay";
    const QString endText = qtTrId(templateId)
                                .arg(end.time().hour(), 2, 10, QLatin1Char('0'))
                                .arg(end.time().minute(), 2, 10, QLatin1Char('0'));
    const QString durationText = formatDurationHourMinute(m_lastDuration);
    setFieldPod(m_ui->durationItem, OpaqueCommonPod(int(DisplayDuration), durationText, endText));
    m_durationShown = true;
    qCInfo(nuvCourseLog) << reason << "begein time: " << QDateTime::fromSecsSinceEpoch(start)
                         << " duration: " << m_lastDuration << "customedStartTime" << customedStartTime << endText;
}

// Serves both recording switches. The live and playback rows depend on the two together: they stay
// open while at least one is on, so both switches are read and the argument is not enough. With
// two-line labels the group is 24 px higher, which makes 148 px with the rows and 72 without.
void LMSCreateClassLeftPartViewNew::onRecordToggled(EnFromControl from, bool on)
{
    Form &ui = *m_ui;
    const bool anyOn = ui.recClassToggleBtn->isToggledOn() || ui.recSceneToggleBtn->isToggledOn();
    ui.liveAndPlaybackWidget->setVisible(anyOn);
    const bool shown = ui.liveAndPlaybackWidget->isVisible();
    const int extra = (m_recordLabelLineCount - 1) * kOptionExtraLineHeight;
    const int height = extra + (shown ? kRecordGroupWithLiveHeight : kRecordGroupHeight);
    ui.liveGapLabel->setVisible(shown);
    ui.line->setVisible(anyOn);
    // The page is measured again before anything else, so the position computed further down is
    // that of the opened rows. It is called with the present kind, which leaves the kind
    // unchanged.
    updateScrollAreaHeight(m_formKind);
    emit signalToggleBtnChecked(from, on);
    // A filled-in value leaves the page where it is (at its top when the form opens); the
    // user's own switch brings the rows it opened into view.
    if (m_settingRecordSwitch)
        return;
    const int top = ui.recGroupRootWidget->mapTo(ui.scrollAreaWidget, QPoint(0, height)).y();
    ensurePopupVisible(top, height);
}

// Keeps the automatic on-stage option tied to the display of seats. On a real change the on-stage
// box is shown or hidden; its switch follows when flag is set, and setDisplaySeatsChecked() passes
// false to avoid that. A toggle to the value already held changes neither but is still reported.
void LMSCreateClassLeftPartViewNew::onDisplaySeatsToggled(bool on, bool flag)
{
    if (on != m_lastDisplaySeats) {
        m_lastDisplaySeats = on;
        if (flag)
            m_ui->automaticOnStageBtn->setChecked(on, true);
        m_ui->automaticOnStageWidget->setVisible(on);
    }
    emit signalToggleBtnChecked(EnFromDisplaySeats, on);
}

// Folds or unfolds the assistant field. The field and the button are flipped separately, the
// button by comparing its text with the translation, so both have to start in matching states:
// field hidden and button saying expand. updateScrollAreaHeight() afterwards sets the gap above
// the unit field for the new state.
void LMSCreateClassLeftPartViewNew::onTeachersExpandClicked()
{
    Form &ui = *m_ui;
    ui.listViewAssistant->setVisible(ui.listViewAssistant->isHidden());
    ui.teachersExpandBtn->setObjectName(QStringLiteral("expandBtn"));
    if (ui.teachersExpandBtn->buttonText() == qtTrId("ID_lessonedit_Expand")) {
        ui.teachersExpandBtn->setButtonText(qtTrId("ID_lessonedit_Collapse"));
        ui.teachersExpandBtn->setIcon(QLatin1String(kCollapseIcon));
    } else {
        ui.teachersExpandBtn->setButtonText(qtTrId("ID_lessonedit_Expand"));
        ui.teachersExpandBtn->setIcon(QLatin1String(kExpandIcon));
    }
    updateScrollAreaHeight(m_formKind);
}

// Works like the button for the participants, but for the box with the seat display and on-stage
// options. The button's text is its only memory of the state, so a text set from elsewhere would
// put it out of step.
void LMSCreateClassLeftPartViewNew::onClassroomSettingsExpandClicked()
{
    Form &ui = *m_ui;
    if (ui.classroomExpandBtn->buttonText() == qtTrId("ID_lessonedit_Expand")) {
        ui.classroomExpandBtn->setButtonText(qtTrId("ID_lessonedit_Collapse"));
        ui.classroomExpandBtn->setIcon(QLatin1String(kCollapseIcon));
    } else {
        ui.classroomExpandBtn->setButtonText(qtTrId("ID_lessonedit_Expand"));
        ui.classroomExpandBtn->setIcon(QLatin1String(kExpandIcon));
    }
    ui.hideClassroomSettingsWidget->setVisible(ui.hideClassroomSettingsWidget->isHidden());
    // The gap above the options comes and goes with them; without this a folded section would end
    // in 8 px of empty space.
    ui.settingsGapLabel->setVisible(ui.hideClassroomSettingsWidget->isVisible());
    updateScrollAreaHeight(m_formKind);
}

// Events ------------------------------------------------------------------------------------

bool LMSCreateClassLeftPartViewNew::eventFilter(QObject *watched, QEvent *event)
{
    // Events can still arrive when the struct is gone or not yet made, so nothing below may be
    // touched without this test.
    if (!m_ui)
        return ViewBase::eventFilter(watched, event);
    Form &ui = *m_ui;
    const QEvent::Type type = event->type();
    const auto closeBubble = [this] { showBubbleTip(QString(), QRect(), nullptr); };

    if (watched == ui.automaticOnStageTipsBtn) {
        if (type == QEvent::HoverEnter)
            showBubbleTip(qtTrId("ID_Auto_Stage_When_Enter_Classroom"), ui.automaticOnStageTipsBtn->rect(),
                          ui.automaticOnStageTipsBtn);
        else if (type == QEvent::HoverLeave)
            closeBubble();
    } else if (watched == ui.seatValueLabel) {
        if (type == QEvent::HoverEnter)
            showBubbleTip(m_currentSeatText, ui.seatValueLabel->rect(), ui.seatValueLabel);
        else if (type == QEvent::HoverLeave)
            closeBubble();
    } else if (watched == ui.seatNumRoot) {
        // Opens the seat list centred under its box, unless the box carries the custom mark. The
        // popup is moved before it is shown, so it does not appear in its old place first. The
        // bubble is closed beforehand, or it would stay above the open list.
        if (type == QEvent::MouseButtonPress) {
            closeBubble();
            if (!NuvUtils::isCustomedDisabled(ui.seatNumRoot) && ui.seatNumPopup) {
                const QPoint p = ui.seatNumRoot->mapToGlobal(ui.seatNumRoot->rect().center());
                ui.seatNumPopup->move(p.x() - ui.seatNumPopup->width() / 2, p.y() + kSeatPopupTopOffset);
                ui.seatNumPopup->show();
                ui.seatNumPopup->setFocus();
            }
        } else if (type == QEvent::HoverLeave) {
            closeBubble();
        }
    } else if (ui.bubbleTip && watched == ui.bubbleTip.data()) {
        if (type == QEvent::HoverLeave)
            closeBubble();
    } else if (watched == this) {
        // These branches handle events of the form itself. A press on it ends the editing of a new
        // unit name, which is what a user expects from clicking beside the field.
        if (type == QEvent::MouseMove || type == QEvent::Wheel || type == QEvent::FocusOut)
            closeBubble();
        else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
            commitUnitEditor();
    } else {
        // Reached for the other watched objects: the unit editor, where Enter commits the name,
        // and the scroll area with its content, where pointer movement, entering, leaving or the
        // wheel closes the bubble. Both Enter keys are accepted, the one in the main block and the
        // one on the number pad.
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Enter || key == Qt::Key_Return)
                commitUnitEditor();
        } else if ((watched == ui.scrollArea || watched == ui.scrollAreaWidget) &&
                   (type == QEvent::Wheel || type == QEvent::HoverEnter || type == QEvent::HoverLeave ||
                    type == QEvent::MouseMove || type == QEvent::Enter || type == QEvent::Leave)) {
            closeBubble();
        }
    }
    // The branches above react to events but do not consume them; the base class decides, so the
    // watched widgets keep their normal handling.
    return ViewBase::eventFilter(watched, event);
}

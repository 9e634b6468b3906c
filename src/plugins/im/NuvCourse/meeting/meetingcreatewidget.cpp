#include "meetingcreatewidget.h"

#include "meetingcreatedata.h"
#include "meetingcreatedialog.h"
#include "meetingdateedit.h"
#include "meetingiconlistwidget.h"
#include "tagsubwidget.h"

#include "NuvUtils/globalstyle.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvWidgets/lessonstarttimeselector.h"
#include "NuvWidgets/nuvlistview.h"
#include "NuvWidgets/nuvscrollarea.h"
#include "NuvWidgets/qcustomcombobox.h"
#include "NuvWidgets/qcustomcomboboxitem.h"
#include "NuvWidgets/waitingspinnerwidget.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int kFieldWidth = 137;
constexpr int kFieldHeight = 30;
constexpr int kDurationBoxWidth = 80;
constexpr int kSeatPopupWidth = 130;
constexpr int kSeatVisibleItems = 7;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;
constexpr int kMinimumWidth = 560;
constexpr int kFirstMinute = 15;
constexpr int kLastMinute = 55;
constexpr int kMinuteStep = 5;
constexpr int kDefaultMinuteIndex = 5;  // "40"

const QString kGrayComboStyle = QStringLiteral("ComboBox_ComboBoxGrayBorder");
const QString kCheckBoxStyle = QStringLiteral("QCheckBox_BlackTextCr");

QComboBox *makeDurationBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setView(new NuvListView(box));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    GlobalStyle::getInstance()->applyCurrentStyle(box, kGrayComboStyle);
    box->setFixedWidth(kDurationBoxWidth);
    return box;
}

QCheckBox *makeCheckBox(const QString &text, bool checked, const QString &name)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(name);
    GlobalStyle::getInstance()->applyCurrentStyle(box, kCheckBoxStyle);
    box->setChecked(checked);
    return box;
}

// A row's content: a plain widget with a horizontal layout without margins.
QHBoxLayout *rowLayout(QWidget *widget, int spacing)
{
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

void addFixedGap(QHBoxLayout *layout, int width)
{
    layout->addSpacerItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Expanding));
}
}

QString formatTwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

MeetingCreateWidget::MeetingCreateWidget(QWidget *parent)
    : QWidget(parent)
{
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(30, 20, 30, 30);
    m_mainLayout->setSpacing(40);

    m_spinner = new WaitingSpinnerWidget(this, false, true);
    m_spinner->setObjectName(QStringLiteral("spinner"));
    initTopScrollArea();
    initBottomButton();
    m_spinner->raise();

    // The presenter comes last: it connects to every control above.
    m_data = new MeetingCreateData(this);
    setMinimumWidth(kMinimumWidth);
}

MeetingCreateWidget::~MeetingCreateWidget()
{
    // The presenter goes before the controls it works on.
    delete m_data;
    m_data = nullptr;
}

void MeetingCreateWidget::initData()
{
    m_data->initData();
}

void MeetingCreateWidget::initData(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                   int status)
{
    m_data->initData(lesson, status);
}

void MeetingCreateWidget::setCurrentDialog(MeetingCreateDialog *dialog)
{
    m_dialog = dialog;
}

void MeetingCreateWidget::showLoading(const QString &text)
{
    m_spinner->setText(text, false);
    m_spinner->start();
}

void MeetingCreateWidget::stopLoading()
{
    m_spinner->stop();
}

void MeetingCreateWidget::setCompanyVisible(bool visible)
{
    m_companyTagWidget->setVisible(visible);
    m_companySpacer->changeSize(0, visible ? kCompanySpacing : 0, QSizePolicy::Expanding,
                                QSizePolicy::Fixed);
    m_formLayout->invalidate();
}

bool MeetingCreateWidget::isCompanyVisible() const
{
    return !m_companyTagWidget->isHidden();
}

void MeetingCreateWidget::setMeetingRoomInfo(int videoChannels, int attendees)
{
    m_roomInfoLabel->setText(QString::number(videoChannels)
                             + qtTrId("ID_MeetingDetail_ChannelVideos") + QStringLiteral(", ")
                             + QString::number(attendees)
                             + qtTrId("ID_MeetingDetail_AttendMeetings"));
}

void MeetingCreateWidget::fitListRow(MeetingIconListWidget *list)
{
    list->updateHeight();
    if (QWidget *row = list->parentWidget() ? list->parentWidget()->parentWidget() : nullptr)
        row->setFixedHeight(list->currentHeight() + kListRowExtra);
}

void MeetingCreateWidget::updateForScrollAreaSize()
{
    fitListRow(m_chairListWidget);
    fitListRow(m_confereeListWidget);
    int height = 0;
    for (int i = 0; i < m_formLayout->count(); ++i) {
        QLayoutItem *item = m_formLayout->itemAt(i);
        if (QWidget *widget = item->widget()) {
            if (!widget->isHidden())
                height += widget->minimumHeight();
        } else if (QSpacerItem *spacer = item->spacerItem()) {
            height += spacer->sizeHint().height();
        }
    }
    // The area never scrolls: the dialog grows with the form.
    m_scrollArea->setMinimumHeight(height);
    m_scrollArea->setFixedHeight(height);
}

void MeetingCreateWidget::updateForSize()
{
    updateForScrollAreaSize();
    setFixedHeight(m_scrollArea->height() + kBelowScrollArea);
    if (m_dialog)
        m_dialog->adjustHeightToContent();
}

void MeetingCreateWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    GlobalStyle::getInstance()->applyWidgetPainter(painter, this);
    painter.end();
    QWidget::paintEvent(event);
}

void MeetingCreateWidget::showEvent(QShowEvent *event)
{
    const QPoint centre = rect().center();
    m_spinner->move(centre.x() - m_spinner->width() / 2, centre.y() - m_spinner->height() / 2);
    QWidget::showEvent(event);
}

void MeetingCreateWidget::addSpacer(int height)
{
    m_formLayout->addSpacerItem(
        new QSpacerItem(0, height, QSizePolicy::Expanding, QSizePolicy::Fixed));
}

TagSubWidget *MeetingCreateWidget::createTagSubWidget(QWidget *content, const QString &tag,
                                                      int height, bool centred, int topSpace)
{
    auto *row = new TagSubWidget;
    m_formLayout->addWidget(row);
    row->setTagText(tag);
    row->setContentWidget(content);
    row->setFixedHeight(height);
    row->setTagTopSpace(topSpace);
    row->setTagAlignment(centred ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignTop);
    return row;
}

void MeetingCreateWidget::initTopScrollArea()
{
    GlobalStyle *style = GlobalStyle::getInstance();
    m_scrollArea = new NuvScrollArea(nullptr, true);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    style->applyCurrentStyle(m_scrollArea, QStringLiteral("QScrollArea_TransBgAndNoneBorder"));
    m_scrollArea->setWidgetResizable(true);
    // The area is as high as its rows and as wide as the form: it never scrolls.
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mainLayout->addWidget(m_scrollArea);
    auto *content = new QWidget;
    style->applyCurrentStyle(content, QStringLiteral("QWidget_NormalWhiteBg"));
    m_formLayout = new QVBoxLayout(content);
    m_formLayout->setContentsMargins(0, 0, 0, 0);
    m_formLayout->setSpacing(0);
    m_scrollArea->setWidget(content);

    m_companyComboBox = new QComboBox;
    m_companyComboBox->setObjectName(QStringLiteral("companyComboBox"));
    m_companyComboBox->setView(new NuvListView(m_companyComboBox));
    m_companyComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    style->applyCurrentStyle(m_companyComboBox, kGrayComboStyle);
    m_companyTagWidget = createTagSubWidget(m_companyComboBox, qtTrId("ID_MeetingDetail_Belong"),
                                            kCompanyRowHeight, true);
    m_companyTagWidget->setObjectName(QStringLiteral("companyTagWidget"));
    m_companySpacer = new QSpacerItem(0, kCompanySpacing, QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_formLayout->addSpacerItem(m_companySpacer);

    m_nameLineEdit = new QLineEdit;
    m_nameLineEdit->setObjectName(QStringLiteral("nameLineEdit"));
    m_nameLineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    style->applyCurrentStyle(m_nameLineEdit, QStringLiteral("QLineEdit_GrayBgInput"));
    style->disableOsFocusEffect(m_nameLineEdit);
    createTagSubWidget(m_nameLineEdit, qtTrId("ID_NickName"), 32, true);
    addSpacer(18);

    m_contentTextEdit = new QTextEdit;
    m_contentTextEdit->setObjectName(QStringLiteral("contentTextEdit"));
    m_contentTextEdit->setAcceptRichText(false);
    style->applyCurrentStyle(m_contentTextEdit, QStringLiteral("QTextEdit_GrayBgAndNoneBorder"));
    m_contentTextEdit->setPlaceholderText(qtTrId("ID_Meeting_InputPublicCourseInfo"));
    createTagSubWidget(m_contentTextEdit, qtTrId("ID_MeetingDetail_Issue"), 65, false);
    addSpacer(18);

    createTagSubWidget(createDateWidget(), qtTrId("ID_MeetingDetail_Date"), 30, true);
    addSpacer(18);
    createTagSubWidget(createTimeLengthWidget(), qtTrId("ID_Duration"), 30, true);
    addSpacer(18);
    // The seat row stays hidden; the presenter still fills and reads its controls.
    createTagSubWidget(createSeatNumberWidget(), qtTrId("ID_MeetingDetail_SeatNumber"), 30, true)
        ->hide();

    m_roomInfoLabel = new QLabel;
    m_roomInfoLabel->setObjectName(QStringLiteral("roomInfoLabel"));
    m_roomInfoLabel->setTextFormat(Qt::PlainText);
    createTagSubWidget(m_roomInfoLabel, qtTrId("ID_MeetingDetail_MeetingSize"), 30, true);
    addSpacer(10);

    m_autoOnStageCheckBox = makeCheckBox(qtTrId("ID_Meeting_ParticipantsEnterTheMeetingAutoStage"),
                                         true, QStringLiteral("autoOnStageCheckBox"));
    createTagSubWidget(m_autoOnStageCheckBox, QString(), 16, true);
    addSpacer(15);

    m_chairListWidget = new MeetingIconListWidget;
    m_chairListWidget->setObjectName(QStringLiteral("chairListWidget"));
    createTagSubWidget(m_chairListWidget, qtTrId("ID_MeetingDetail_Chair"),
                       MeetingIconListWidget::kRowHeight + kListRowExtra, false, 5);
    addSpacer(15);
    m_confereeListWidget = new MeetingIconListWidget;
    m_confereeListWidget->setObjectName(QStringLiteral("confereeListWidget"));
    createTagSubWidget(m_confereeListWidget, qtTrId("ID_MeetingDetail_Conferee"),
                       MeetingIconListWidget::kRowHeight + kListRowExtra, false, 5);
    addSpacer(10);

    m_inviteCheckBox = makeCheckBox(qtTrId("ID_MeetingDetail_AllowedParticipantsToInviteOthers"),
                                    true, QStringLiteral("inviteCheckBox"));
    createTagSubWidget(m_inviteCheckBox, QString(), 16, true);
    addSpacer(20);

    createTagSubWidget(createRecordWidget(), qtTrId("ID_MeetingDetail_Config"), 20, true);
    addSpacer(8);

    m_noteLabel = new QLabel(qtTrId("ID_MeetingDetail_ObtainWebcastAndPlaybackAddr"));
    m_noteLabel->setObjectName(QStringLiteral("noteLabel"));
    style->applyCurrentStyle(m_noteLabel, QStringLiteral("QLabel_Red12PxFont"));
    m_tipTagWidget = createTagSubWidget(m_noteLabel, QString(), 14, true);
    m_tipTagWidget->setObjectName(QStringLiteral("tipTagWidget"));

    updateForScrollAreaSize();
}

QWidget *MeetingCreateWidget::createDateWidget()
{
    GlobalStyle *style = GlobalStyle::getInstance();
    auto *widget = new QWidget;
    QHBoxLayout *layout = rowLayout(widget, 20);

    m_dateEdit = new MeetingDateEdit(widget);
    m_dateEdit->setObjectName(QStringLiteral("dateEdit"));
    m_dateEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_dateEdit->setFixedWidth(kFieldWidth);
    m_dateEdit->setCalendarPopup(true);
    style->applyCurrentStyle(m_dateEdit, QStringLiteral("QDateEdit_Normal"));
    m_dateEdit->setLocale(NuvSettings::instance(QString())->getUiLocaleLang());
    m_dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));

    m_startTimeSelector = new LessonStartTimeSelector(widget);
    m_startTimeSelector->setObjectName(QStringLiteral("startTimeSelector"));
    m_startTimeSelector->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    style->applyCurrentStyle(m_startTimeSelector, kGrayComboStyle);
    m_startTimeSelector->setFixedSize(kFieldWidth, kFieldHeight);

    layout->addWidget(m_dateEdit);
    layout->addWidget(m_startTimeSelector);
    layout->addStretch();
    return widget;
}

QWidget *MeetingCreateWidget::createTimeLengthWidget()
{
    auto *widget = new QWidget;
    QHBoxLayout *layout = rowLayout(widget, 0);

    m_hourComboBox = makeDurationBox(widget);
    m_hourComboBox->setObjectName(QStringLiteral("hourComboBox"));
    m_minuteComboBox = makeDurationBox(widget);
    m_minuteComboBox->setObjectName(QStringLiteral("minuteComboBox"));
    m_endTimeLabel = new QLabel(QStringLiteral("EndTime: Today11:00"), widget);
    m_endTimeLabel->setObjectName(QStringLiteral("endTimeLabel"));
    m_endTimeLabel->setTextFormat(Qt::PlainText);

    layout->addWidget(m_hourComboBox);
    addFixedGap(layout, 8);
    layout->addWidget(new QLabel(qtTrId("ID_Hour1"), widget));
    addFixedGap(layout, 12);
    layout->addWidget(m_minuteComboBox);
    addFixedGap(layout, 8);
    layout->addWidget(new QLabel(qtTrId("ID_Meeting_Minute"), widget));
    addFixedGap(layout, 30);
    layout->addWidget(m_endTimeLabel);
    layout->addStretch();

    for (int hour = 0; hour < 24; ++hour)
        m_hourComboBox->addItem(formatTwoDigits(hour));
    for (int minute = kFirstMinute; minute <= kLastMinute; minute += kMinuteStep)
        m_minuteComboBox->addItem(formatTwoDigits(minute));
    m_hourComboBox->setCurrentIndex(0);
    m_minuteComboBox->setCurrentIndex(kDefaultMinuteIndex);
    return widget;
}

QWidget *MeetingCreateWidget::createSeatNumberWidget()
{
    auto *widget = new QWidget;
    QHBoxLayout *layout = rowLayout(widget, 8);

    m_seatComboBox = new QCustomComboBox(nullptr, true);
    m_seatComboBox->setObjectName(QStringLiteral("seatComboBox"));
    m_seatComboBox->setProperty("PropertyStyle", kGrayComboStyle);
    m_seatComboBox->setEditable(true);
    m_seatComboBox->lineEdit()->setReadOnly(true);
    m_seatComboBox->setItemDelegate(new QCustomComboBoxItem(this));
    m_seatComboBox->view()->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_seatComboBox->view()->setStyleSheet(QStringLiteral("background-color: white"));
    m_seatComboBox->setPopupWidth(kSeatPopupWidth);
    m_seatComboBox->setMaxVisibleItems(kSeatVisibleItems);
    GlobalStyle::getInstance()->applyCurrentStyle(m_seatComboBox, kGrayComboStyle);
    m_seatComboBox->setFixedWidth(kDurationBoxWidth);

    m_seatPriceLabel = new QLabel(qtTrId("ID_Meeting_SeatNumberPrice4"), widget);
    m_seatPriceLabel->setObjectName(QStringLiteral("seatPriceLabel"));
    m_seatPriceLabel->setTextFormat(Qt::PlainText);

    layout->addWidget(m_seatComboBox);
    layout->addWidget(m_seatPriceLabel);
    return widget;
}

QWidget *MeetingCreateWidget::createRecordWidget()
{
    m_recordWidget = new QWidget;
    m_recordWidget->setObjectName(QStringLiteral("recordWidget"));
    QHBoxLayout *layout = rowLayout(m_recordWidget, 0);
    m_recordCheckBox = makeCheckBox(qtTrId("ID_MeetingDetail_CloudRecord"), false,
                                    QStringLiteral("recordCheckBox"));
    m_webLiveCheckBox = makeCheckBox(qtTrId("ID_MeetingDetail_WebLive"), false,
                                     QStringLiteral("webLiveCheckBox"));
    m_playbackCheckBox = makeCheckBox(qtTrId("ID_MeetingDetail_WebPlayback"), false,
                                      QStringLiteral("playbackCheckBox"));
    layout->addWidget(m_recordCheckBox);
    layout->addWidget(m_webLiveCheckBox);
    layout->addWidget(m_playbackCheckBox);
    return m_recordWidget;
}

void MeetingCreateWidget::initBottomButton()
{
    GlobalStyle *style = GlobalStyle::getInstance();
    auto *buttons = new QWidget;
    auto *layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->addWidget(buttons);

    m_cancelButton = new QPushButton(qtTrId("ID_Cancel"), buttons);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setFixedSize(kButtonWidth, kButtonHeight);
    style->applyCurrentStyle(m_cancelButton, QStringLiteral("QPushButton_NormalWhiteBg"));
    connect(m_cancelButton, &QPushButton::clicked, this, &MeetingCreateWidget::clickedCannelButton);

    m_saveButton = new QPushButton(qtTrId("ID_SAVE"), buttons);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    m_saveButton->setFixedSize(kButtonWidth, kButtonHeight);
    style->applyCurrentStyle(m_saveButton, QStringLiteral("QPushButton_GreenBgAndWhiteTextCr"));
    connect(m_saveButton, &QPushButton::clicked, this, &MeetingCreateWidget::clickedSaveButton);

    layout->addWidget(m_cancelButton);
    layout->addWidget(m_saveButton);
}

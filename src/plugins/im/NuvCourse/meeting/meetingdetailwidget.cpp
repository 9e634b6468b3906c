/*
 * Builds the rows of one meeting's detail in a scroll area above a bar of three buttons, and keeps
 * its height equal to what is visible. The constructor makes the rows and then the presenter, to
 * which both initData calls hand the meeting. Values and visibility come in through the setters,
 * and several rows have a spacer, found by index, that collapses with them. The visibility setters
 * don't refit the view: updateForSize has to follow, which sums the rows, fixes the height and
 * lets the dialog adjust.
 */
#include "meetingdetailwidget.h"

#include "meetingdetaildata.h"
#include "meetingdetaildialog.h"
#include "meetingiconlistwidget.h"
#include "meetingtagvaluelabel.h"

#include "NuvUtils/globalstyle.h"
#include "NuvUtils/nuvutils.h"
#include "NuvWidgets/nuvscrollarea.h"
#include "NuvWidgets/waitingspinnerwidget.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

// The tag column of the rows laid out here. With kRowSpacing the values start at 65 + 20 = 85,
// which is also kAllowInviteIndent, so the three have to change together.
const int MeetingDetailWidget::m_nTagWidth = 65;

namespace {

// The collapsible spacers, by their index in m_spacers, with their heights when shown.
enum SpacerIndex : int {
    // createSpacerItem appends to m_spacers, so these values must follow the order of its calls in
    // initTopScrollArea. A collapsible spacer added between two others shifts the index of the
    // ones after it.
    SpacerAfterBelong = 0,
    SpacerAfterJoinNumber = 1,
    SpacerBetweenLists = 2,
    SpacerAfterAllowInvite = 3,
    SpacerAfterRecord = 4,
};
const int kSpacerAfterBelongHeight = 38;
// Used only while building. The first setJoinMeetingNumbersVisible(true) replaces it with
// kSpacerAfterJoinNumberHeight, so that gap goes from 32 to 38.
const int kSpacerAfterJoinNumberFirstHeight = 32;
const int kSpacerAfterJoinNumberHeight = 38;
const int kSpacerBetweenListsHeight = 20;
const int kSpacerAfterAllowInviteHeight = 20;
const int kSpacerAfterRecordHeight = 9;

const int kTopSpacerHeight = 29;
const int kRowSpacerHeight = 38;
const int kListTagTopSpace = 5;
const int kRowSpacing = 20;
const int kIssueRowHeight = 62;
const int kCheckRowHeight = 16;
const int kAllowInviteIndent = 85;
const int kMinimumWidth = 560;
const int kMainSpacing = 40;
const int kBottomMargin = 30;
const int kScrollSideMargin = 30;
const int kButtonWidth = 110;
const int kButtonHeight = 30;
// What the bar adds below the column: the layout's spacing, the bar and its border.
const int kButtonBarExtra = 72;
// A list's row is a little taller than the list.
const int kListRowExtra = 2;

// The Fixed vertical policy makes the height a minimum as well, which the sum in
// updateForScrollAreaSize relies on. The layout that takes the spacer owns it.
QSpacerItem *fixedSpacer(int height)
{
    return new QSpacerItem(0, height, QSizePolicy::Expanding, QSizePolicy::Fixed);
}

MeetingTagValueLabel *tagValueRow(QWidget *parent, const char *name, const QString &tag)
{
    auto *row = new MeetingTagValueLabel(parent);
    row->setObjectName(QLatin1String(name));
    row->setTagText(tag);
    return row;
}

QCheckBox *settingCheck(QWidget *parent, const char *name, const QString &text)
{
    auto *check = new QCheckBox(text, parent);
    check->setObjectName(QLatin1String(name));
    // They show the meeting's settings: the form changes them, not the detail.
    check->setEnabled(false);
    GlobalStyle::getInstance()->applyCurrentStyle(check, QStringLiteral("QCheckBox_BlackTextCr"));
    return check;
}

QPushButton *barButton(QWidget *parent, const char *name, const QString &text, const QString &style)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    GlobalStyle *globalStyle = GlobalStyle::getInstance();
    globalStyle->applyCurrentStyle(button, style);
    globalStyle->applyCurrentFontSize(button, 12, 50);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    return button;
}

// Pads with a zero on the left: 5 gives "05", while 12 stays "12".
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

MeetingDetailWidget::MeetingDetailWidget(QWidget *parent) : QWidget(parent)
{
    // The rows must exist before the presenter is made at the end, since it is given this view to
    // work on.
    initUi();
    setAttribute(Qt::WA_StyledBackground);
    GlobalStyle::getInstance()->applyCurrentStyle(this, QStringLiteral("QWidget_NormalWhiteBg"));
    // Set on this widget after its children are built, the sheet also reaches them. If the
    // resource can't be opened, the view keeps the shared styles and goes on.
    QFile sheet(QStringLiteral(":/im/qss/NuvCourse/meetingdetail.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
    m_data = new MeetingDetailData(this);
}

MeetingDetailWidget::~MeetingDetailWidget()
{
    // The presenter goes before the rows it holds on to.
    delete m_data;
    m_data = nullptr;
}

void MeetingDetailWidget::setCurrentDialog(MeetingDetailDialog *dialog)
{
    // Not owned. It may stay null: updateForSize then fixes the view's own height and leaves out
    // the dialog.
    m_dialog = dialog;
}

void MeetingDetailWidget::setCurrentDialogScene(DialogScene scene)
{
    m_scene = scene;
}

void MeetingDetailWidget::initData(const NuvEngine::SnapshotLessonPtr &lesson)
{
    m_data->initData(lesson);
    // Fits the rows as they stand now. What a later answer changes in them needs another fit.
    updateForSize();
}

bool MeetingDetailWidget::initData(const NuvEngine::PublicCourseSearchResult &result, bool visitorMayEnter,
                                   const QString &visitorText)
{
    m_data->initData(result, visitorMayEnter, visitorText);
    // Both search scenes are fitted: a search result's rows are known at once.
    updateForSize();
    return true;
}

void MeetingDetailWidget::paintEvent(QPaintEvent *event)
{
    // A plain QWidget subclass doesn't draw its style sheet background by itself, so the widget
    // primitive is drawn here with this widget's state.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}

void MeetingDetailWidget::showEvent(QShowEvent *event)
{
    // The spinner is in no layout, so its place is worked out on each show, from the size the view
    // then has. In a view 560 wide the centre is 279, so a spinner 40 wide starts at 259.
    const QPoint centre = rect().center();
    m_spinner->move(centre.x() - m_spinner->width() / 2, centre.y() - m_spinner->height() / 2);
    QWidget::showEvent(event);
}

void MeetingDetailWidget::initUi()
{
    setMinimumWidth(kMinimumWidth);
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, kBottomMargin);
    m_mainLayout->setSpacing(kMainSpacing);
    // Made before the scroll area and the button bar, which therefore stack above it. The raise()
    // at the end brings it back over both.
    m_spinner = new WaitingSpinnerWidget(this, false, true);
    initTopScrollArea();
    initBottomButton();
    m_spinner->raise();
}

void MeetingDetailWidget::applayTagStyle(QLabel *label)
{
    GlobalStyle *style = GlobalStyle::getInstance();
    style->applyCurrentFontSize(label, 12, 63);
    style->applyCurrentStyle(label, QStringLiteral("QLabel_BlackTextCr"));
}

// For a spacer whose height changes later. The layout owns it, and m_spacers keeps only a pointer,
// at the index that SpacerIndex names.
void MeetingDetailWidget::createSpacerItem(QVBoxLayout *layout, int height)
{
    QSpacerItem *spacer = fixedSpacer(height);
    layout->addSpacerItem(spacer);
    m_spacers.push_back(spacer);
}

// The column has no parent yet: the row layout that adds it gives it one. The space on top sets
// the tag 5 px below the upper edge of the row.
QWidget *MeetingDetailWidget::createListTagColumn(const QString &tagText)
{
    auto *column = new QWidget;
    column->setFixedWidth(m_nTagWidth);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacerItem(fixedSpacer(kListTagTopSpace));
    auto *tag = new QLabel(tagText, column);
    tag->setTextFormat(Qt::PlainText);
    tag->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tag->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    applayTagStyle(tag);
    layout->addWidget(tag);
    return column;
}

void MeetingDetailWidget::initTopScrollArea()
{
    m_scrollArea = new NuvScrollArea(nullptr, true);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    GlobalStyle *style = GlobalStyle::getInstance();
    style->applyCurrentStyle(m_scrollArea, QStringLiteral("QScrollArea_TransBgAndNoneBorder"));
    m_scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The content follows the width of the area, while its height comes from
    // updateForScrollAreaSize.
    m_scrollArea->setWidgetResizable(true);
    auto *content = new QWidget;
    style->applyCurrentStyle(content, QStringLiteral("QWidget_NormalWhiteBg"));
    m_scrollLayout = new QVBoxLayout(content);
    m_scrollLayout->setSpacing(0);
    m_scrollLayout->setContentsMargins(kScrollSideMargin, 0, kScrollSideMargin, 0);
    m_mainLayout->addWidget(m_scrollArea);

    // The spacers added directly, like this one, keep their height for good. Those from
    // createSpacerItem belong to rows that can be hidden and shrink to 0 with them.
    m_scrollLayout->addSpacerItem(fixedSpacer(kTopSpacerHeight));
    m_belongRow = tagValueRow(content, "belongRow", qtTrId("ID_MeetingDetail_Belong"));
    m_scrollLayout->addWidget(m_belongRow);
    createSpacerItem(m_scrollLayout, kSpacerAfterBelongHeight);
    m_nameRow = tagValueRow(content, "nameRow", qtTrId("ID_NickName"));
    m_scrollLayout->addWidget(m_nameRow);
    m_scrollLayout->addSpacerItem(fixedSpacer(kRowSpacerHeight));

    m_issueRow = new QWidget(content);
    m_issueRow->setObjectName(QStringLiteral("issueRow"));
    // A fixed height also sets the minimum height, and that is what the column's sum counts.
    m_issueRow->setFixedHeight(kIssueRowHeight);
    auto *issueLayout = new QHBoxLayout(m_issueRow);
    issueLayout->setContentsMargins(0, 0, 0, 0);
    issueLayout->setSpacing(kRowSpacing);
    auto *issueTag = new QLabel(qtTrId("ID_MeetingDetail_Issue"), m_issueRow);
    issueTag->setTextFormat(Qt::PlainText);
    applayTagStyle(issueTag);
    issueTag->setFixedWidth(m_nTagWidth);
    issueTag->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // A read-only edit and not a label, so that a long text can scroll inside the fixed height of
    // the row without making the dialog taller.
    m_issueEdit = new QTextEdit(m_issueRow);
    m_issueEdit->setObjectName(QStringLiteral("issueEdit"));
    m_issueEdit->setReadOnly(true);
    m_issueEdit->setAcceptRichText(false);
    // The text starts where the other rows' values start.
    m_issueEdit->document()->setDocumentMargin(0);
    m_issueEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    style->applyCurrentStyle(m_issueEdit, QStringLiteral("QTextEdit_TransBgAndNoneBorder"));
    issueLayout->addWidget(issueTag, 0, Qt::AlignTop);
    issueLayout->addWidget(m_issueEdit);
    m_scrollLayout->addWidget(m_issueRow);

    m_dateRow = tagValueRow(content, "dateRow", qtTrId("ID_MeetingDetail_Date"));
    m_dateRow->setValueMainStyle();
    m_scrollLayout->addWidget(m_dateRow);
    m_scrollLayout->addSpacerItem(fixedSpacer(kRowSpacerHeight));
    m_durationRow = tagValueRow(content, "durationRow", qtTrId("ID_Duration"));
    m_scrollLayout->addWidget(m_durationRow);
    m_scrollLayout->addSpacerItem(fixedSpacer(kRowSpacerHeight));
    m_seatNumberRow = tagValueRow(content, "seatNumberRow", qtTrId("ID_MeetingDetail_SeatNumber"));
    // Hidden from the start, and with no spacer of its own, so the meeting size row follows
    // directly after the gap below the duration.
    m_seatNumberRow->hide();
    m_scrollLayout->addWidget(m_seatNumberRow);
    m_meetingSizeRow = tagValueRow(content, "meetingSizeRow", qtTrId("ID_MeetingDetail_MeetingSize"));
    m_scrollLayout->addWidget(m_meetingSizeRow);
    m_scrollLayout->addSpacerItem(fixedSpacer(kRowSpacerHeight));
    m_joinNumberRow = tagValueRow(content, "joinNumberRow", qtTrId("ID_MeetingDetail_JoinNumber"));
    m_scrollLayout->addWidget(m_joinNumberRow);
    createSpacerItem(m_scrollLayout, kSpacerAfterJoinNumberFirstHeight);

    m_chairRow = new QWidget(content);
    m_chairRow->setObjectName(QStringLiteral("chairRow"));
    auto *chairLayout = new QHBoxLayout(m_chairRow);
    chairLayout->setContentsMargins(0, 0, 0, 0);
    chairLayout->setSpacing(kRowSpacing);
    chairLayout->addWidget(createListTagColumn(qtTrId("ID_MeetingDetail_Chair")));
    m_chairList = new MeetingIconListWidget(m_chairRow);
    m_chairList->setObjectName(QStringLiteral("chairList"));
    // Aligned to the top, so the list keeps the height it is given and doesn't stretch to the row,
    // which is 2 px taller.
    chairLayout->addWidget(m_chairList, 0, Qt::AlignTop);
    m_scrollLayout->addWidget(m_chairRow);
    createSpacerItem(m_scrollLayout, kSpacerBetweenListsHeight);

    m_confereeRow = new QWidget(content);
    m_confereeRow->setObjectName(QStringLiteral("confereeRow"));
    auto *confereeLayout = new QHBoxLayout(m_confereeRow);
    confereeLayout->setContentsMargins(0, 0, 0, 0);
    confereeLayout->setSpacing(kRowSpacing);
    confereeLayout->addWidget(createListTagColumn(qtTrId("ID_MeetingDetail_Conferee")));
    m_confereeList = new MeetingIconListWidget(m_confereeRow);
    m_confereeList->setObjectName(QStringLiteral("confereeList"));
    m_confereeList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    confereeLayout->addWidget(m_confereeList, 0, Qt::AlignTop);
    // Shares the row with the conferee list and takes its place when nobody is to attend;
    // setMeetingConfereeListVisible swaps the two. Its top space equals that of the tag column, so
    // the text and the tag start at the same height.
    m_noOneBox = new QWidget(m_confereeRow);
    m_noOneBox->setObjectName(QStringLiteral("noOneBox"));
    auto *noOneLayout = new QVBoxLayout(m_noOneBox);
    noOneLayout->setContentsMargins(0, 0, 0, 0);
    noOneLayout->setSpacing(0);
    noOneLayout->addSpacerItem(fixedSpacer(kListTagTopSpace));
    m_noOneLabel = new QLabel(qtTrId("ID_MeetingDetail_NoOneToAttend"), m_noOneBox);
    m_noOneLabel->setTextFormat(Qt::PlainText);
    noOneLayout->addWidget(m_noOneLabel, 0, Qt::AlignTop);
    m_noOneBox->hide();
    confereeLayout->addWidget(m_noOneBox);
    m_scrollLayout->addWidget(m_confereeRow);

    m_allowInviteRow = new QWidget(content);
    m_allowInviteRow->setObjectName(QStringLiteral("allowInviteRow"));
    m_allowInviteRow->setFixedHeight(kCheckRowHeight);
    auto *allowLayout = new QHBoxLayout(m_allowInviteRow);
    // This row has no tag, so the indent of 85 puts the check box under the values of the rows
    // above.
    allowLayout->setContentsMargins(kAllowInviteIndent, 0, 0, 0);
    m_allowInviteCheck = settingCheck(m_allowInviteRow, "allowInviteCheck",
                                      qtTrId("ID_MeetingDetail_AllowedParticipantsToInviteOthers"));
    allowLayout->addWidget(m_allowInviteCheck);
    m_scrollLayout->addWidget(m_allowInviteRow);
    createSpacerItem(m_scrollLayout, kSpacerAfterAllowInviteHeight);

    m_recordRow = new QWidget(content);
    m_recordRow->setObjectName(QStringLiteral("recordRow"));
    m_recordRow->setFixedHeight(kCheckRowHeight);
    auto *recordLayout = new QHBoxLayout(m_recordRow);
    recordLayout->setContentsMargins(0, 0, 0, 0);
    recordLayout->setSpacing(kRowSpacing);
    auto *recordTag = new QLabel(qtTrId("ID_MeetingDetail_Config"), m_recordRow);
    recordTag->setTextFormat(Qt::PlainText);
    applayTagStyle(recordTag);
    recordTag->setFixedWidth(m_nTagWidth);
    auto *checks = new QWidget(m_recordRow);
    checks->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *checksLayout = new QHBoxLayout(checks);
    checksLayout->setContentsMargins(0, 0, 0, 0);
    m_cloudRecordCheck = settingCheck(checks, "cloudRecordCheck", qtTrId("ID_MeetingDetail_CloudRecord"));
    m_webLiveCheck = settingCheck(checks, "webLiveCheck", qtTrId("ID_MeetingDetail_WebLive"));
    m_webPlaybackCheck = settingCheck(checks, "webPlaybackCheck", qtTrId("ID_MeetingDetail_WebPlayback"));
    checksLayout->addWidget(m_cloudRecordCheck);
    checksLayout->addWidget(m_webLiveCheck);
    checksLayout->addWidget(m_webPlaybackCheck);
    recordLayout->addWidget(recordTag);
    recordLayout->addWidget(checks);
    m_scrollLayout->addWidget(m_recordRow);
    createSpacerItem(m_scrollLayout, kSpacerAfterRecordHeight);

    m_addressHintRow = tagValueRow(content, "addressHintRow", QString());
    m_addressHintRow->setValueText(qtTrId("ID_MeetingDetail_ObtainWebcastAndPlaybackAddr"));
    m_scrollLayout->addWidget(m_addressHintRow);

    // Set only once the content has its layout and rows. The scroll area owns the content from
    // here on, and the rows with it.
    m_scrollArea->setWidget(content);
    // Gives the column a height before there is any meeting data. It needs both lists, so it can't
    // run earlier.
    updateForScrollAreaSize();
}

void MeetingDetailWidget::initBottomButton()
{
    m_buttonBar = new QWidget(this);
    m_buttonBar->setObjectName(QStringLiteral("buttonBar"));
    auto *layout = new QHBoxLayout(m_buttonBar);
    layout->setContentsMargins(0, 0, 0, 0);
    m_deleteButton = barButton(m_buttonBar, "deleteButton", qtTrId("ID_Delete"),
                               QStringLiteral("QPushButton_WhiteBgRedBorder"));
    m_editButton = barButton(m_buttonBar, "editButton", qtTrId("ID_Edit"),
                             QStringLiteral("QPushButton_GreenBgAndWhiteTextCr"));
    m_enterButton = barButton(m_buttonBar, "enterButton", qtTrId("ID_Enter"),
                              QStringLiteral("QPushButton_GreenBgAndWhiteTextCr"));
    // Delete and edit start shown and enter starts hidden. These flags decide in
    // updateForButtonWidget whether the bar stays.
    m_enterButton->hide();
    // The buttons keep their size and sit together in the middle of the bar.
    layout->addStretch();
    layout->addWidget(m_deleteButton);
    layout->addWidget(m_editButton);
    layout->addWidget(m_enterButton);
    layout->addStretch();
    m_mainLayout->addWidget(m_buttonBar);
}

void MeetingDetailWidget::initStartDateAndTime(qint64 secs)
{
    // The seconds since the epoch are turned into local time, so the same meeting reads
    // differently in another time zone. A start at five past nine in the morning ends in "09:05",
    // and one at nine in the evening in "21:00".
    const QDateTime start = QDateTime::fromSecsSinceEpoch(secs);
    const QString date = NuvUtils::toString(start, QStringLiteral("yyyy-MM-dd"));
    m_dateRow->setValueText(QStringLiteral("%1 %2:%3")
                                .arg(date, twoDigits(start.time().hour()), twoDigits(start.time().minute())));
}

void MeetingDetailWidget::initTimeLength(qint64 secs)
{
    // Seconds short of a full minute are dropped: 119 gives 1 minute.
    const qint64 minutes = secs / 60;
    const qint64 hours = minutes / 60;
    // The minutes left after the whole hours, 0 to 59 for a length that isn't negative. 5400
    // seconds are 90 minutes, so 1 hour and 30 minutes; 3600 leave 0 and read as hours only; 2700
    // read as 45 minutes. A length of 0 has no hours either and reads as 0 minutes.
    const qint64 rest = minutes - hours * 60;
    // Whole hours read "1 h", not "1 h 0 min"; under an hour, only the minutes.
    if (hours > 0 && rest == 0)
        m_durationRow->setValueText(qtTrId("ID_MeetingDetail_Hours").arg(hours));
    else if (hours == 0)
        m_durationRow->setValueText(qtTrId("ID_MeetingDetail_Minutes").arg(rest));
    else
        m_durationRow->setValueText(qtTrId("ID_MeetingDetail_HourMinute").arg(hours).arg(rest));
}

void MeetingDetailWidget::setMeetingRoomInfo(int videoChannels, int attendees)
{
    // Each number stands directly before its translated unit, so a space between them has to come
    // from the translation.
    m_meetingSizeRow->setValueText(QString::number(videoChannels) + qtTrId("ID_MeetingDetail_ChannelVideos")
                                   + QStringLiteral(", ") + QString::number(attendees)
                                   + qtTrId("ID_MeetingDetail_AttendMeetings"));
}

void MeetingDetailWidget::showLoading(const QString &text)
{
    // The text is set before the start, so the spinner doesn't begin to turn with the text of an
    // earlier request.
    m_spinner->setText(text, false);
    m_spinner->start();
}

void MeetingDetailWidget::stopLoading()
{
    m_spinner->stop();
}

void MeetingDetailWidget::updateForScrollAreaSize()
{
    // Each list works out its own height first, because the row takes its fixed height from it on
    // the next line. In the other order the row would keep the height of the previous members.
    m_chairList->updateHeight();
    m_chairRow->setFixedHeight(m_chairList->height() + kListRowExtra);
    m_confereeList->updateHeight();
    // The row is measured by the list even while m_noOneBox stands in its place.
    m_confereeRow->setFixedHeight(m_confereeList->height() + kListRowExtra);
    // The column's height is added up by hand from the layout's items. As built, the spacers alone
    // give 300: 29 + 4 * 38 for the lasting ones and 38 + 32 + 20 + 20 + 9 for the collapsible
    // ones.
    int height = 0;
    for (int i = 0; i < m_scrollLayout->count(); ++i) {
        QLayoutItem *item = m_scrollLayout->itemAt(i);
        if (QWidget *widget = item->widget()) {
            // isHidden() tells whether the row itself was hidden. isVisible() would be false for
            // every row while the dialog isn't shown yet, and the sum would lose them all. A row
            // without a set minimum height counts as 0, so a new row needs a fixed or minimum
            // height.
            if (!widget->isHidden())
                height += widget->minimumHeight();
        } else if (QSpacerItem *spacer = item->spacerItem()) {
            // A collapsed spacer adds 0 here, so a row hidden together with its spacer leaves no
            // gap.
            height += spacer->minimumSize().height();
        }
    }
    // The column never scrolls: the dialog grows with it.
    m_scrollArea->setMinimumHeight(height);
    // Fixing the height also sets the minimum height, from which updateForSize reads the result.
    m_scrollArea->setFixedHeight(height);
}

void MeetingDetailWidget::updateForButtonWidget()
{
    // Looks at the buttons' own flags, which hold even while the bar is hidden. It only takes the
    // bar away: when a button is shown again later, setButtonsVisible(true) has to bring the bar
    // back.
    if (m_deleteButton->isHidden() && m_editButton->isHidden() && m_enterButton->isHidden())
        setButtonsVisible(false);
}

void MeetingDetailWidget::updateForSize()
{
    // Both steps come before the sum below: the first sets the scroll area's minimum height, the
    // second may hide the bar.
    updateForScrollAreaSize();
    updateForButtonWidget();
    const int bar = m_buttonBar->isHidden() ? 0 : kButtonBarExtra;
    // With a column of 500 the view is 500 + 72 + 30 = 602 high, and 530 without the bar. The
    // height is fixed before the dialog is told, since the dialog adjusts to its content.
    setFixedHeight(m_scrollArea->minimumHeight() + bar + kBottomMargin);
    if (m_dialog)
        m_dialog->adjustHeightToContent();
}

void MeetingDetailWidget::setSpacerShown(int index, int height, bool shown)
{
    // A hidden spacer stays in the layout with height 0. Taking it out would shift the indexes of
    // those after it.
    m_spacers.at(index)->changeSize(0, shown ? height : 0, QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A layout keeps its computed sizes and doesn't notice changeSize, so without this the old gap
    // could remain.
    m_scrollLayout->invalidate();
}

void MeetingDetailWidget::setCompanyVisible(bool visible)
{
    m_belongRow->setVisible(visible);
    setSpacerShown(SpacerAfterBelong, kSpacerAfterBelongHeight, visible);
}

void MeetingDetailWidget::setJoinMeetingNumbersVisible(bool visible)
{
    m_joinNumberRow->setVisible(visible);
    setSpacerShown(SpacerAfterJoinNumber, kSpacerAfterJoinNumberHeight, visible);
}

void MeetingDetailWidget::setMeetingChairVisible(bool visible)
{
    m_chairRow->setVisible(visible);
    // The gap between the lists is shared with setMeetingConfereeVisible, so whichever of the two
    // is called last decides whether it is 20 or 0.
    setSpacerShown(SpacerBetweenLists, kSpacerBetweenListsHeight, visible);
}

void MeetingDetailWidget::setMeetingConfereeVisible(bool visible)
{
    m_confereeRow->setVisible(visible);
    setSpacerShown(SpacerBetweenLists, kSpacerBetweenListsHeight, visible);
}

void MeetingDetailWidget::setMeetingConfereeListVisible(bool visible)
{
    // The row is shown in both cases: false hides just the list and puts the "no one" text beside
    // the tag. To hide the whole row, setMeetingConfereeVisible(false) has to come after this
    // call.
    setMeetingConfereeVisible(true);
    m_confereeList->setVisible(visible);
    m_noOneBox->setVisible(!visible);
}

void MeetingDetailWidget::setAllowOtherJoinVisible(bool visible)
{
    m_allowInviteRow->setVisible(visible);
    setSpacerShown(SpacerAfterAllowInvite, kSpacerAfterAllowInviteHeight, visible);
}

void MeetingDetailWidget::setRecordVisible(bool visible)
{
    m_recordRow->setVisible(visible);
    setSpacerShown(SpacerAfterRecord, kSpacerAfterRecordHeight, visible);
}

void MeetingDetailWidget::setRecordWidgetTagVisible(bool visible)
{
    // The last row of the column, so no spacer follows it. The gap above it is the record row's
    // and goes when setRecordVisible(false) collapses it.
    m_addressHintRow->setVisible(visible);
}

void MeetingDetailWidget::setMeetingIssueVisible(bool visible)
{
    // No spacer to collapse here: the date row follows the issue row directly, so hiding it
    // shortens the column by exactly its 62 px.
    m_issueRow->setVisible(visible);
}

void MeetingDetailWidget::setButtonsVisible(bool visible)
{
    // Switches the bar as a whole and leaves the buttons' own flags alone, so the same buttons are
    // there when it is shown again.
    m_buttonBar->setVisible(visible);
}

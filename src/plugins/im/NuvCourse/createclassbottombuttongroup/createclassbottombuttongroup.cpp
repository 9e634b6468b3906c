/*
 * Builds a fixed-height bar from a stretching spacer and two buttons, and turns the clicks of a
 * button that is not custom-disabled into a signal. The constructor runs setupForm first, because
 * everything after it works on the button pointers that setupForm stores in the form struct.
 * Whether a button is switched off is kept on the button itself: the enabling setters write it and
 * the click slots read it back. A free function at the end formats a number of seconds as hour and
 * minute text.
 */
#include "createclassbottombuttongroup.h"

#include "NuvUtils/moveinouteventfilter.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/commonviewutils.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVariant>

#include <functional>

namespace {

// setupForm gives both buttons FormButtonHeight; the constructor then replaces it with
// ButtonHeight through setFixedHeight, so 32 is the height in effect.
enum : int {
    BarHeight = 64,
    BarInitialWidth = 400,
    LayoutSpacing = 16,
    LayoutRightMargin = 24,
    FormButtonHeight = 35,
    ButtonHeight = 32,
    PublishWidth = 88,
    SaveDraftMinimumWidth = 84,
    TextMargin = 16,
    SecondsPerHour = 3600,
    SecondsPerMinute = 60,
};

// The selectors match the object names given in setupForm, so renaming a button there drops its
// style. The .disabled form matches through a button's class property, while :disabled needs a
// widget that Qt itself holds disabled.
const char kStyleSheet[] =
    "#btnSaveDraft{background-color:white;color:#009265;border-radius:6px;width:125px;height:32px;"
    "border:1px solid #009265;}"
    "#btnPublish{color:white;background-color:#009265;border-radius:6px;width:125px;height:32px;border:none;}"
    "#btnSaveDraft.disabled,#btnSaveDraft:disabled{background-color:#d9d9d9;border:none;color:white;}"
    "#btnPublish.disabled,#btnPublish:disabled{background-color:#d9d9d9;}";

} // namespace

CreateClassBottomButtonGroup::CreateClassBottomButtonGroup(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Form)
{
    setAttribute(Qt::WA_StyledBackground, true);
    setupForm();

    installHoverCursor(m_ui->btnPublish);
    installHoverCursor(m_ui->btnSaveDraft);

    m_ui->btnSaveDraft->setProperty("class", QStringLiteral("IM_WhiteBgBlackText_Button"));
    m_ui->btnPublish->setProperty("class", QStringLiteral("IM_GreenBgWhiteText_Button"));
    m_ui->btnSaveDraft->setFixedHeight(ButtonHeight);
    m_ui->btnPublish->setFixedHeight(ButtonHeight);
    m_ui->btnPublish->setFixedWidth(PublishWidth);
    m_ui->btnPublish->setText(qtTrId("ID_lmsCreateCourse_PublishNow"));
    setSaveDraftBtnText(qtTrId("ID_lmsCreateCourse_SaveAsDraft"), SaveDraftMinimumWidth);

    // Both buttons start switched off; the owner enables them through the setters.
    setSaveDraftBtnEnabled(false);
    setPublishBtnEnabled(false);
}

CreateClassBottomButtonGroup::~CreateClassBottomButtonGroup()
{
    // Frees only the struct of pointers. The buttons are children of the bar, and the spacer
    // belongs to the layout.
    delete m_ui;
}

void CreateClassBottomButtonGroup::setupForm()
{
    setObjectName(QStringLiteral("CreateClassBottomButtonGroup"));
    resize(BarInitialWidth, BarHeight);
    // Minimum and maximum height are equal, so only the width can change.
    setMinimumSize(0, BarHeight);
    setMaximumSize(QWIDGETSIZE_MAX, BarHeight);
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    setWindowTitle(QStringLiteral("Form"));

    m_ui->horizontalLayout = new QHBoxLayout(this);
    m_ui->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_ui->horizontalLayout->setSpacing(LayoutSpacing);
    QMargins margins = m_ui->horizontalLayout->contentsMargins();
    margins.setRight(LayoutRightMargin);
    m_ui->horizontalLayout->setContentsMargins(margins);

    m_ui->horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_ui->horizontalLayout->addItem(m_ui->horizontalSpacer);

    // Each call appends to the layout, so the order of calls is the order on screen. The text is
    // replaced by the constructor.
    const auto makeButton = [this](const char *name) {
        auto *button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setMinimumSize(0, FormButtonHeight);
        button->setMaximumSize(QWIDGETSIZE_MAX, FormButtonHeight);
        button->setText(QStringLiteral("PushButton"));
        m_ui->horizontalLayout->addWidget(button);
        return button;
    };
    m_ui->btnSaveDraft = makeButton("btnSaveDraft");
    m_ui->btnPublish = makeButton("btnPublish");

    // Connects the on_..._clicked slots by object name, so it must run after both buttons exist
    // and are named. An explicit connect besides it would emit each click twice.
    QMetaObject::connectSlotsByName(this);
}

void CreateClassBottomButtonGroup::installHoverCursor(QPushButton *button)
{
    const std::function<void()> refresh = [button] { CommonViewUtils::setCursorWhenHover(button); };
    // The variant holds exactly std::function<void()>; a reader has to ask for that same type,
    // which is why refresh is not declared with auto.
    button->setProperty(NUV_CUSTOM_DISABLE_CALLBACK_PROPERTY, QVariant::fromValue(refresh));
    new MoveInOutEventFilter(
        button,
        [button](QObject *, QEvent *event) {
            if (event->type() == QEvent::HoverEnter || event->type() == QEvent::Enter) {
                CommonViewUtils::setCursorWhenHover(button);
                NuvUtils::repolish(button);
            }
            return false;
        },
        button);
}

void CreateClassBottomButtonGroup::setSaveDraftBtnVisible(bool visible)
{
    // The publish text is overwritten in both directions, so a text from setPublishBtnText has to
    // be set after this call to last.
    m_ui->btnSaveDraft->setVisible(visible);
    m_ui->btnPublish->setText(visible ? qtTrId("ID_lmsCreateCourse_PublishNow")
                                      : qtTrId("ID_lmsCreateCourse_PublishBtnOk"));
}

void CreateClassBottomButtonGroup::setPublishBtnEnabled(bool enabled)
{
    NuvUtils::setCustomedDisabled(m_ui->btnPublish, !enabled);
}

void CreateClassBottomButtonGroup::setSaveDraftBtnEnabled(bool enabled)
{
    NuvUtils::setCustomedDisabled(m_ui->btnSaveDraft, !enabled);
}

void CreateClassBottomButtonGroup::setPublishBtnText(const QString &text)
{
    m_ui->btnPublish->setText(text);
}

void CreateClassBottomButtonGroup::setSaveDraftBtnText(const QString &text, int minimumWidth)
{
    // With a minimum of 84, a measured width of 70 gives 84 and one of 120 gives 120.
    const int width =
        qMax(minimumWidth, CommonViewUtils::getAdjustWidthByTxt(m_ui->btnSaveDraft, text, TextMargin));
    m_ui->btnSaveDraft->setText(text);
    m_ui->btnSaveDraft->setFixedWidth(width);
}

void CreateClassBottomButtonGroup::on_btnSaveDraft_clicked()
{
    // A custom-disabled button still delivers its clicks, so they have to be dropped here.
    if (!NuvUtils::isCustomedDisabled(m_ui->btnSaveDraft))
        emit signalBtnSaveDraftClicked();
}

void CreateClassBottomButtonGroup::on_btnPublish_clicked()
{
    if (!NuvUtils::isCustomedDisabled(m_ui->btnPublish))
        emit signalBtnPublishClicked();
}

// Seconds beyond the last full minute are dropped: 5400 gives 1 hour and 30 minutes, 3659 gives 1
// hour alone, 125 gives 2 minutes and 0 gives 1 minute.
QString formatDurationHourMinute(quint64 seconds)
{
    const quint64 hours = seconds / SecondsPerHour;
    const quint64 minutes = (seconds % SecondsPerHour) / SecondsPerMinute;
    // Under one minute reads as one minute.
    const QString hourText = hours == 0 ? QString() : qtTrId("ID_lmsCreateCourse_NHour").arg(hours);
    const QString minuteText = minutes == 0 && hours != 0 ? QString()
                                                          : qtTrId("ID_lmsCreateCourse_NMinute").arg(qMax<quint64>(minutes, 1));
    // The catalogue puts a space between the parts; a missing part leaves none at the ends.
    return qtTrId("ID_lmsCreateCourse_HourMinCombin").arg(hourText).arg(minuteText).trimmed();
}

/*
 * Builds a fixed-size box from a message, a check box and a button row, and turns clicks into
 * signals. The constructor fills in default texts, which the setters can replace later. Each
 * button signal carries the state of the check box, so the receiver need not ask for it; no click
 * closes the box here.
 */
#include "msgboxwithcheckboxview.h"

#include "NuvUtils/globalstyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The target of the built-in link. It is a marker rather than a real address, and it reaches the
// receiver as the QUrl of signalAnchorClicked.
const char kLocalDirLink[] = "localdir";

QString defaultMessage()
{
    // The translated texts are ours, but they are still escaped before they become markup.
    return QStringLiteral("%1 <a href=\"%2\">%3</a>")
        .arg(qtTrId("ID_MsgBoxWithCheckBox_LocalRecordTip").toHtmlEscaped(), QLatin1String(kLocalDirLink),
             qtTrId("ID_MsgBoxWithCheckBox_OpenLocalDir").toHtmlEscaped());
}

} // namespace

MsgBoxWithCheckBoxView::MsgBoxWithCheckBoxView(int width, int height, int messageHeight, QWidget *parent)
    : ViewBase(parent)
{
    enum { MarginH = 20, MarginTop = 16, MarginBottom = 16, ButtonSpacing = 12, ButtonHeight = 28,
           ButtonMinWidth = 72 };

    setObjectName(QStringLiteral("MsgBoxWithCheckBoxView"));
    GlobalStyle::getInstance()->applyCurrentStyle(this, QStringLiteral("QWidget_NormalWhiteBg"), false);
    setFixedSize(width, height);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(MarginH, MarginTop, MarginH, MarginBottom);
    layout->setSpacing(0);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("label_message"));
    m_message->setTextFormat(Qt::RichText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_message->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With this off the label reports a clicked link through linkActivated instead of opening it,
    // which leaves the reaction to whoever receives signalAnchorClicked.
    m_message->setOpenExternalLinks(false);
    // messageHeight is counted from the view's top edge, so the layout's top margin is taken off:
    // 100 gives a label of 84 pixels, and anything up to 16 gives 0.
    m_message->setFixedHeight(qMax(0, messageHeight - MarginTop));
    m_message->setText(defaultMessage());
    GlobalStyle::getInstance()->applyCurrentFontSize(m_message, 14, QFont::Normal);
    connect(m_message, &QLabel::linkActivated, this,
            [this](const QString &link) { emit signalAnchorClicked(QUrl(link)); });
    layout->addWidget(m_message);

    m_checkBox = new QCheckBox(qtTrId("ID_MsgBoxWithCheckBox_NoTipAgain"), this);
    m_checkBox->setObjectName(QStringLiteral("checkBox_noTipAgain"));
    m_checkBox->setCursor(Qt::PointingHandCursor);
    GlobalStyle::getInstance()->applyCurrentFontSize(m_checkBox, 12, QFont::Normal);
    layout->addWidget(m_checkBox);
    // Takes up the height left over, which keeps the button row at the bottom margin whatever
    // height was passed.
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(ButtonSpacing);
    // Pushes the buttons to the right edge.
    buttons->addStretch(1);
    m_leftButton = new QPushButton(qtTrId("ID_Cancel"), this);
    m_leftButton->setObjectName(QStringLiteral("btn_left"));
    m_rightButton = new QPushButton(qtTrId("ID_OK"), this);
    m_rightButton->setObjectName(QStringLiteral("btn_right"));
    // The order here is also the order on screen, since the loop adds each button to the row.
    for (QPushButton *button : {m_leftButton, m_rightButton}) {
        button->setFixedHeight(ButtonHeight);
        button->setMinimumWidth(ButtonMinWidth);
        button->setCursor(Qt::PointingHandCursor);
        GlobalStyle::getInstance()->applyCurrentFontSize(button, 14, QFont::Normal);
        buttons->addWidget(button);
    }
    GlobalStyle::getInstance()->applyCurrentStyle(m_rightButton, QStringLiteral("QPushButton_IMButton_Style1"), false);
    GlobalStyle::getInstance()->applyCurrentStyle(m_leftButton, QStringLiteral("QPushButton_IMButton_Style2"), false);
    layout->addLayout(buttons);

    // The check box is read when the click arrives, so the signal carries its state at that moment
    // and not the one at construction.
    connect(m_leftButton, &QPushButton::clicked, this,
            [this] { emit signalLeftButtonClicked(isCheckBoxChecked()); });
    connect(m_rightButton, &QPushButton::clicked, this,
            [this] { emit signalRightButtonClicked(isCheckBoxChecked()); });

    // Called last, when all child widgets, styles and connections are in place.
    finishUIInitialized();
}

MsgBoxWithCheckBoxView::~MsgBoxWithCheckBoxView() = default;

void MsgBoxWithCheckBoxView::setMessageText(const QString &richText)
{
    // The label is set to rich text, so "<" and "&" act as markup; a caller with plain text has to
    // escape it first.
    m_message->setText(richText);
}

void MsgBoxWithCheckBoxView::setCheckBoxText(const QString &text)
{
    m_checkBox->setText(text);
}

void MsgBoxWithCheckBoxView::setButtonText(const QString &text, bool isLeft)
{
    (isLeft ? m_leftButton : m_rightButton)->setText(text);
}

void MsgBoxWithCheckBoxView::setDisplayLeftButton(bool display)
{
    // A hidden button takes no room in the layout, and the stretch before it keeps the right
    // button where it was.
    m_leftButton->setVisible(display);
}

bool MsgBoxWithCheckBoxView::isCheckBoxChecked() const
{
    return m_checkBox->isChecked();
}

void MsgBoxWithCheckBoxView::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A plain QWidget subclass does not paint a style sheet background by itself; without this
    // call the background from a style sheet would not show.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    ViewBase::paintEvent(event);
}

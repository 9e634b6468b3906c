/*
 * Assembles a frameless dialog from a title row and a centre area. Both constructors hand over to
 * build(), which creates the row and the layouts that the other methods use without null checks,
 * even when a custom title bar takes the row's place. Close clicks from either bar meet in
 * onCloseButtonClicked, which signals first and then rejects unless m_sendCloseStatus is set. The
 * content is held in a QPointer, as it may be destroyed before the dialog.
 */
#include "nuvcustomnormaldialog.h"

#include "icustomedtitlebar.h"
#include "nuvmodal.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The least room between the title bar's items and the frame's edges: a title never sits in the
// frame's corner, whatever margins its page asks for.
const QMargins kTitleInset(16, 8, 8, 8);

} // namespace

// Dialog and FramelessWindowHint are added to the caller's flags, so default flags still give a
// frameless dialog. The dialog type stays 0 and the construction flag false.
NuvCustomNormalDialog::NuvCustomNormalDialog(QWidget *parent, Qt::WindowFlags flags, ICustomedTitleBar *titleBar)
    : QDialog(parent, flags | Qt::Dialog | Qt::FramelessWindowHint)
{
    build(titleBar);
}

NuvCustomNormalDialog::NuvCustomNormalDialog(int dialogType, QWidget *parent, Qt::WindowFlags flags,
                                             ICustomedTitleBar *titleBar, bool flag)
    : QDialog(parent, flags | Qt::Dialog | Qt::FramelessWindowHint)
    , m_dialogType(dialogType)
    , m_flag(flag)
{
    build(titleBar);
}

// QWidget's destructor deletes the children after this class's members are gone, so the destroyed
// handler would otherwise run on a half-destroyed dialog. The QPointer is null if the widget died
// earlier, and nothing is left to disconnect.
NuvCustomNormalDialog::~NuvCustomNormalDialog()
{
    // The centre widget dies with the frame's children: it must not reach the frame then.
    if (m_centerWidget)
        disconnect(m_centerWidget, nullptr, this, nullptr);
}

void NuvCustomNormalDialog::build(ICustomedTitleBar *titleBar)
{
    setAttribute(Qt::WA_StyledBackground, true);
    // The "#" selectors match the object names set below, so a renamed button loses its look. The
    // class selector keeps the white background and the border off the child widgets.
    setStyleSheet(QStringLiteral("NuvCustomNormalDialog { background: white; border: 1px solid #dcdcdc; }"
                                 "#pTitleLabel5 { border: none; background: transparent; text-align: left;"
                                 " color: #232323; }"
                                 "#btn_goback, #btn_close, #btn_min { border: none; background: transparent; }"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_titleWidget = new QWidget(this);
    m_titleWidget->setObjectName(QStringLiteral("titleWidget5"));
    m_titleLayout = new QHBoxLayout(m_titleWidget);
    m_titleLayout->setContentsMargins(kTitleInset);
    m_titleLayout->setSpacing(0);

    m_goBackButton = new QPushButton(QStringLiteral("<"), m_titleWidget);
    m_goBackButton->setObjectName(QStringLiteral("btn_goback"));
    m_goBackButton->setFocusPolicy(Qt::NoFocus);
    // Push buttons in a QDialog are auto-default, so Enter in a content field could press one of
    // the title bar's buttons. Each of them turns this off.
    m_goBackButton->setAutoDefault(false);
    m_goBackButton->setVisible(false);
    connect(m_goBackButton, &QPushButton::clicked, this, &NuvCustomNormalDialog::signal_goBackClicked);
    m_titleLayout->addWidget(m_goBackButton);

    m_titleLeftSpacer = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_titleLayout->addItem(m_titleLeftSpacer);

    // A push button shows its text as plain text (setTitleText doubles the "&").
    m_titleButton = new QPushButton(m_titleWidget);
    m_titleButton->setObjectName(QStringLiteral("pTitleLabel5"));
    m_titleButton->setFlat(true);
    m_titleButton->setFocusPolicy(Qt::NoFocus);
    m_titleButton->setAutoDefault(false);
    m_titleButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(m_titleButton, &QPushButton::clicked, this, &NuvCustomNormalDialog::signal_titleClicked);
    m_titleLayout->addWidget(m_titleButton, 1);

    m_minimizeButton = new QPushButton(QStringLiteral("\u2013"), m_titleWidget);
    m_minimizeButton->setObjectName(QStringLiteral("btn_min"));
    m_minimizeButton->setFocusPolicy(Qt::NoFocus);
    m_minimizeButton->setAutoDefault(false);
    m_minimizeButton->setVisible(false);
    connect(m_minimizeButton, &QPushButton::clicked, this, &QWidget::showMinimized);
    m_titleLayout->addWidget(m_minimizeButton);

    m_closeButton = new QPushButton(QStringLiteral("\u00d7"), m_titleWidget);
    m_closeButton->setObjectName(QStringLiteral("btn_close"));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setAutoDefault(false);
    connect(m_closeButton, &QPushButton::clicked, this, &NuvCustomNormalDialog::onCloseButtonClicked);
    m_titleLayout->addWidget(m_closeButton);
    root->addWidget(m_titleWidget);

    // The dialog becomes the custom bar's parent and so deletes it. The built-in row is hidden,
    // not removed, which keeps the setters that write to it valid. Of the custom bar's buttons
    // only the close button is handled here.
    if (titleBar) {
        m_customTitleBar = titleBar;
        titleBar->setParent(this);
        m_titleWidget->setVisible(false);
        root->insertWidget(0, titleBar);
        connect(titleBar, &ICustomedTitleBar::signalBtnClicked, this, [this](int button, const QVariant &) {
            if (button == ICustomedTitleBar::EnCloseButton)
                onCloseButtonClicked();
        });
    }

    auto *center = new QWidget(this);
    center->setObjectName(QStringLiteral("centerWidget5"));
    m_centerLayout = new QVBoxLayout(center);
    m_centerLayout->setContentsMargins(0, 0, 0, 0);
    m_centerLayout->setSpacing(0);
    root->addWidget(center, 1);
}

int NuvCustomNormalDialog::dialogType() const
{
    return m_dialogType;
}

bool NuvCustomNormalDialog::constructionFlag() const
{
    return m_flag;
}

void NuvCustomNormalDialog::setTitleText(const QString &text)
{
    setWindowTitle(text);
    m_titleText = text;
    // A push button reads "&" as a shortcut mark; titles may come from a server: show them as they are.
    QString shown = text;
    // replace() changes only the copy: "Q&A" becomes "Q&&A", which the button draws as "Q&A",
    // while m_titleText keeps the text as given.
    m_titleButton->setText(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
    if (m_customTitleBar)
        m_customTitleBar->setTitleText(text);
}

QString NuvCustomNormalDialog::titleText() const
{
    return m_titleText;
}

void NuvCustomNormalDialog::setTitleTextFontSize(int pixelSize)
{
    if (pixelSize <= 0)
        return;
    QFont font = m_titleButton->font();
    font.setPixelSize(pixelSize);
    m_titleButton->setFont(font);
}

void NuvCustomNormalDialog::setTitleWidgetVisible(bool visible)
{
    if (m_customTitleBar)
        m_customTitleBar->setVisible(visible);
    else
        m_titleWidget->setVisible(visible);
}

void NuvCustomNormalDialog::setTitleCanClicked(bool canClick)
{
    m_titleButton->setEnabled(canClick);
}

void NuvCustomNormalDialog::setTitleLabelHeight(int height)
{
    m_titleWidget->setFixedHeight(height);
}

void NuvCustomNormalDialog::setTileFixHeight(int height)
{
    m_titleButton->setFixedHeight(height);
}

void NuvCustomNormalDialog::setTitleTextLeftSpacing(int spacing)
{
    m_titleLeftSpacer->changeSize(qMax(0, spacing), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // A spacer doesn't tell its layout of a new size; without this the layout would go on using
    // its cached sizes.
    m_titleLayout->invalidate();
}

void NuvCustomNormalDialog::setCurrentTitleMargin(const QMargins &margins)
{
    // Each side takes the larger of the two values: margins of (0, 20, 0, 0) become (16, 20, 8,
    // 8).
    m_titleLayout->setContentsMargins(
        qMax(margins.left(), kTitleInset.left()), qMax(margins.top(), kTitleInset.top()),
        qMax(margins.right(), kTitleInset.right()), qMax(margins.bottom(), kTitleInset.bottom()));
}

void NuvCustomNormalDialog::setCurrentTitleMargin(int left, int top, int right, int bottom)
{
    setCurrentTitleMargin(QMargins(left, top, right, bottom));
}

void NuvCustomNormalDialog::setCurrentMargin(const QMargins &margins)
{
    m_centerLayout->setContentsMargins(margins);
}

void NuvCustomNormalDialog::setCurrentMargin(int left, int top, int right, int bottom)
{
    setCurrentMargin(QMargins(left, top, right, bottom));
}

void NuvCustomNormalDialog::setCurrentFixSize(int width, int height)
{
    setFixedSize(width, height);
}

void NuvCustomNormalDialog::setCenterWidget(QWidget *widget, bool fitToWidget)
{
    if (m_centerWidget == widget)
        return;
    if (m_centerWidget) {
        m_centerLayout->removeWidget(m_centerWidget);
        // A replaced widget is not deleted here. Were it still connected, its later destruction
        // would close the dialog that already shows the new content.
        disconnect(m_centerWidget, nullptr, this, nullptr);
    }
    m_centerWidget = widget;
    if (!widget)
        return;
    m_centerLayout->addWidget(widget);
    widget->show();
    // The visibility check keeps a hidden dialog from emitting rejected and finished when its
    // content goes. m_centerWidget is already null by the time this runs.
    connect(widget, &QObject::destroyed, this, [this] {
        if (isVisible())
            reject();
    });
    if (fitToWidget)
        adjustSize();
}

QWidget *NuvCustomNormalDialog::centerWidget() const
{
    return m_centerWidget;
}

void NuvCustomNormalDialog::setSendCloseStatus(bool sendOnly)
{
    m_sendCloseStatus = sendOnly;
}

bool NuvCustomNormalDialog::sendCloseStatus() const
{
    return m_sendCloseStatus;
}

void NuvCustomNormalDialog::setCloseBtnDisable(bool disable)
{
    m_closeButton->setDisabled(disable);
}

void NuvCustomNormalDialog::setGoBackBtnDisable(bool disable)
{
    m_goBackButton->setDisabled(disable);
}

void NuvCustomNormalDialog::setGoBackBtnHide(bool hide)
{
    m_goBackButton->setVisible(!hide);
}

void NuvCustomNormalDialog::setMinimizeBtnVisible(bool visible)
{
    m_minimizeButton->setVisible(visible);
}

ICustomedTitleBar *NuvCustomNormalDialog::customTitleBar() const
{
    return m_customTitleBar;
}

QHBoxLayout *NuvCustomNormalDialog::titleBarLayout5() const
{
    return m_titleLayout;
}

QPushButton *NuvCustomNormalDialog::getTitle5() const
{
    return m_titleButton;
}

QPushButton *NuvCustomNormalDialog::goBackButton() const
{
    return m_goBackButton;
}

QPushButton *NuvCustomNormalDialog::closeButton() const
{
    return m_closeButton;
}

int NuvCustomNormalDialog::exec()
{
    return NuvModal::exec(this);
}

void NuvCustomNormalDialog::open()
{
    NuvModal::open(this);
}

// Closes without emitting closeBtnClicked and whatever m_sendCloseStatus says, unlike the close
// button.
void NuvCustomNormalDialog::slot_close()
{
    reject();
}

void NuvCustomNormalDialog::onCloseButtonClicked()
{
    // A slot on closeBtnClicked may delete the dialog; self is then null and the test stops before
    // it reads a member of the dead object. As m_sendCloseStatus is read after the signal, a slot
    // can also set it to keep the dialog open for this click.
    QPointer<NuvCustomNormalDialog> self(this);
    emit closeBtnClicked();
    if (self && !m_sendCloseStatus)
        reject();
}

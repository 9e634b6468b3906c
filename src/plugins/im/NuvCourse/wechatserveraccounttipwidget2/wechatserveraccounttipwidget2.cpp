/*
 * Builds the icon bar's single row and keeps its text fitted to the bar's width. The owner stores
 * a text; show and resize events then run fitToText, which has setContentText wrap or elide it and
 * sets the bar's height from the result. A click is tracked first and then passed on: follow goes
 * out through the shared ImSignalObject, close through the bar's own signal. Eliding, tracking and
 * the close button's look come from static functions of the first design.
 */
#include "wechatserveraccounttipwidget2.h"

#include "wechatserveraccounttipiconwidget2.h"

#include "NuvCommon/imsignalobject.h"
#include "NuvUtils/globalstyle.h"
#include "wechatserveraccounttipwidget/wechatserveraccounttipwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// These sizes are part of ReservedWidth: margins 24 + 32, icon 20, gaps 4 + 8 and close button 20
// make 108 px, which leaves 68 of the 176 px for the follow button.
enum { TextFontSize = 12, IconSize = 20, IconToText = 4, TextToButton = 8, CloseSize = 20 };

} // namespace

WeChatServerAccountTipWidget2::WeChatServerAccountTipWidget2(QWidget *parent)
    : QWidget(parent)
{
    GlobalStyle *style = GlobalStyle::getInstance();
    setObjectName(QStringLiteral("WeChatServerAccountTipWidget2"));

    auto *layout = new QHBoxLayout(this);
    // The top margin counts towards BaseHeight: of 46 px, the container gets 38.
    layout->setContentsMargins(12, 8, 12, 0);
    layout->setSpacing(0);

    auto *container = new QWidget(this);
    container->setObjectName(QStringLiteral("widget_container"));
    container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    style->applyCurrentStyle(container, QStringLiteral("QWidget_WeChatToolTip2"), false);
    layout->addWidget(container);

    auto *row = new QHBoxLayout(container);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);

    m_iconWidget = new WeChatServerAccountTipIconWidget2(container);
    m_iconWidget->setFixedSize(IconSize, IconSize);
    m_iconWidget->setImage(QStringLiteral(":/course/images/course/WeChatToolTip.svg"));
    row->addWidget(m_iconWidget, 0, Qt::AlignVCenter);
    row->addSpacing(IconToText);

    m_textLabel = new QLabel(container);
    m_textLabel->setObjectName(QStringLiteral("label_content"));
    // The text comes from the server: never markup.
    m_textLabel->setTextFormat(Qt::PlainText);
    style->applyCurrentFontSize(m_textLabel, TextFontSize, 57);
    style->applyCurrentStyle(m_textLabel, QStringLiteral("QLabel_IMTextStyle_6"), false);
    row->addWidget(m_textLabel, 0, Qt::AlignVCenter);
    row->addSpacing(TextToButton);

    m_attentionButton = new QPushButton(qtTrId("ID_WeChat_PayAttentionTo"), container);
    m_attentionButton->setObjectName(QStringLiteral("btn_attentionTo"));
    style->applyCurrentStyle(m_attentionButton, QStringLiteral("QPushButton_IMButton_Style8"), false);
    style->applyCurrentFontSize(m_attentionButton, TextFontSize, QFont::Bold);
    m_attentionButton->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_attentionButton, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, so the follow button stays beside the text and the close
    // button at the right edge.
    row->addStretch(1);

    m_closeButton = new QPushButton(container);
    m_closeButton->setObjectName(QStringLiteral("btn_close"));
    m_closeButton->setFixedSize(CloseSize, CloseSize);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setStyleSheet(WeChatServerAccountTipWidget::closeButtonStyleSheet());
    row->addWidget(m_closeButton, 0, Qt::AlignVCenter);

    connect(m_attentionButton, &QPushButton::clicked, this, &WeChatServerAccountTipWidget2::onClickedAttentionTo);
    connect(m_closeButton, &QPushButton::clicked, this, &WeChatServerAccountTipWidget2::onClickedClose);
}

WeChatServerAccountTipWidget2::~WeChatServerAccountTipWidget2() = default;

// The full text's width decides between one and two lines. In a bar 676 px wide 500 px are
// available: a text of 400 px stays on one line and returns 0, one of 700 px wraps and returns one
// line height.
int WeChatServerAccountTipWidget2::setContentText(const QString &text)
{
    // The full text is kept, not the elided one, so a bar that grows wider can show more of it.
    m_contentText = text;
    const int available = width() - ReservedWidth;
    const QFontMetrics metrics = m_textLabel->fontMetrics();
    const int textWidth = metrics.horizontalAdvance(text);
    const QString shown = WeChatServerAccountTipWidget::elidedToTwoLines(metrics, text, available);
    int extraHeight = 0;
    if (textWidth <= available) {
        m_textLabel->setWordWrap(false);
        m_textLabel->setMinimumWidth(0);
    } else {
        m_textLabel->setWordWrap(true);
        extraHeight = metrics.height();
        // A wrapping label may ask for less width than it could have, and would then need more
        // lines; the minimum holds it at the width used for eliding. A bar narrower than
        // ReservedWidth gives 0.
        m_textLabel->setMinimumWidth(qMax(0, available));
    }
    m_textLabel->setText(shown);
    return extraHeight;
}

void WeChatServerAccountTipWidget2::setContentTextValue(const QString &text)
{
    m_contentText = text;
    m_textLabel->setText(text);
}

void WeChatServerAccountTipWidget2::trackAttentionTo(int action)
{
    WeChatServerAccountTipWidget::sendAttentionToTrack(action, m_contentText);
}

void WeChatServerAccountTipWidget2::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    GlobalStyle::getInstance()->applyWidgetPainter(&painter, this);
}

void WeChatServerAccountTipWidget2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitToText();
}

void WeChatServerAccountTipWidget2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every show event counts, so a bar hidden and shown again tracks a second exposure.
    trackAttentionTo(WeChatServerAccountTipWidget::TrackExposure);
    fitToText();
}

void WeChatServerAccountTipWidget2::onClickedAttentionTo()
{
    trackAttentionTo(WeChatServerAccountTipWidget::TrackAttentionTo);
    emit ImSignalObject::instance()->singalPopupWeChatScanFollow();
}

void WeChatServerAccountTipWidget2::onClickedClose()
{
    trackAttentionTo(WeChatServerAccountTipWidget::TrackClose);
    emit singalClose();
}

void WeChatServerAccountTipWidget2::fitToText()
{
    // Qt marks a widget visible before its show event, so the call from showEvent passes, while
    // resizing a hidden bar does nothing.
    if (!isVisible() || m_contentText.isEmpty())
        return;
    // The new height can cause another resize event that leads back here; the width is unchanged,
    // so the same height results and the loop ends.
    setFixedHeight(BaseHeight + setContentText(m_contentText));
}

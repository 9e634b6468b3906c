/*
 * Builds a tip bar with a text, a follow button and a close button, and reports its showing and
 * both clicks to tracking. The full text is kept in m_contentText, while the label may hold a
 * shortened form of it. Show and resize events lead to fitToText, which has setContentText
 * measure, shorten and wrap the text and then sizes the bar from the result. The buttons change
 * nothing in the bar itself: each click is tracked and then passed on as a signal.
 */
#include "wechatserveraccounttipwidget.h"

#include "NuvCommon/imsignalobject.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/nuvtrack.h"

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

enum { TextFontSize = 12, TextToButton = 12, CloseWidth = 30, CloseHeight = 24 };
constexpr qreal kShadowBlur = 25.0;

} // namespace

QString WeChatServerAccountTipWidget::elidedToTwoLines(const QFontMetrics &metrics, const QString &text,
                                                      int lineWidth)
{
    enum { WrapSlack = 12, ShrinkStep = 16 };
    // Elided to two line widths (less a little for the word breaks), as one line of text...
    int width = 2 * lineWidth - WrapSlack;
    // With a lineWidth of 200 the first try is 388 pixels; a lineWidth under 6 would make this
    // negative, hence the floor of 0.
    QString shown = metrics.elidedText(text, Qt::ElideRight, qMax(0, width));
    // ...and shortened further when the word breaks would still push it onto a third line,
    // which the bar has no room for.
    const QRect area(0, 0, lineWidth, 100 * metrics.lineSpacing());
    const int twoLines = metrics.boundingRect(area, Qt::TextWordWrap, QStringLiteral("x\nx")).height();
    // For a lineWidth of 200 the tries run 388, 372 and so on down to 196, where the loop ends
    // because the text then fits one line. A zero or negative lineWidth skips the loop.
    while (width > lineWidth && lineWidth > 0
           && metrics.boundingRect(area, Qt::TextWordWrap, shown).height() > twoLines) {
        width -= ShrinkStep;
        shown = metrics.elidedText(text, Qt::ElideRight, width);
    }
    return shown;
}

WeChatServerAccountTipWidget::WeChatServerAccountTipWidget(QWidget *parent)
    : QWidget(parent)
{
    GlobalStyle *style = GlobalStyle::getInstance();
    setObjectName(QStringLiteral("WeChatServerAccountTipWidget"));
    style->applyCurrentStyle(this, QStringLiteral("QWidget_WeChatToolTip"), false);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 4, 9, 4);
    layout->setSpacing(0);

    auto *container = new QWidget(this);
    container->setObjectName(QStringLiteral("widget_container"));
    container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    style->applyCurrentStyle(container, QStringLiteral("QWidget_NormalWhiteBg_NoneBorder2"), false);
    layout->addWidget(container);

    auto *row = new QHBoxLayout(container);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);

    m_textLabel = new QLabel(container);
    m_textLabel->setObjectName(QStringLiteral("label_content"));
    // The text comes from the server: never markup.
    m_textLabel->setTextFormat(Qt::PlainText);
    style->applyCurrentStyle(m_textLabel, QStringLiteral("QLabel_IMTextStyle_6"), false);
    // The font has to be set before any text is measured, since setContentText takes its metrics
    // from this label.
    style->applyCurrentFontSize(m_textLabel, TextFontSize, QFont::Normal);
    row->addWidget(m_textLabel, 0, Qt::AlignVCenter);
    row->addSpacing(TextToButton);

    m_attentionButton = new QPushButton(qtTrId("ID_WeChat_PayAttentionTo"), container);
    m_attentionButton->setObjectName(QStringLiteral("btn_attentionTo"));
    style->applyCurrentStyle(m_attentionButton, QStringLiteral("QPushButton_IMButton_Style8"), false);
    style->applyCurrentFontSize(m_attentionButton, TextFontSize, QFont::Normal);
    m_attentionButton->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_attentionButton, 0, Qt::AlignVCenter);
    // The stretch takes up the spare width, keeping the text and follow button on the left and the
    // close button at the right edge.
    row->addStretch(1);

    m_closeButton = new QPushButton(container);
    m_closeButton->setObjectName(QStringLiteral("btn_close"));
    m_closeButton->setFixedSize(CloseWidth, CloseHeight);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setStyleSheet(closeButtonStyleSheet());
    row->addWidget(m_closeButton);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(kShadowBlur);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(167, 167, 167, 38));
    // The widget takes ownership of the effect, which applies to its children as well.
    setGraphicsEffect(shadow);

    connect(m_attentionButton, &QPushButton::clicked, this, &WeChatServerAccountTipWidget::onClickedAttentionTo);
    connect(m_closeButton, &QPushButton::clicked, this, &WeChatServerAccountTipWidget::onClickedClose);
}

WeChatServerAccountTipWidget::~WeChatServerAccountTipWidget() = default;

// Fits the text to the label and returns the height needed beyond one line: 0, or one font height
// when it wraps. The width the bar needs comes back through the reference, whatever it held
// before.
int WeChatServerAccountTipWidget::setContentText(const QString &text, int &width)
{
    m_contentText = text;
    const QFontMetrics metrics = m_textLabel->fontMetrics();
    const int textWidth = metrics.horizontalAdvance(text);
    width = textWidth + ExtraWidth;
    const QString shown = elidedToTwoLines(metrics, text, AvailableTextWidth);
    int extraHeight = 0;
    // The full text decides, not the shortened one. If AvailableTextWidth were 300, a text 300
    // wide would stay on one line and one 301 wide would wrap, with the bar's width capped at 300
    // plus ExtraWidth. The single-line case also clears the minimum width left by an earlier long
    // text.
    if (textWidth <= AvailableTextWidth) {
        m_textLabel->setWordWrap(false);
        m_textLabel->setMinimumWidth(0);
    } else {
        m_textLabel->setWordWrap(true);
        extraHeight = metrics.height();
        m_textLabel->setMinimumWidth(AvailableTextWidth);
        width = AvailableTextWidth + ExtraWidth;
    }
    m_textLabel->setText(shown);
    return extraHeight;
}

// Puts the full text on the label without shortening it or changing the wrapping; the next
// fitToText on a visible bar does that.
void WeChatServerAccountTipWidget::setContentTextValue(const QString &text)
{
    m_contentText = text;
    m_textLabel->setText(text);
}

void WeChatServerAccountTipWidget::trackAttentionTo(int action)
{
    // The report carries the full text, even when the label shows a shortened one.
    sendAttentionToTrack(action, m_contentText);
}

// An action other than exposure or attention is reported as a close.
void WeChatServerAccountTipWidget::sendAttentionToTrack(int action, const QString &leadText)
{
    QString actionText;
    if (action == TrackExposure)
        actionText = QStringLiteral("曝光");
    else if (action == TrackAttentionTo)
        actionText = QStringLiteral("点击");
    else
        actionText = QStringLiteral("关闭");
    NuvTrack::instance()->track(QStringLiteral("ServiceNumberFollowGguide"),
                                {{QStringLiteral("action"), actionText},
                                 {QStringLiteral("lead_text"), leadText},
                                 {QStringLiteral("exposure_page"), QStringLiteral("课程表")}});
}

QString WeChatServerAccountTipWidget::closeButtonStyleSheet()
{
    // Both paths go into one arg call, so %1 and %2 are filled in a single pass.
    return QStringLiteral("QPushButton{background: transparent; border: none; image: url('%1');} "
                          "QPushButton:hover{image: url('%2');}")
        .arg(QStringLiteral(":/im/images/MainWindow/WeChatMsgCloseNormal.svg"),
             QStringLiteral(":/im/images/MainWindow/WeChatMsgCloseHover.svg"));
}

void WeChatServerAccountTipWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // A QWidget subclass does not draw a style sheet background by itself, so the painting is
    // handed to GlobalStyle.
    GlobalStyle::getInstance()->applyWidgetPainter(&painter, this);
}

void WeChatServerAccountTipWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitToText();
}

void WeChatServerAccountTipWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    trackAttentionTo(TrackExposure);
    // The widget already counts as visible here, so a text set while it was hidden gets its
    // fitting now.
    fitToText();
}

void WeChatServerAccountTipWidget::onClickedAttentionTo()
{
    trackAttentionTo(TrackAttentionTo);
    // The request goes out through the shared signal object, so a receiver needs no pointer to
    // this bar.
    emit ImSignalObject::instance()->singalPopupWeChatScanFollow();
}

void WeChatServerAccountTipWidget::onClickedClose()
{
    trackAttentionTo(TrackClose);
    // The bar does not hide itself; that is left to whoever receives the signal.
    emit singalClose();
}

void WeChatServerAccountTipWidget::fitToText()
{
    // While hidden nothing is measured, as showEvent fits the text later; an empty text leaves the
    // current size alone.
    if (!isVisible() || m_contentText.isEmpty())
        return;
    int width = 0;
    const int extraHeight = setContentText(m_contentText, width);
    // A changed height brings another resize event and so a nested call of this method. That call
    // works out the same height from the same text, so the resizing settles.
    setFixedHeight(BaseHeight + extraHeight);
    setMinimumWidth(width);
}

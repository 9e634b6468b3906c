/*
 * Lays a text label over a button and paints the bubble with its pointer behind them. The
 * constructor's measures feed two paths that must agree: updateRootMargins turns them into layout
 * margins that keep the content off the pointer and the shadow margin, while bubbleRect and
 * arrowTip turn them into the shape paintEvent fills. The height does not follow the text by
 * itself. A caller sets the text and margins, then calls adjustHeightByTxtLabelContent; after
 * that, only a resize of the button repeats the fit.
 */
#include "arrowbubbletextbuttonwidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

// An arrowSide outside 0 to 3 falls back to ArrowTop (7 gives ArrowTop), so the switches on
// m_arrowSide below always find a matching case.
ArrowBubbleTextButtonWidget::ArrowBubbleTextButtonWidget(QWidget *parent, int arrowWidth,
                                                         int arrowHeight, int width, int height,
                                                         int radius, const QColor &background,
                                                         int arrowSide, int arrowOffset,
                                                         int shadowWidth, bool closable,
                                                         int borderWidth, int contentSpacing,
                                                         const QColor &borderColor)
    : QWidget(parent)
    , m_arrowWidth(arrowWidth)
    , m_arrowHeight(arrowHeight)
    , m_width(width)
    , m_radius(radius)
    , m_background(background)
    , m_arrowSide(arrowSide >= ArrowTop && arrowSide <= ArrowRight ? EnArrowSide(arrowSide)
                                                                    : ArrowTop)
    , m_arrowOffset(arrowOffset)
    , m_shadowWidth(shadowWidth)
    , m_borderWidth(borderWidth)
    , m_borderColor(borderColor)
{
    Q_UNUSED(closable)
    setAttribute(Qt::WA_TranslucentBackground);
    // The height is only a starting size and is not kept; the width is also held in m_width, for
    // setComposedFixedWidth and for the wrap limit of the fit.
    resize(width, height);

    m_root = new QVBoxLayout(this);
    m_root->setSpacing(qMax(0, contentSpacing));
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = m_label->font();
    font.setPixelSize(12);
    m_label->setFont(font);
    m_label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // The stretch of 1 hands spare height to the label, which keeps the button row at the bottom.
    m_root->addWidget(m_label, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    m_bottomButton = new QPushButton(this);
    m_bottomButton->setCursor(Qt::PointingHandCursor);
    m_bottomButton->setStyleSheet(QStringLiteral(
        "QPushButton { background: white; color: #009265; border: none; border-radius: 4px; }"
        "QPushButton:hover { background: #f0f0f0; }"));
    buttons->addWidget(m_bottomButton);
    m_root->addLayout(buttons);
    // Without this filter a button resized after the fit would not reach eventFilter, and the
    // fixed height would stay as it was.
    m_bottomButton->installEventFilter(this);
    connect(m_bottomButton, &QPushButton::clicked, this,
            [this] { emit signalBottomBtnClicked(m_bottomButton); });
    // Needs m_root to exist, and replaces the layout's style-given margins before the first fit
    // reads them.
    updateRootMargins();
}

ArrowBubbleTextButtonWidget::~ArrowBubbleTextButtonWidget() = default;

void ArrowBubbleTextButtonWidget::setText(const QString &text)
{
    m_label->setText(text);
}

QString ArrowBubbleTextButtonWidget::text() const
{
    return m_label->text();
}

void ArrowBubbleTextButtonWidget::setBottomBtnText(const QString &text)
{
    m_bottomButton->setText(text);
}

// Works on a copy of the current policy so that the horizontal policy and the stretch factors are
// kept.
void ArrowBubbleTextButtonWidget::setVerticalSizePolicy(QSizePolicy::Policy policy)
{
    QSizePolicy sizePolicy = this->sizePolicy();
    sizePolicy.setVerticalPolicy(policy);
    setSizePolicy(sizePolicy);
}

void ArrowBubbleTextButtonWidget::setComposedFixedWidth()
{
    setFixedWidth(m_width);
}

// Does not repeat an earlier fit: set the margins first, then call adjustHeightByTxtLabelContent.
void ArrowBubbleTextButtonWidget::setRootLayoutContentMargins(int left, int top, int right,
                                                               int bottom)
{
    m_contentMargins = QMargins(left, top, right, bottom);
    updateRootMargins();
}

bool ArrowBubbleTextButtonWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A button resized after the fit (callers size it last) changes the height needed.
    if (watched == m_bottomButton && event->type() == QEvent::Resize && m_fitTextWidth > 0)
        adjustHeightByTxtLabelContent(m_fitTextWidth);
    // The filter only watches; the event still goes on to the button.
    return QWidget::eventFilter(watched, event);
}

// Adds up margins, wrapped text, spacing and button. With m_width 240, content margins of 10, no
// shadow and a top pointer 8 deep, the room is 220, so a textWidth of 300 wraps at 220. A text 32
// high, a spacing of 10 and a button 24 high then give 18 + 32 + 10 + 24 + 10 = 94.
void ArrowBubbleTextButtonWidget::adjustHeightByTxtLabelContent(int textWidth)
{
    m_fitTextWidth = textWidth;
    const QMargins margins = m_root->contentsMargins();
    // Wrapped where the label really is when the bubble is narrower than asked.
    const int room = m_width - margins.left() - margins.right();
    // If the margins leave no room at all, the width asked for is used as it is; the outer qMax
    // keeps the wrap width at 1 or more.
    const int textHeight = m_label->heightForWidth(qMax(1, room > 0 ? qMin(textWidth, room) : textWidth));
    // A hidden button (a bubble with text only) takes no room.
    const bool withButton = !m_bottomButton->isHidden();
    // isHidden, unlike isVisible, is false for a button whose bubble has not been shown yet, so a
    // fit made before showing still counts it. The larger height covers both a button the caller
    // enlarged and one not yet laid out.
    const int buttonHeight = withButton ? qMax(m_bottomButton->height(), m_bottomButton->sizeHint().height()) : 0;
    setFixedHeight(margins.top() + qMax(0, textHeight) + (withButton ? m_root->spacing() : 0) + buttonHeight
                   + margins.bottom());
}

// The bubble's body: the shadow margin comes off all four sides, then the pointer's depth off its
// own edge. A 200 x 100 widget with a shadow of 4 and a top pointer 8 deep leaves a body of 192 x
// 84 at (4, 12).
QRect ArrowBubbleTextButtonWidget::bubbleRect() const
{
    QRect r = rect().adjusted(m_shadowWidth, m_shadowWidth, -m_shadowWidth, -m_shadowWidth);
    switch (m_arrowSide) {
    case ArrowTop:
        return r.adjusted(0, m_arrowHeight, 0, 0);
    case ArrowBottom:
        return r.adjusted(0, 0, 0, -m_arrowHeight);
    case ArrowLeft:
        return r.adjusted(m_arrowHeight, 0, 0, 0);
    case ArrowRight:
        return r.adjusted(0, 0, -m_arrowHeight, 0);
    }
    return r;
}

// The offset counts from the widget's own left or top, with no shadow margin added: offset 30 and
// shadow 4 on the top edge put the tip at (30, 4).
QPoint ArrowBubbleTextButtonWidget::arrowTip() const
{
    const QRect r = rect().adjusted(m_shadowWidth, m_shadowWidth, -m_shadowWidth, -m_shadowWidth);
    switch (m_arrowSide) {
    case ArrowTop:
        return QPoint(m_arrowOffset, r.top());
    case ArrowBottom:
        return QPoint(m_arrowOffset, r.bottom());
    case ArrowLeft:
        return QPoint(r.left(), m_arrowOffset);
    case ArrowRight:
        return QPoint(r.right(), m_arrowOffset);
    }
    return QPoint();
}

// Starts afresh from m_contentMargins each time, so repeated calls do not pile up. Content margins
// of 10, a shadow of 4 and a top pointer 8 deep give 14 on three sides and 22 at the top.
void ArrowBubbleTextButtonWidget::updateRootMargins()
{
    QMargins margins = m_contentMargins;
    margins += QMargins(m_shadowWidth, m_shadowWidth, m_shadowWidth, m_shadowWidth);
    switch (m_arrowSide) {
    case ArrowTop:
        margins.setTop(margins.top() + m_arrowHeight);
        break;
    case ArrowBottom:
        margins.setBottom(margins.bottom() + m_arrowHeight);
        break;
    case ArrowLeft:
        margins.setLeft(margins.left() + m_arrowHeight);
        break;
    case ArrowRight:
        margins.setRight(margins.right() + m_arrowHeight);
        break;
    }
    m_root->setContentsMargins(margins);
}

void ArrowBubbleTextButtonWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(bubbleRect()), m_radius, m_radius);
    const QPointF tip = arrowTip();
    const qreal half = m_arrowWidth / 2.0;
    QPolygonF arrow;
    switch (m_arrowSide) {
    case ArrowTop:
        // The extra pixel pushes the pointer's base into the body, so the two shapes overlap and
        // unite without a seam; the other sides do the same.
        arrow << QPointF(tip.x() - half, tip.y() + m_arrowHeight + 1) << tip
              << QPointF(tip.x() + half, tip.y() + m_arrowHeight + 1);
        break;
    case ArrowBottom:
        arrow << QPointF(tip.x() - half, tip.y() - m_arrowHeight - 1) << tip
              << QPointF(tip.x() + half, tip.y() - m_arrowHeight - 1);
        break;
    case ArrowLeft:
        arrow << QPointF(tip.x() + m_arrowHeight + 1, tip.y() - half) << tip
              << QPointF(tip.x() + m_arrowHeight + 1, tip.y() + half);
        break;
    case ArrowRight:
        arrow << QPointF(tip.x() - m_arrowHeight - 1, tip.y() - half) << tip
              << QPointF(tip.x() - m_arrowHeight - 1, tip.y() + half);
        break;
    }
    QPainterPath arrowPath;
    arrowPath.addPolygon(arrow);
    arrowPath.closeSubpath();
    // One united path keeps the outline from crossing the pointer's base and a translucent
    // background from being painted twice where the shapes overlap.
    path = path.united(arrowPath);
    if (m_borderWidth > 0 && m_borderColor.isValid())
        painter.setPen(QPen(m_borderColor, m_borderWidth));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawPath(path);
}

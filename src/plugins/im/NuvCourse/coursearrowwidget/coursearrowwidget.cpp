/*
 * Draws a one-line text bubble with a downward arrow and places its window over a global point.
 * showTextAt measures the text, fixes the window size from it and then moves and shows the window.
 * paintEvent works back from that size to the bubble and the arrow, so both must use the same font
 * and the same constants.
 */
#include "coursearrowwidget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>

namespace {

enum {
    TextPixelSize = 14,
    TextMarginLeft = 8,
    TextMarginTop = 6,
    TextMarginRight = 8,
    TextMarginBottom = 6,
    TextLineHeight = 20,
    ArrowWidth = 11,
    ArrowHeight = 5,
    BubbleRadius = 4,
};

const QColor kBubbleColor(QStringLiteral("#232323"));
const QColor kTextColor(QStringLiteral("#FFFFFF"));

QFont tipFont(const QWidget *widget)
{
    QFont font = widget->font();
    font.setPixelSize(TextPixelSize);
    return font;
}

} // namespace

CourseArrowWidget::CourseArrowWidget(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
    // Leaves the pixels outside the rounded corners, beside the arrow and below it see-through.
    setAttribute(Qt::WA_TranslucentBackground, true);
}

CourseArrowWidget::~CourseArrowWidget() = default;

void CourseArrowWidget::showTextAt(const QPoint &point, const QString &text)
{
    const int advance = QFontMetrics(tipFont(this)).horizontalAdvance(text);
    // A text 40 px wide gives a window of 40 + 8 + 8 = 56 px by 6 + 6 + 20 + 7 + 5 = 44 px.
    const int width = advance + TextMarginLeft + TextMarginRight + 2 * m_bodyMargin;
    const int height = TextMarginTop + TextMarginBottom + TextLineHeight + 2 * m_bodyMargin + m_bottomGap
                       + ArrowHeight;
    setFixedSize(width, height);
    m_text = text;
    // For the point (100, 200) a 56 x 44 window moves to (72, 156), centred on the point and
    // ending just above its row.
    move(point.x() - width / 2, point.y() - height);
    // A text of equal width leaves the size unchanged, so the repaint is asked for explicitly.
    update();
    show();
    raise();
}

void CourseArrowWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);

    const QRect body = rect().adjusted(m_bodyMargin, m_bodyMargin, -m_bodyMargin, -m_bodyMargin);
    QRect bubble = body;
    // In a 44 px high window the bottom goes from 43 to 31, which leaves 32 rows: the 20 px line
    // and its two 6 px margins.
    bubble.setBottom(body.bottom() - (m_bottomGap + ArrowHeight));
    painter.setBrush(kBubbleColor);
    painter.drawRoundedRect(bubble, BubbleRadius, BubbleRadius, Qt::AbsoluteSize);

    painter.setFont(tipFont(this));
    painter.setPen(QPen(kTextColor, 1, Qt::SolidLine));
    painter.drawText(bubble, Qt::AlignCenter, m_text);

    // The integer rectangle of the arrow covers whole pixels: its edges are drawn on the pixels'
    // outer borders so that the tip pixel (centre x, bottom) is painted, and the rows below stay
    // clear.
    const QRect arrow(body.center().x() - ArrowWidth / 2, body.bottom() - m_bottomGap - ArrowHeight, ArrowWidth,
                      ArrowHeight);
    // In a 56 x 44 window the path runs through (22, 31), (33, 31) and (27.5, 36). It starts on
    // the bubble's last row, so no gap opens between the two.
    QPainterPath path;
    path.moveTo(arrow.left(), arrow.top());
    path.lineTo(arrow.right() + 1, arrow.top());
    path.lineTo(body.center().x() + 0.5, arrow.bottom() + 1);
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.fillPath(path, kBubbleColor);
}

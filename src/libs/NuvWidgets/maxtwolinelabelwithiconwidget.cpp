/*
 * Shows a text cut to two lines beside an icon drawn in code. setText does the wrapping itself,
 * measuring with the text label's font and m_maxTextWidth, so the constructor sets both before its
 * first call. The full text stays in m_text, whatever the label shows.
 */
#include "maxtwolinelabelwithiconwidget.h"

#include "NuvUtils/nuvutilswidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int MaxLines = 2;
constexpr int IconSide = 14;

// A grey ring with an "i": the kit ships no picture for it.
QPixmap infoIcon(qreal ratio)
{
    // The pixmap is sized in device pixels and drawn in logical ones: at a ratio of 2 it holds 28
    // x 28 pixels, while the painter still works in 14 x 14.
    QPixmap pixmap(QSize(IconSide, IconSide) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor grey(0x99, 0x99, 0x99);
    painter.setPen(QPen(grey, 1.2));
    // The inset keeps the pen inside the pixmap: the ring ends at 13.2, and half the 1.2 pen takes
    // it to 13.8 of 14.
    painter.drawEllipse(QRectF(0.8, 0.8, IconSide - 1.6, IconSide - 1.6));
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, IconSide, IconSide), Qt::AlignCenter, QStringLiteral("i"));
    return pixmap;
}

} // namespace

MaxTwoLineLabelWithIconWidget::MaxTwoLineLabelWithIconWidget(QWidget *parent, bool showIcon, int maxTextWidth,
                                                             int fontPixelSize, const QString &text,
                                                             bool iconAfterText, bool bold, int spacing)
    : QWidget(parent)
    , m_textLabel(new QLabel(this))
    , m_iconLabel(new QLabel(this))
    , m_maxTextWidth(qMax(1, maxTextWidth))
{
    QFont font = m_textLabel->font();
    // A size of 0 or less keeps the label's own font size.
    if (fontPixelSize > 0)
        font.setPixelSize(fontPixelSize);
    font.setBold(bold);
    m_textLabel->setFont(font);
    m_textLabel->setTextFormat(Qt::PlainText);
    // The line breaks come from setText; wrapping by the label as well could add a third line.
    m_textLabel->setWordWrap(false);
    m_textLabel->setMaximumWidth(m_maxTextWidth);

    m_iconLabel->setFixedSize(IconSide, IconSide);
    m_iconLabel->setPixmap(infoIcon(devicePixelRatioF()));
    m_iconLabel->setCursor(Qt::PointingHandCursor);
    m_iconLabel->setVisible(showIcon);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(qMax(0, spacing));
    if (iconAfterText) {
        layout->addWidget(m_textLabel);
        layout->addWidget(m_iconLabel, 0, Qt::AlignVCenter);
    } else {
        layout->addWidget(m_iconLabel, 0, Qt::AlignVCenter);
        layout->addWidget(m_textLabel);
    }
    layout->addStretch(1);
    // The first text gets no tooltip even when it is cut; a caller who wants one calls setText
    // again with true.
    setText(text, false);
}

MaxTwoLineLabelWithIconWidget::~MaxTwoLineLabelWithIconWidget() = default;

void MaxTwoLineLabelWithIconWidget::setText(const QString &text, bool toolTipWhenElided)
{
    m_text = text;
    const QStringList lines = NuvUtils::elideTextToXLines(text, MaxLines, m_maxTextWidth, m_textLabel->font());
    m_textLabel->setText(lines.join(QLatin1Char('\n')));
    // Counted on the full text, since the shown one is already cut: three lines against MaxLines
    // of 2 means something was lost.
    const bool cut = NuvUtils::calculateLineCount(text, m_textLabel->font(), m_maxTextWidth) > MaxLines;
    m_textLabel->setToolTip(toolTipWhenElided && cut ? text.toHtmlEscaped() : QString());
}

QString MaxTwoLineLabelWithIconWidget::shownText() const
{
    return m_textLabel->text();
}

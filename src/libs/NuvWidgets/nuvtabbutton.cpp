/*
 * Draws a checkable flat button with an underline centred on its bottom edge. The default
 * underline size has no width, so nothing is drawn until setUnderLineSize() gives one.
 */
#include "nuvtabbutton.h"

#include <QFontMetrics>
#include <QPainter>

NuvTabButton::NuvTabButton(QWidget *parent)
    : NuvTabButton(QString(), parent)
{
}

NuvTabButton::NuvTabButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setCheckable(true);
    setFlat(true);
}

NuvTabButton::~NuvTabButton() = default;

void NuvTabButton::setUnderLineSize(const QSize &size, bool onlyWhenChecked)
{
    m_underLineSize = size;
    m_onlyWhenChecked = onlyWhenChecked;
    update();
}

QSize NuvTabButton::underLineSize() const
{
    return m_underLineSize;
}

void NuvTabButton::setUnderLineColor(const QColor &color)
{
    m_underLineColor = color;
    update();
}

QSize NuvTabButton::sizeHint() const
{
    QSize hint = QPushButton::sizeHint();
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    // If the text is 40 pixels wide now and 44 in bold, the hint grows by 4, so the tab need not
    // change width when its text turns bold.
    const int extra = QFontMetrics(bold).horizontalAdvance(text()) - fontMetrics().horizontalAdvance(text());
    if (extra > 0)
        hint.rwidth() += extra;
    return hint;
}

void NuvTabButton::paintEvent(QPaintEvent *event)
{
    // The base paints first; otherwise the button would cover the underline.
    QPushButton::paintEvent(event);
    if (m_underLineSize.isEmpty() || (m_onlyWhenChecked && !isChecked()))
        return;
    QPainter painter(this);
    // An underline wider than the button is cut to its width, which keeps the left offset below
    // from going negative.
    const int width = qMin(m_underLineSize.width(), this->width());
    const QRect line((this->width() - width) / 2, height() - m_underLineSize.height(), width,
                     m_underLineSize.height());
    painter.fillRect(line, m_underLineColor);
}

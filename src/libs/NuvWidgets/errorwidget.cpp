/*
 * Shows a drawn warning icon above a wrapped hint, both coloured by the theme. setTheme redraws
 * the icon and rewrites the hint's style sheet together, so the two stay in one colour; the
 * constructor calls it once the labels exist to give the first look.
 */
#include "errorwidget.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// A warning sign in the hint's colour, drawn so that the kit needs no picture file.
QPixmap warningIcon(const QColor &color)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 3));
    // The 3-pixel pen reaches 1.5 pixels beyond the outline, so the circle covers 1 to 47 and
    // stays inside the 48-pixel pixmap.
    painter.drawEllipse(QRectF(2.5, 2.5, 43, 43));
    painter.drawLine(QPointF(24, 12), QPointF(24, 29));
    painter.setBrush(color);
    painter.drawEllipse(QPointF(24, 36), 2, 2);
    return pixmap;
}

} // namespace

ErrorWidget::ErrorWidget(QWidget *parent)
    : QWidget(parent)
    , m_iconLabel(new QLabel(this))
    , m_hintLabel(new QLabel(this))
{
    m_iconLabel->setObjectName(QStringLiteral("errorIconLabel"));
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_hintLabel->setObjectName(QStringLiteral("errorHintLabel"));
    // The hint may carry a text from the player or the server.
    m_hintLabel->setTextFormat(Qt::PlainText);
    m_hintLabel->setWordWrap(true);
    m_hintLabel->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    // This stretch and the equal one after the hint share the spare height, which centres the pair
    // vertically.
    layout->addStretch(1);
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_hintLabel);
    layout->addStretch(1);
    setTheme(0);
}

ErrorWidget::~ErrorWidget() = default;

int ErrorWidget::theme() const
{
    return m_theme;
}

void ErrorWidget::setTheme(int theme)
{
    m_theme = theme;
    // Any value other than 0 gets the darker grey, while m_theme keeps the number as given.
    const QColor color = theme == 0 ? QColor(0xdc, 0xdc, 0xdc) : QColor(0x66, 0x66, 0x66);
    m_iconLabel->setPixmap(warningIcon(color));
    m_hintLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(color.name()));
}

void ErrorWidget::setErrorHint(const QString &text, const QSize &size)
{
    m_hintLabel->setText(text);
    resize(size);
}

QString ErrorWidget::errorHint() const
{
    return m_hintLabel->text();
}

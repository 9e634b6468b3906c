/*
 * Paints a flat button with its text first and its icon to the right, centred as one group.
 * sizeHint and paintEvent work out the same widths separately from the text, icon and TextIconGap,
 * so a change to the arrangement must be made in both.
 */
#include "iconbutton.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace {

constexpr int TextIconGap = 4;

} // namespace

IconButton::IconButton(QWidget *parent)
    : IconButton(QString(), QString(), parent)
{
}

IconButton::IconButton(const QString &text, const QString &iconPath, QWidget *parent)
    : QPushButton(parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(20, 20));
    setButtonText(text);
    setIcon(iconPath);
}

IconButton::~IconButton() = default;

void IconButton::setButtonText(const QString &text)
{
    setText(text);
    // Has the layout ask for the size hint again, since it depends on the text.
    updateGeometry();
}

QString IconButton::buttonText() const
{
    return text();
}

void IconButton::setIcon(const QString &iconPath)
{
    m_iconPath = iconPath;
    // An empty path gives a null icon, which sizeHint and paintEvent treat as no icon and no gap.
    QPushButton::setIcon(iconPath.isEmpty() ? QIcon() : QIcon(iconPath));
    updateGeometry();
}

QString IconButton::iconPath() const
{
    return m_iconPath;
}

QSize IconButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // The gap counts only when both parts are present. A text 30 wide with a 20-pixel icon gives
    // 30 + 20 + 4, plus 4 spare pixels, 58 in all.
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + (text().isEmpty() ? 0 : TextIconGap);
    const int height = qMax(fontMetrics().height(), icon().isNull() ? 0 : iconSize().height());
    return QSize(textWidth + iconWidth + 4, height + 4);
}

QSize IconButton::minimumSizeHint() const
{
    // Keeps layouts from squeezing the button below its full content.
    return sizeHint();
}

void IconButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style sheet may give a background; the text and the icon are ours.
    option.text.clear();
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const int iconWidth = icon().isNull() ? 0 : iconSize().width();
    const int gap = iconWidth > 0 && !text().isEmpty() ? TextIconGap : 0;
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int contentWidth = textWidth + gap + iconWidth;
    // When the button is narrower than its content, drawing starts at the left edge, so the right
    // end is what gets cut. At width 58 with content 54, x is 2 and the icon starts at 2 + 30 + 4
    // = 36.
    int x = qMax(0, (width() - contentWidth) / 2);
    const QColor textColor = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                             QPalette::ButtonText);
    painter.setPen(textColor);
    painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     text());
    x += textWidth + gap;
    if (iconWidth > 0) {
        const QRect iconRect(x, (height() - iconSize().height()) / 2, iconWidth, iconSize().height());
        icon().paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
}

/*
 * Draws a framed card with two labels and a check indicator, whose state decides the frame's
 * colours. That state has one source at a time: the indicator, read and set through the two stored
 * functions, or m_ownChecked while the indicator or either function is absent. A left press and
 * release inside a usable card leads to setChecked, which asks for a repaint, and paintEvent then
 * reads isChecked afresh. The indicator stands outside the layout, so placeIndicator runs again on
 * each resize.
 */
#include "customedcard.h"

#include "wraplabel.h"

#include "NuvUtils/nuvutilswidgets.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// CardPadding and HeaderHeight serve both the layout and placeIndicator, which keeps the indicator
// level with the header.
enum : int {
    CardPadding = 16,
    HeaderHeight = 20,
    HeaderToBody = 8,
    CornerRadius = 8,
};

const QColor kBorderColor(0xE0, 0xE0, 0xE0);
const QColor kCheckedBorderColor(0x2F, 0x7C, 0xF6);
const QColor kCheckedFillColor(0xF2, 0xF7, 0xFF);

// Fonts and colours in code, not in a style sheet of the card's own, so that the form's style
// sheet can still restyle the card's children.
void styleLabel(QLabel *label, int pixelSize, bool bold, const QColor &colour)
{
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

CustomedCard::CustomedCard(QWidget *parent)
    : QWidget(parent)
    , IOpacityWhenDisabledMixin(this)
{
    setOpacityWhenDisabled(0.6, true, 1.0);
    setAttribute(Qt::WA_Hover, true);

    m_headerLabel = new QLabel(this);
    m_headerLabel->setObjectName(QStringLiteral("customedCardHeader"));
    m_headerLabel->setTextFormat(Qt::PlainText);
    m_headerLabel->setFixedHeight(HeaderHeight);
    styleLabel(m_headerLabel, 14, true, QColor(0x33, 0x33, 0x33));

    m_bodyLabel = new WrapLabel(this);
    m_bodyLabel->setObjectName(QStringLiteral("customedCardBody"));
    m_bodyLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    styleLabel(m_bodyLabel, 12, false, QColor(0x99, 0x99, 0x99));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(CardPadding, CardPadding, CardPadding, CardPadding);
    layout->setSpacing(HeaderToBody);
    layout->addWidget(m_headerLabel);
    layout->addWidget(m_bodyLabel, 1);
}

CustomedCard::~CustomedCard() = default;

void CustomedCard::setHeaderTxt(const QString &text)
{
    m_headerLabel->setText(text);
}

QString CustomedCard::headerTxt() const
{
    return m_headerLabel->text();
}

void CustomedCard::setBodyTxt(const QString &text)
{
    m_bodyLabel->setText(text);
}

QString CustomedCard::bodyTxt() const
{
    return m_bodyLabel->text();
}

void CustomedCard::customCheckBox(QWidget *indicator, const QString &styleName)
{
    // A replaced indicator is only hidden; it stays a child of the card.
    if (m_indicator && m_indicator != indicator)
        m_indicator->hide();
    m_indicator = indicator;
    m_checkStyleName = styleName;
    // With null the style name is still stored, and the checked state comes from m_ownChecked
    // again.
    if (!indicator)
        return;
    // setParent hides the widget, so show() has to follow it. The property is set before the
    // repolish because style sheet selectors are matched then, and the placing comes after it
    // because a new style can change the size hint.
    indicator->setParent(this);
    indicator->setProperty("checkStyle", styleName);
    NuvUtils::repolish(indicator);
    placeIndicator();
    indicator->show();
}

void CustomedCard::customCheckableFunc(std::function<bool(QWidget *)> func)
{
    m_checkableFunc = std::move(func);
}

void CustomedCard::customSetCheckedFunc(std::function<void(QWidget *, bool)> func)
{
    m_setCheckedFunc = std::move(func);
}

bool CustomedCard::hasIndicatorFuncs() const
{
    // The QPointer turns null when the indicator is deleted elsewhere, so the card then falls back
    // to m_ownChecked and the functions are not called with a dead widget.
    return m_indicator && m_checkableFunc && m_setCheckedFunc;
}

bool CustomedCard::isChecked() const
{
    if (hasIndicatorFuncs())
        return m_checkableFunc(m_indicator.data());
    return m_ownChecked;
}

void CustomedCard::setChecked(bool checked)
{
    if (hasIndicatorFuncs()) {
        // m_ownChecked is left untouched on this path, so it does not mirror the indicator.
        m_setCheckedFunc(m_indicator.data(), checked);
    } else if (m_ownChecked != checked) {
        m_ownChecked = checked;
        emit sigChecked(checked);
    }
    // The border follows the state; the indicator's own signal may come later than this call.
    update();
}

bool CustomedCard::isUsable() const
{
    return isEnabled() && !NuvUtils::isCustomedDisabled(this);
}

void CustomedCard::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void CustomedCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the card cancels the click, as does a press that began with another
    // button.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressed = false;
    if (click && isUsable())
        setChecked(!isChecked());
    QWidget::mouseReleaseEvent(event);
}

void CustomedCard::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const bool checked = isChecked();
    // The half-pixel inset keeps the 1-pixel pen inside the widget: at width 100 the frame runs
    // from 0.5 to 99.5, so the stroke covers 0 to 100.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(checked ? kCheckedBorderColor : kBorderColor, 1));
    painter.setBrush(checked ? kCheckedFillColor : QColor(Qt::white));
    painter.drawRoundedRect(frame, CornerRadius, CornerRadius);
}

void CustomedCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeIndicator();
}

void CustomedCard::placeIndicator()
{
    if (!m_indicator)
        return;
    // An indicator without a fixed size takes the size it asks for.
    if (m_indicator->minimumSize() != m_indicator->maximumSize())
        m_indicator->resize(m_indicator->sizeHint());
    const QSize size = m_indicator->size();
    // Right-aligned to the padding and centred on the header row: in a card 300 wide, a 20x16
    // indicator goes to x = 300 - 16 - 20 = 264 and y = 16 + (20 - 16) / 2 = 18.
    m_indicator->move(width() - CardPadding - size.width(), CardPadding + (HeaderHeight - size.height()) / 2);
    // The header label can reach under this corner, so the indicator has to be on top to be seen
    // and clicked.
    m_indicator->raise();
}

/*
 * Adds a caption strip and a bottom line to the tip field. The strip is cut from the text area by
 * contents margins. The base class places the counter and the button over the whole height, so
 * after text, resize, show and change events centreChildrenOnTextArea runs to move them into what
 * remains.
 */
#include "nuvcustomlineeditwithtipandunderline.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

enum : int {
    CaptionHeight = 16,
    UnderLineWidth = 1,
};

} // namespace

NuvCustomLineEditWithTipAndUnderLine::NuvCustomLineEditWithTipAndUnderLine(QWidget *parent)
    : NuvCustomLineEditWithTip(parent)
    , ILabelMixin(this)
    , m_underLineColor(0xE0, 0xE0, 0xE0)
    , m_focusedUnderLineColor(0x2F, 0x7C, 0xF6)
{
    setFrame(false);
    // In the constructor this call reaches this class's own override, which also reserves the
    // caption's 16 pixels above the text.
    setLabelGeometryInfo(LabelTop, CaptionHeight, 0, 0, 0);
    connect(this, &QCustomLineEdit::focus, this, [this](bool) { update(); });
    // After the kit's own handler, which places them on the whole height.
    connect(this, &QLineEdit::textChanged, this, &NuvCustomLineEditWithTipAndUnderLine::centreChildrenOnTextArea);
}

NuvCustomLineEditWithTipAndUnderLine::~NuvCustomLineEditWithTipAndUnderLine() = default;

void NuvCustomLineEditWithTipAndUnderLine::setLabelGeometryInfo(int side, int height, int xOffset, int yOffset,
                                                               int width)
{
    // The mixin must hold the new side and height first, as updateTextArea reads both back from
    // it.
    ILabelMixin::setLabelGeometryInfo(side, height, xOffset, yOffset, width);
    updateTextArea();
    centreChildrenOnTextArea();
}

void NuvCustomLineEditWithTipAndUnderLine::setUnderLineColors(const QColor &normal, const QColor &focused)
{
    m_underLineColor = normal;
    m_focusedUnderLineColor = focused;
    update();
}

QColor NuvCustomLineEditWithTipAndUnderLine::currentUnderLineColor() const
{
    return hasFocus() ? m_focusedUnderLineColor : m_underLineColor;
}

void NuvCustomLineEditWithTipAndUnderLine::paintEvent(QPaintEvent *event)
{
    // The field paints first, or its background would cover the line.
    NuvCustomLineEditWithTip::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - UnderLineWidth, width(), UnderLineWidth), currentUnderLineColor());
}

void NuvCustomLineEditWithTipAndUnderLine::resizeEvent(QResizeEvent *event)
{
    NuvCustomLineEditWithTip::resizeEvent(event);
    updateLabelGeometry();
    centreChildrenOnTextArea();
}

void NuvCustomLineEditWithTipAndUnderLine::showEvent(QShowEvent *event)
{
    NuvCustomLineEditWithTip::showEvent(event);
    centreChildrenOnTextArea();
}

void NuvCustomLineEditWithTipAndUnderLine::changeEvent(QEvent *event)
{
    NuvCustomLineEditWithTip::changeEvent(event);
    centreChildrenOnTextArea();
}

void NuvCustomLineEditWithTipAndUnderLine::centreChildrenOnTextArea()
{
    // Only the vertical place changes; x and width stay as the base class set them. In a field 48
    // high with a 16-high caption on top, the area starts at 16 and is 32 high, so a 16-high
    // button moves from y = 16 to y = 24.
    const QRect area = contentsRect();
    if (QLabel *tip = tipWidget())
        tip->setGeometry(tip->x(), area.top(), tip->width(), area.height());
    if (QToolButton *button = rightButton())
        button->move(button->x(), area.top() + (area.height() - button->height()) / 2);
}

void NuvCustomLineEditWithTipAndUnderLine::updateTextArea()
{
    // Contents margins, not text margins: the kit's field sets its text margins for the counter
    // and the clear button on every change.
    const bool top = labelSide() == LabelTop;
    // A side other than LabelTop reserves the height at the bottom.
    setContentsMargins(0, top ? labelHeight() : 0, 0, top ? 0 : labelHeight());
}

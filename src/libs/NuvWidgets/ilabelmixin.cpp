/*
 * Creates a label as a child of the owner and places it from a stored side, height, offsets and
 * width. Owner and label are held by QPointer, so once they are gone the setters do nothing and
 * labelText is empty.
 */
#include "ilabelmixin.h"

#include <QLabel>
#include <QWidget>

ILabelMixin::ILabelMixin(QWidget *owner)
    : m_owner(owner)
{
    if (!owner)
        return;
    m_label = new QLabel(owner);
    m_label->setObjectName(QStringLiteral("ILabelMixinLabel"));
    m_label->setTextFormat(Qt::PlainText);
    // Clicks on the caption reach the owner beneath it.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    updateLabelGeometry();
}

ILabelMixin::~ILabelMixin() = default;

QLabel *ILabelMixin::label() const
{
    return m_label.data();
}

void ILabelMixin::setLabelText(const QString &text)
{
    if (m_label)
        m_label->setText(text);
}

QString ILabelMixin::labelText() const
{
    return m_label ? m_label->text() : QString();
}

void ILabelMixin::setLabelStyleSheet(const QString &styleSheet)
{
    if (m_label)
        m_label->setStyleSheet(styleSheet);
}

void ILabelMixin::setLabelVisible(bool visible)
{
    if (m_label)
        m_label->setVisible(visible);
}

void ILabelMixin::setLabelGeometryInfo(int side, int height, int xOffset, int yOffset, int width)
{
    // A side other than LabelBottom counts as the top.
    m_side = side == LabelBottom ? LabelBottom : LabelTop;
    m_height = qMax(0, height);
    m_xOffset = xOffset;
    m_yOffset = yOffset;
    m_width = width;
    updateLabelGeometry();
}

void ILabelMixin::updateLabelGeometry()
{
    if (!m_owner || !m_label)
        return;
    const int width = m_width > 0 ? m_width : qMax(0, m_owner->width() - m_xOffset);
    // In an owner 100 high, a bottom caption of height 16 with y offset 4 starts at 80.
    const int y = m_side == LabelBottom ? m_owner->height() - m_height - m_yOffset : m_yOffset;
    m_label->setGeometry(m_xOffset, y, width, m_height);
}

/*
 * Places an icon and a label inside a push button, while presses and clicks stay with QPushButton.
 */
#include "cinterbutton.h"

#include "csvgrenderwidget.h"
#include "NuvUtils/globalstyle.h"

#include <QHBoxLayout>
#include <QLabel>

CInterButton::CInterButton(QWidget *parent)
    : QPushButton(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    setFixedSize(120, 30);
    setCursor(Qt::PointingHandCursor);
    GlobalStyle::getInstance()->applyCurrentStyle(this, QStringLiteral("QPushButton_IMButton_Style4"), false);

    m_icon = new CSvgRenderWidget(this);
    m_icon->setFixedSize(14, 14);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("interbuttontext"));
    m_text->setStyleSheet(QStringLiteral("color: #232323;"));
    // Markup in the text is shown as typed.
    m_text->setTextFormat(Qt::PlainText);

    // The stretches at both ends share the spare width equally, so icon and text stay centred as a
    // pair, 10 pixels apart, when a text that fits changes length.
    layout->addStretch();
    layout->addWidget(m_icon);
    layout->addWidget(m_text);
    layout->addStretch();
}

CInterButton::~CInterButton() = default;

void CInterButton::setSvgIcon(const QString &path)
{
    // A picture that does not load leaves the icon blank.
    m_icon->load(path);
}

void CInterButton::setText(const QString &text)
{
    m_text->setText(text);
}

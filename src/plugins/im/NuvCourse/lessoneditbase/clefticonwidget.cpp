/*
 * Builds a button out of a child icon and a child label in a row, and swaps the icon's picture as
 * the pointer enters and leaves the icon. The two paths given to setIcons are kept so that the
 * hover slots can reload either picture. Clicks are passed on through clickedButton.
 */
#include "clefticonwidget.h"

#include "csvgrenderwidget.h"
#include "NuvUtils/globalstyle.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

CLeftIconWidget::CLeftIconWidget(QWidget *parent)
    : QPushButton(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_icon = new CSvgRenderWidget(this);
    m_icon->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    m_icon->setFixedSize(20, 20);
    setCursor(Qt::PointingHandCursor);

    m_text = new QLabel(this);
    // Plain text keeps QLabel from guessing the format and rendering a text such as "<b>x</b>" as
    // markup.
    m_text->setTextFormat(Qt::PlainText);
    GlobalStyle::getInstance()->applyCurrentStyle(m_text, QStringLiteral("QLabel_IMTextStyle_4_3"), false);

    layout->addWidget(m_icon, 0, Qt::AlignLeft | Qt::AlignHCenter);
    layout->addWidget(m_text, 0, Qt::AlignLeft | Qt::AlignHCenter);
    GlobalStyle::getInstance()->applyCurrentStyle(this, QStringLiteral("QPushButton_Transparent_NoneBorder"), false);

    connect(this, &QPushButton::clicked, this, &CLeftIconWidget::clickedButton);
    connect(m_icon, &CSvgRenderWidget::signalMouseEntered, this, &CLeftIconWidget::onIconButtonEntered);
    connect(m_icon, &CSvgRenderWidget::signalMouseLeaved, this, &CLeftIconWidget::onIconButtonLeaved);
}

CLeftIconWidget::~CLeftIconWidget() = default;

void CLeftIconWidget::setIcons(const QString &normalPath, const QString &hoverPath)
{
    // The normal picture is loaded at once, even with the pointer on the icon; the hover picture
    // then waits for the next entry.
    m_normalIconPath = normalPath;
    m_hoverIconPath = hoverPath;
    m_icon->load(m_normalIconPath);
    m_icon->update();
}

void CLeftIconWidget::setText(const QString &text)
{
    m_text->setText(text);
    // The 28 is the 20-pixel icon plus the spacing of 8, so a text 50 pixels wide gives a button
    // of 78 by 22. The label's font at this moment is measured; a later font change needs another
    // call.
    setFixedSize(QFontMetrics(m_text->font()).horizontalAdvance(text) + 28, 22);
}

void CLeftIconWidget::setShowProgress(bool show)
{
    m_icon->setShowProgress(show);
}

void CLeftIconWidget::setProgress(int percentage)
{
    m_icon->setProgress(percentage);
}

void CLeftIconWidget::onIconButtonEntered()
{
    if (m_hoverIconPath.isEmpty())
        return;
    m_icon->load(m_hoverIconPath);
    // The icon does not repaint on a load; without this the hover picture would wait for an
    // unrelated repaint.
    m_icon->update();
}

void CLeftIconWidget::onIconButtonLeaved()
{
    // With no normal path there is nothing to go back to, so the current picture stays.
    if (m_normalIconPath.isEmpty())
        return;
    m_icon->load(m_normalIconPath);
    m_icon->update();
}

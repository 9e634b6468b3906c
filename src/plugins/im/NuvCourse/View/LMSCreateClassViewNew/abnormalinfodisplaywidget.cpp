/*
 * Wraps one word-wrapped label in a styled box; setting the text leaves the visibility alone, so
 * the owner must show or hide the banner itself.
 */
#include "abnormalinfodisplaywidget.h"

#include <QHBoxLayout>
#include <QLabel>

AbnormalInfoDisplayWidget::AbnormalInfoDisplayWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("abnormalInfoDisplayWidget"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // gives it.
    setAttribute(Qt::WA_StyledBackground, true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("abnormalInfoLabel"));
    // The reason may come from the server.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    layout->addWidget(m_label);
    // An explicit hide keeps the banner hidden when its parent is shown.
    hide();
}

AbnormalInfoDisplayWidget::~AbnormalInfoDisplayWidget() = default;

void AbnormalInfoDisplayWidget::setInfoText(const QString &text)
{
    m_label->setText(text);
}

QString AbnormalInfoDisplayWidget::infoText() const
{
    return m_label->text();
}

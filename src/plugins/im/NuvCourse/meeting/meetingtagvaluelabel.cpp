/*
 * Lays out one row as two plain-text labels side by side and passes later text and style changes
 * on to them. Both labels are made in the constructor as children of the row, so the setters can
 * use them without a null check.
 */
#include "meetingtagvaluelabel.h"

#include "meetingdetailwidget.h"

#include "NuvUtils/globalstyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

const int kRowHeight = 16;
const int kTagValueSpacing = 20;

} // namespace

MeetingTagValueLabel::MeetingTagValueLabel(QWidget *parent) : QWidget(parent)
{
    // The height is fixed at 16 for any content, so rows stacked above each other keep the same
    // pitch.
    setFixedHeight(kRowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kTagValueSpacing);

    GlobalStyle *style = GlobalStyle::getInstance();
    m_tagLabel = new QLabel(this);
    m_tagLabel->setObjectName(QStringLiteral("tagLabel"));
    m_tagLabel->setTextFormat(Qt::PlainText);
    style->applyCurrentFontSize(m_tagLabel, 12, 63);
    style->applyCurrentStyle(m_tagLabel, QStringLiteral("QLabel_BlackTextCr"));
    // A minimum and not a fixed width: short tags leave the values of stacked rows starting at the
    // same x, while a longer tag widens its label instead of being cut.
    m_tagLabel->setMinimumWidth(MeetingDetailWidget::m_nTagWidth);

    // Names, issues and school names come from the server: never read as markup.
    m_valueLabel = new QLabel(this);
    m_valueLabel->setObjectName(QStringLiteral("valueLabel"));
    m_valueLabel->setTextFormat(Qt::PlainText);
    m_valueLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    layout->addWidget(m_tagLabel);
    layout->addWidget(m_valueLabel);
}

MeetingTagValueLabel::~MeetingTagValueLabel() = default;

void MeetingTagValueLabel::setTagText(const QString &text)
{
    m_tagLabel->setText(text);
}

void MeetingTagValueLabel::setValueText(const QString &text)
{
    m_valueLabel->setText(text);
}

void MeetingTagValueLabel::setValueMainStyle()
{
    GlobalStyle::getInstance()->applyCurrentStyle(m_valueLabel, QStringLiteral("QLabel_MainFrontTextCr"));
}

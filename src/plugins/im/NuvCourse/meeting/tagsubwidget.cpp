/*
 * Builds a form row from a tag column of fixed width and a content area that takes the rest. The
 * constructor makes both columns and their layouts; afterwards callers fill the content area with
 * setContentWidget and line the tag up with it through setTagTopSpace.
 */
#include "tagsubwidget.h"

#include "NuvUtils/globalstyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

TagSubWidget::TagSubWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);

    auto *tagColumn = new QWidget(this);
    tagColumn->setFixedWidth(kTagWidth);
    auto *tagLayout = new QVBoxLayout(tagColumn);
    tagLayout->setContentsMargins(0, 0, 0, 0);
    tagLayout->setSpacing(0);
    // Starts with no height, so the tag sits at the top edge until setTagTopSpace resizes this
    // item. The layout owns the item; m_topSpacer only points to it.
    m_topSpacer = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    tagLayout->addSpacerItem(m_topSpacer);
    m_tagLabel = new QLabel(tagColumn);
    m_tagLabel->setObjectName(QStringLiteral("tagLabel"));
    m_tagLabel->setTextFormat(Qt::PlainText);
    m_tagLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    GlobalStyle::getInstance()->applyCurrentFontSize(m_tagLabel, 12, QFont::DemiBold);
    GlobalStyle::getInstance()->applyCurrentStyle(m_tagLabel, QStringLiteral("QLabel_BlackTextCr"));
    m_tagLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    tagLayout->addWidget(m_tagLabel);

    m_contentWidget = new QWidget(this);
    m_contentWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_contentLayout = new QVBoxLayout(m_contentWidget);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);

    layout->addWidget(tagColumn);
    layout->addWidget(m_contentWidget);
}

TagSubWidget::~TagSubWidget() = default;

void TagSubWidget::setTagText(const QString &text)
{
    m_tagLabel->setText(text);
}

QString TagSubWidget::tagText() const
{
    return m_tagLabel->text();
}

void TagSubWidget::setTagAlignment(Qt::Alignment alignment)
{
    m_tagLabel->setAlignment(alignment);
}

// The content layout reparents the widget to the content area. A second call stacks its widget
// below the first and replaces nothing.
void TagSubWidget::setContentWidget(QWidget *widget)
{
    m_contentLayout->addWidget(widget);
}

void TagSubWidget::setTagTopSpace(int height)
{
    m_topSpacer->changeSize(0, height, QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A layout does not notice changeSize on a spacer by itself; without invalidate it would keep
    // its cached geometry.
    if (QLayout *layout = m_tagLabel->parentWidget()->layout())
        layout->invalidate();
}

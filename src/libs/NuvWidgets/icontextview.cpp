/*
 * Puts an icon label and a text label, in that order, into a box layout that the derived
 * constructor creates. The base fills and installs the layout, so the derived classes differ in
 * direction, alignment and the type their getLayout returns.
 */
#include "icontextview.h"

#include <QBoxLayout>
#include <QLabel>

IconTextView::IconTextView(QBoxLayout *layout, QWidget *parent)
    : QWidget(parent)
    , m_layout(layout)
    , m_iconLabel(new QLabel(this))
    , m_textLabel(new QLabel(this))
{
    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    // Markup in the text is shown as typed.
    m_textLabel->setTextFormat(Qt::PlainText);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_iconLabel);
    m_layout->addWidget(m_textLabel);
    // The widget takes ownership of the layout here.
    setLayout(m_layout);
}

IconTextView::~IconTextView() = default;

void IconTextView::setText(const QString &text)
{
    m_textLabel->setText(text);
}

QString IconTextView::text() const
{
    return m_textLabel->text();
}

HorizontalIconTextView::HorizontalIconTextView(QWidget *parent)
    : IconTextView(new QHBoxLayout, parent)
{
}

HorizontalIconTextView::~HorizontalIconTextView() = default;

QHBoxLayout *HorizontalIconTextView::getLayout() const
{
    // The cast holds because the constructor above passed a QHBoxLayout.
    return static_cast<QHBoxLayout *>(boxLayout());
}

VerticalIconTextView::VerticalIconTextView(QWidget *parent)
    : IconTextView(new QVBoxLayout, parent)
{
    getIconLabel()->setAlignment(Qt::AlignCenter);
    getTextLabel()->setAlignment(Qt::AlignCenter);
}

VerticalIconTextView::~VerticalIconTextView() = default;

QVBoxLayout *VerticalIconTextView::getLayout() const
{
    return static_cast<QVBoxLayout *>(boxLayout());
}

void VerticalIconTextView::setLabelFixedSize(int width, int height, bool wordWrap)
{
    QLabel *label = getTextLabel();
    // Zero is a real size here. With 200 and -1 the width is fixed at 200 and the height keeps the
    // limits it had.
    if (width >= 0)
        label->setFixedWidth(width);
    if (height >= 0)
        label->setFixedHeight(height);
    label->setWordWrap(wordWrap);
}

/*
 * Shows an option card whose check box holds the selection; the card keeps no flag of its own. A
 * press on the card, a click on the box and setChecked all lead to the box's stateChanged signal,
 * which restyles the card and is then passed on to listeners.
 */
#include "cgroupselectitem.h"

#include "NuvUtils/globalstyle.h"
#include "NuvUtils/nuvutils.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

constexpr int kTitleWidth = 110;
// Also the width of the picture, so text and picture line up.
constexpr int kDescriptionWidth = 144;
// The description has two lines.
constexpr int kDescriptionTextWidth = 2 * kDescriptionWidth;

void applyStyle(QWidget *widget, const char *name, bool flag)
{
    GlobalStyle::getInstance()->applyCurrentStyle(widget, QString::fromLatin1(name), flag);
}

} // namespace

CGroupSelectItem::CGroupSelectItem(QWidget *parent)
    : QWidget(parent)
{
    applyStyle(this, "QWidget_RecordClassUnSelected", false);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(12, 10, 12, 10);

    auto *titleRow = new QWidget(this);
    auto *titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(titleRow);
    // Plain text keeps markup in a title from being interpreted.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFixedWidth(kTitleWidth);
    GlobalStyle::getInstance()->applyCurrentFontSize(m_title, 12, QFont::Normal);
    applyStyle(m_title, "QLabel_IMMainStyle_Title3", false);
    // Taken after size and style are applied, because unchecking puts this font back; an earlier
    // copy would restore the wrong look.
    m_titleNormalFont = m_title->font();
    titleLayout->addWidget(m_title);
    titleLayout->addStretch();

    auto *checkBoxBox = new QWidget(titleRow);
    auto *checkBoxLayout = new QVBoxLayout(checkBoxBox);
    checkBoxLayout->setContentsMargins(1, 1, 1, 1);
    checkBoxLayout->setSpacing(0);
    m_checkBox = new QCheckBox(checkBoxBox);
    m_checkBox->setLayoutDirection(Qt::RightToLeft);
    applyStyle(m_checkBox, "QCheckBox_Normal", false);
    checkBoxLayout->addWidget(m_checkBox);
    titleLayout->addWidget(checkBoxBox);
    layout->addWidget(titleRow);

    m_description = new QLabel(this);
    m_description->setTextFormat(Qt::PlainText);
    applyStyle(m_description, "QLabel_GrayTextCr", false);
    GlobalStyle::getInstance()->applyCurrentFontSize(m_description, 10, QFont::Normal);
    m_description->setFixedSize(kDescriptionWidth, 30);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(m_description);

    m_picture = new QWidget(this);
    m_picture->setFixedSize(144, 85);
    layout->addWidget(m_picture);

    // Slots run in the order they are connected, so the card is already restyled when outside
    // listeners hear of the change.
    connect(m_checkBox, &QCheckBox::stateChanged, this, &CGroupSelectItem::onCheckBoxStateChangedChanged);
    connect(m_checkBox, &QCheckBox::stateChanged, this, &CGroupSelectItem::checkBoxStateChanged);
}

CGroupSelectItem::~CGroupSelectItem() = default;

void CGroupSelectItem::setTitle(const QString &title)
{
    m_title->setText(NuvUtils::elidedTextToPixelLength(m_title, title, kTitleWidth, Qt::ElideRight).first);
}

void CGroupSelectItem::setDescription(const QString &description)
{
    // Measured as one line of 288 pixels, which stands for two wrapped lines of 144.
    m_description->setText(
        NuvUtils::elidedTextToPixelLength(m_description, description, kDescriptionTextWidth, Qt::ElideLeft).first);
}

void CGroupSelectItem::setImage(const QString &path)
{
    if (QImage(path).isNull())
        return;
    // border-image stretches the picture over the full 144 by 85 area, so its proportions may
    // change.
    m_picture->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(path));
}

void CGroupSelectItem::setChecked(bool checked)
{
    // Setting the state it already has emits no signal, so listeners are told of real changes
    // only.
    m_checkBox->setChecked(checked);
}

bool CGroupSelectItem::isChecked() const
{
    return m_checkBox->isChecked();
}

void CGroupSelectItem::mousePressEvent(QMouseEvent *event)
{
    // Any mouse button toggles. A left press on the check box indicator is consumed by the box and
    // does not arrive here, so it does not toggle twice.
    m_checkBox->toggle();
    QWidget::mousePressEvent(event);
}

void CGroupSelectItem::paintEvent(QPaintEvent *event)
{
    {
        // A QWidget subclass does not draw its style sheet background by itself; without this
        // primitive the selected and unselected styles would not show. The block ends the painter
        // before the base class handles the event.
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    QWidget::paintEvent(event);
}

void CGroupSelectItem::onCheckBoxStateChangedChanged(int state)
{
    if (state == Qt::Checked) {
        applyStyle(this, "QWidget_RecordClassSelected", true);
        applyStyle(m_title, "QLabel_IMMainStyle_Title2", true);
        NuvUtils::styleBold(m_title);
    } else {
        applyStyle(this, "QWidget_RecordClassUnSelected", true);
        applyStyle(m_title, "QLabel_IMMainStyle_Title3", true);
        // Undoes the bold set on checking.
        m_title->setFont(m_titleNormalFont);
    }
}

/*
 * Stacks a picture widget over a one-line name in a cell of fixed size and passes the picture's
 * presses on as the cell's own signals. MeetingIconListWidget fills the cell through
 * setIconAndName and sets the tool tip itself, while setName changes the name and the tool tip
 * together.
 */
#include "meetingiconlistwidgetitem.h"

#include "meetingiconlistwidgetrenderitem.h"

#include "NuvUtils/globalstyle.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The picture widget's height, not the avatar's: avatarRect() leaves half the badge's width free
// at the top, so a badge 12 px wide would give an avatar of 30 px.
constexpr int kAvatarHeight = 36;
constexpr int kNameFontPixelSize = 11;
}

MeetingIconListWidgetItem::MeetingIconListWidgetItem(QWidget *parent)
    : QWidget(parent)
{
    m_renderItem = new MeetingIconListWidgetRenderItem(this);
    m_renderItem->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_renderItem->setFixedHeight(kAvatarHeight);

    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("meetingItemNameLabel"));
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setWordWrap(true);
    m_nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    // Set before any name arrives, because names are elided with the metrics of the label's font
    // at that moment.
    GlobalStyle::getInstance()->applyCurrentFontSize(m_nameLabel, kNameFontPixelSize);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_renderItem);
    layout->addWidget(m_nameLabel);
    // With 36 px for the picture and 2 px of spacing, 26 of the 64 px remain for the name.
    setFixedSize(kWidth, kHeight);

    // The picture emits exactly one of its two signals for a mouse press, so a press on a visible
    // badge does not also count as a click on the cell.
    connect(m_renderItem, &MeetingIconListWidgetRenderItem::iconClicked, this,
            &MeetingIconListWidgetItem::itemClicked);
    connect(m_renderItem, &MeetingIconListWidgetRenderItem::iconDeletcClicked, this,
            &MeetingIconListWidgetItem::itemDeleteClicked);
}

MeetingIconListWidgetItem::~MeetingIconListWidgetItem() = default;

void MeetingIconListWidgetItem::setIconAndName(const QPixmap &avatar, const QString &name)
{
    // A null picture is ignored by the render item, which then keeps the avatar it had.
    m_renderItem->setPixmap(avatar);
    m_nameLabel->setText(
        QFontMetrics(m_nameLabel->font()).elidedText(name, Qt::ElideRight, kNameWidth));
}

void MeetingIconListWidgetItem::setName(const QString &name)
{
    const QString shown = name.isEmpty() ? qtTrId("ID_courseutils_Anonymous") : name;
    m_nameLabel->setText(
        QFontMetrics(m_nameLabel->font()).elidedText(shown, Qt::ElideRight, kNameWidth));
    setToolTip(toolTipForName(shown));
}

QString MeetingIconListWidgetItem::name() const
{
    // May be shortened with an ellipsis, so two different names can read the same here; uid() is
    // the value to tell cells apart by.
    return m_nameLabel->text();
}

void MeetingIconListWidgetItem::setDeleteVisible(bool visible)
{
    m_renderItem->setDeleteVisible(visible);
}

QString MeetingIconListWidgetItem::toolTipForName(const QString &name)
{
    // Rich text, so that a long name wraps; the name itself is escaped.
    return QStringLiteral("<qt>") + name.toHtmlEscaped() + QStringLiteral("</qt>");
}

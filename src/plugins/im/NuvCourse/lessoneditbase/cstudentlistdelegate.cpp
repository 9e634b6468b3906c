#include "cstudentlistdelegate.h"

#include "NuvCoreEngine/avatarmanager.h"
#include "cstudentlistdatamanager.h"
#include "cstudentlistmodel.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kCellWidth = 60;
constexpr int kCellHeight = 64;
constexpr int kAvatarSize = 30;
constexpr int kAvatarLeft = 15;
constexpr int kTextHeight = 17;
constexpr int kMaxKeptChars = 8;

// The name whole when it fits the cell; otherwise as many of its first (at most 8) characters as
// leave room for an ellipsis, followed by it ("Lena N…", not "Lena ...").
QString fitNameToCell(const QFontMetrics &metrics, const QString &name)
{
    if (metrics.horizontalAdvance(name) <= kCellWidth)
        return name;
    const QString dots(QChar(0x2026));
    const int room = kCellWidth - metrics.horizontalAdvance(dots);
    const int limit = qMin(name.size(), kMaxKeptChars);
    int kept = limit;
    for (int i = 1; i <= limit; ++i) {
        if (metrics.horizontalAdvance(name.left(i)) >= room) {
            kept = i - 1;
            break;
        }
    }
    // Never cut a character made of two UTF-16 units in half.
    if (kept > 0 && name.at(kept - 1).isHighSurrogate())
        --kept;
    // The ellipsis follows the last letter kept, not a blank.
    while (kept > 0 && name.at(kept - 1).isSpace())
        --kept;
    return name.left(kept) + dots;
}

// The avatar drawn afresh at the given size for a device of the given pixel ratio.
QPixmap avatarForDevice(const QPixmap &avatar, const QSize &size, qreal ratio)
{
    if (avatar.isNull())
        return QPixmap();
    QPixmap scaled = avatar.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

} // namespace

CStudentListDelegate::CStudentListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

CStudentListDelegate::~CStudentListDelegate() = default;

void CStudentListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const QVariant value = index.data(CStudentListModel::StudentInfoRole);
    if (!value.canConvert<CStudentListDataManager::StudentInfoData>())
        return;
    const auto student = value.value<CStudentListDataManager::StudentInfoData>();

    painter->save();
    QFont font = painter->font();
    font.setPixelSize(12);
    painter->setFont(font);
    const QString text = fitNameToCell(painter->fontMetrics(), student.name);

    const QRect cell = option.rect;
    const QRect avatarRect(cell.x() + kAvatarLeft, cell.y(), kAvatarSize, kAvatarSize);
    const qreal deviceRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if (qFuzzyCompare(student.avatar.devicePixelRatioF(), deviceRatio)) {
        painter->drawPixmap(avatarRect, student.avatar);
    } else {
        // The stored picture was made for another screen: draw a fresh one for this device.
        const QPixmap avatar = avatarForDevice(AvatarManager::instance()->getUserAvatar(student.userId),
                                               QSize(kAvatarSize, kAvatarSize), deviceRatio);
        painter->drawPixmap(avatarRect, avatar);
    }

    painter->setPen(QColor(35, 35, 35, 127));
    const QRect textRect(cell.x(), avatarRect.bottom() + 2, kCellWidth, kTextHeight);
    painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignBottom, text);
    painter->restore();
}

QSize CStudentListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    return QSize(kCellWidth, kCellHeight);
}

/*
 * Raises combo box rows to a minimum height and draws their text in a chosen pixel size.
 */
#include "qcustomcomboboxitem.h"

namespace {
constexpr int kRowHeight = 36;
}

QCustomComboBoxItem::QCustomComboBoxItem(QObject *parent) : QStyledItemDelegate(parent) {}

QCustomComboBoxItem::~QCustomComboBoxItem() = default;

void QCustomComboBoxItem::setFontSize(int pixelSize)
{
    // Zero and negative sizes are ignored and the previous one stays, since QFont needs a pixel
    // size above 0.
    if (pixelSize > 0)
        m_fontSize = pixelSize;
}

QSize QCustomComboBoxItem::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A lower limit: a hint of 20 becomes 36, one of 48 stays 48.
    size.setHeight(qMax(size.height(), kRowHeight));
    return size;
}

void QCustomComboBoxItem::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base goes first because it fills in the font, which may come from the model; only its
    // size is replaced afterwards.
    QStyledItemDelegate::initStyleOption(option, index);
    option->font.setPixelSize(m_fontSize);
}

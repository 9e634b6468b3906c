#pragma once

#include <QStyledItemDelegate>

// The item delegate of the kit's combo boxes: rows of a fixed height in a chosen pixel size.
class QCustomComboBoxItem : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit QCustomComboBoxItem(QObject *parent = nullptr);
    ~QCustomComboBoxItem() override;

    void setFontSize(int pixelSize);
    int fontSize() const { return m_fontSize; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    int m_fontSize = 14;
};

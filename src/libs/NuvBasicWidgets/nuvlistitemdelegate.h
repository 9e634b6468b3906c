#pragma once

#include <QStyledItemDelegate>

// A list row delegate that reports a left click on a row with itemClicked.
class NuvListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit NuvListItemDelegate(QObject *parent = nullptr);
    ~NuvListItemDelegate() override;

signals:
    void itemClicked(const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QPersistentModelIndex m_pressedIndex;
};

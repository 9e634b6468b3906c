#pragma once

#include <QStyledItemDelegate>

// Paints one student: the avatar with the name below it, nothing else (no selection or hover).
class CStudentListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CStudentListDelegate(QObject *parent = nullptr);
    ~CStudentListDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

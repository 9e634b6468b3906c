#pragma once

#include <QList>
#include <QString>

// An item of a tree model: owns its children and knows its parent and its row under it.
class AbstractTreeItem
{
public:
    explicit AbstractTreeItem(AbstractTreeItem *parent = nullptr);
    virtual ~AbstractTreeItem();

    AbstractTreeItem(const AbstractTreeItem &) = delete;
    AbstractTreeItem &operator=(const AbstractTreeItem &) = delete;

    // A number a subclass gives its kind of item (0 here).
    virtual int itemType() const;
    // The item's text (its key or title; empty here).
    virtual QString itemText() const;

    AbstractTreeItem *parent() const;
    // The row under the parent, 0 for an item without parent.
    int row() const;
    AbstractTreeItem *child(int row) const;
    int childCount() const;
    QList<AbstractTreeItem *> children() const;

    // Takes ownership of the child.
    void appendChild(AbstractTreeItem *child);
    void insertChild(int row, AbstractTreeItem *child);
    // Hands the child to the caller (null when the row does not exist).
    AbstractTreeItem *takeChild(int row);
    // Deletes the child of the row.
    void removeChild(int row);
    void removeAllChildren();

private:
    AbstractTreeItem *m_parent = nullptr;
    QList<AbstractTreeItem *> m_children;
};

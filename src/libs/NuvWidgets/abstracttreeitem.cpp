/*
 * Builds a tree in which each parent deletes its children, keeping the child list and the child's
 * parent pointer in step. Adding goes through insertChild and removing one row through takeChild,
 * so both sides of the link change together.
 */
#include "abstracttreeitem.h"

AbstractTreeItem::AbstractTreeItem(AbstractTreeItem *parent)
{
    if (parent)
        parent->appendChild(this);
}

AbstractTreeItem::~AbstractTreeItem()
{
    removeAllChildren();
    // An item deleted directly takes itself out of its parent's list, which would otherwise keep a
    // dangling pointer.
    if (m_parent)
        m_parent->m_children.removeOne(this);
}

int AbstractTreeItem::itemType() const
{
    return 0;
}

QString AbstractTreeItem::itemText() const
{
    return QString();
}

AbstractTreeItem *AbstractTreeItem::parent() const
{
    return m_parent;
}

int AbstractTreeItem::row() const
{
    return m_parent ? m_parent->m_children.indexOf(const_cast<AbstractTreeItem *>(this)) : 0;
}

AbstractTreeItem *AbstractTreeItem::child(int row) const
{
    return m_children.value(row, nullptr);
}

int AbstractTreeItem::childCount() const
{
    return m_children.size();
}

QList<AbstractTreeItem *> AbstractTreeItem::children() const
{
    return m_children;
}

void AbstractTreeItem::appendChild(AbstractTreeItem *child)
{
    insertChild(m_children.size(), child);
}

void AbstractTreeItem::insertChild(int row, AbstractTreeItem *child)
{
    if (!child || child == this)
        return;
    // A child has one parent at most, so it leaves the old list first. This also makes a move
    // within the same parent work.
    if (child->m_parent)
        child->m_parent->m_children.removeOne(child);
    child->m_parent = this;
    // The row is clamped after the removal above: with A, B, C, insertChild(3, A) leaves B, C,
    // bounds 3 to 2 and gives B, C, A.
    m_children.insert(qBound(0, row, m_children.size()), child);
}

AbstractTreeItem *AbstractTreeItem::takeChild(int row)
{
    if (row < 0 || row >= m_children.size())
        return nullptr;
    AbstractTreeItem *child = m_children.takeAt(row);
    child->m_parent = nullptr;
    return child;
}

void AbstractTreeItem::removeChild(int row)
{
    delete takeChild(row);
}

void AbstractTreeItem::removeAllChildren()
{
    // The list is emptied and each parent pointer cleared before the delete, so a child's
    // destructor does not reach back into the list being walked.
    const QList<AbstractTreeItem *> children = m_children;
    m_children.clear();
    for (AbstractTreeItem *child : children) {
        child->m_parent = nullptr;
        delete child;
    }
}

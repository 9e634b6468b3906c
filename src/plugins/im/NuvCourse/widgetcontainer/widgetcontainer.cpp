/*
 * Keeps at most one child widget filling the container; setWidget first takes the new widget from
 * its former container and only then releases the old one.
 */
#include "widgetcontainer.h"

#include <QVBoxLayout>

WidgetContainer::WidgetContainer(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

QWidget *WidgetContainer::widget() const
{
    return m_widget;
}

void WidgetContainer::setWidget(QWidget *widget)
{
    QWidget *const old = m_widget;
    WidgetContainer *const source =
        widget ? qobject_cast<WidgetContainer *>(widget->parentWidget()) : nullptr;
    if (widget && source != this) {
        // The giver is emptied first, or its m_widget would still point to the widget held here.
        if (source)
            source->setWidget(nullptr);
        widget->setParent(this);
    }
    if (old != widget) {
        if (old)
            old->setParent(nullptr);
        m_widget = widget;
        if (m_widget)
            m_layout->addWidget(m_widget);
    }
}

#pragma once

#include <QWidget>

class QVBoxLayout;

// Holds one child widget in a layout without margins and hands it over to another container:
// setWidget takes the widget from the container that held it, which ends empty. A widget the
// container lets go of becomes a hidden top-level widget that the giver takes care of.
class WidgetContainer : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetContainer(QWidget *parent);

    QWidget *widget() const;
    // Holds widget; null empties the container.
    void setWidget(QWidget *widget);

private:
    QWidget *m_widget = nullptr;
    QVBoxLayout *m_layout = nullptr;
};

#pragma once

#include <QListWidget>

// The kit's item list widget: a QListWidget without a frame of its own.
class NuvListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit NuvListWidget(QWidget *parent = nullptr);
    ~NuvListWidget() override;
};

#pragma once

#include <QWidget>

// A placeholder widget of the create forms; it has no behaviour of its own.
class CImageSelectWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CImageSelectWidget(QWidget *parent = nullptr);
    ~CImageSelectWidget() override;
};

#pragma once

#include "viewpartialbase.h"

#include <QVariant>
#include <QWidget>

// A view of the model-view layering: a widget with a UI-initialised future.
class ViewBase : public QWidget, public ViewPartialBase
{
    Q_OBJECT
public:
    explicit ViewBase(QWidget *parent = nullptr);
    ~ViewBase() override;

    // The view asks to be closed: emits signalTryCloseView with the value as bool. Returns true
    // when someone listens (the model then decides), false when nobody does.
    virtual QVariant onClose(QVariant value);

signals:
    void signalTryCloseView(bool value);
};

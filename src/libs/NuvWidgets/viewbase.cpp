/*
 * Passes a view's wish to close on as a signal and tells the caller whether anything was connected
 * to it.
 */
#include "viewbase.h"

#include <QMetaMethod>

ViewBase::ViewBase(QWidget *parent)
    : QWidget(parent)
{
}

ViewBase::~ViewBase() = default;

QVariant ViewBase::onClose(QVariant value)
{
    // Read before the emit, because a slot may disconnect while it runs.
    const bool listened = isSignalConnected(QMetaMethod::fromSignal(&ViewBase::signalTryCloseView));
    emit signalTryCloseView(value.toBool());
    return QVariant(listened);
}

/*
 * Remembers the parent widget for a service's dialogs without owning it, and passes show requests
 * on as a signal.
 */
#include "thinservicebase.h"

ThinServiceBase::ThinServiceBase(QObject *parent)
    : QObject(parent)
{
}

ThinServiceBase::~ThinServiceBase() = default;

void ThinServiceBase::setOnlyUseAsParentView(QWidget *view)
{
    m_parentView = view;
}

QWidget *ThinServiceBase::getOnlyUseAsParentView() const
{
    return m_parentView;
}

void ThinServiceBase::showView(bool show)
{
    emit signalShowView(show);
}

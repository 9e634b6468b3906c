/*
 * Passes the parent to ServiceBase; the ModelBase part is default-constructed.
 */
#include "servicemodelbase.h"

ServiceModelBase::ServiceModelBase(QObject *parent)
    : ServiceBase(parent)
{
}

ServiceModelBase::~ServiceModelBase() = default;

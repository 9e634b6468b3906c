#pragma once

#include "modelbase.h"
#include "servicebase.h"

// A service model that is its own model.
class ServiceModelBase : public ServiceBase, public ModelBase
{
    Q_OBJECT
public:
    explicit ServiceModelBase(QObject *parent = nullptr);
    ~ServiceModelBase() override;
};

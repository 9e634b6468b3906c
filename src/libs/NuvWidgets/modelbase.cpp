/*
 * Holds the neutral defaults that a form's model overrides where it has something to answer or do.
 */
#include "modelbase.h"

ModelBase::ModelBase() = default;

ModelBase::ModelBase(const ModelBase &) = default;

ModelBase &ModelBase::operator=(const ModelBase &) = default;

ModelBase::~ModelBase() = default;

QVariant ModelBase::onClose(QVariant)
{
    return QVariant();
}

bool ModelBase::selectAssistants()
{
    return false;
}

void ModelBase::onInputChanged()
{
}

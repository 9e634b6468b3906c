#include "model.h"

#include <QPointer>

namespace {

QPointer<Model> &current()
{
    static QPointer<Model> instance;
    return instance;
}

} // namespace

Model::Model(QObject *parent)
    : QObject(parent)
{
}

Model::~Model() = default;

Model *Model::getInstance()
{
    return current().data();
}

void Model::setInstance(Model *model)
{
    current() = model;
}

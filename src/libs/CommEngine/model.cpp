/*
 * Keeps one process-wide pointer to the current Model, and in each Model a map that is merged into
 * a caller's parameters.
 */
#include "model.h"

#include <QPointer>

namespace {

// A QPointer turns null when its model is destroyed, so getInstance() never returns a dangling
// pointer.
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

void Model::getCommonTrackParams(QVariantMap &params) const
{
    for (auto it = m_commonTrackParams.cbegin(); it != m_commonTrackParams.cend(); ++it)
        params.insert(it.key(), it.value());
}

void Model::setCommonTrackParams(const QVariantMap &params)
{
    m_commonTrackParams = params;
}

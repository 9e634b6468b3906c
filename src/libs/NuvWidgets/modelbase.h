#pragma once

#include <QVariant>

// The data side of the model-view layering (not a QObject, so it can be a second base).
class ModelBase
{
public:
    ModelBase();
    ModelBase(const ModelBase &other);
    ModelBase &operator=(const ModelBase &other);
    virtual ~ModelBase();

    // The view asks to close; the model answers (nothing here: an invalid value).
    virtual QVariant onClose(QVariant value);
    // A value of the form changed.
    virtual void onInputChanged();
};

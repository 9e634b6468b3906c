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
    // The form's assistant button: picks the assistants and answers whether they changed (nothing
    // is picked here: false). Kept between onClose and onInputChanged, where the forms expect it.
    virtual bool selectAssistants();
    // A value of the form changed.
    virtual void onInputChanged();
};

#pragma once

#include "NuvWidgets/viewmodelbase.h"

// The image editor's view model holds nothing of its own yet.
class ImageEditorViewModel : public ViewModelBase
{
public:
    ImageEditorViewModel(ViewBase *view, ModelBase *model, QObject *parent)
        : ViewModelBase(view, model, parent, nullptr)
    {
    }
};

#pragma once

#include "viewmodelbase.h"

// The view models and model of the image editor hold nothing of their own yet.
class ImageEditorViewModel : public ViewModelBase
{
public:
    ImageEditorViewModel(ViewBase *view, ModelBase *model, QObject *parent)
        : ViewModelBase(view, model, parent, nullptr)
    {
    }
};

class ImageToolBarViewModel : public ViewModelBase
{
public:
    ImageToolBarViewModel(ViewBase *view, ModelBase *model, QObject *parent)
        : ViewModelBase(view, model, parent, nullptr)
    {
    }
};

class ImageToolBarModel : public ModelBase
{
public:
    ImageToolBarModel() = default;
};

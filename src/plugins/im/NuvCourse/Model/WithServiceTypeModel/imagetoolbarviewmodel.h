/*
 * Passes view, model and parent on to ViewModelBase and adds nothing itself.
 */
#pragma once

#include "NuvWidgets/viewmodelbase.h"

class ImageToolBarViewModel : public ViewModelBase
{
public:
    ImageToolBarViewModel(ViewBase *view, ModelBase *model, QObject *parent)
        : ViewModelBase(view, model, parent, nullptr)
    {
    }
};

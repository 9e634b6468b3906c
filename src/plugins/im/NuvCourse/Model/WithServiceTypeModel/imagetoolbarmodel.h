#pragma once

#include "modelbase.h"

class ImageToolBarModel : public ModelBase
{
public:
    ImageToolBarModel() = default;
};

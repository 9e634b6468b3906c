/*
 * Default-constructed model that adds no state or behaviour to ModelBase.
 */
#pragma once

#include "NuvWidgets/modelbase.h"

class ImageToolBarModel : public ModelBase
{
public:
    ImageToolBarModel() = default;
};

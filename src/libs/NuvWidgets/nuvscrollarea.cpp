#include "nuvscrollarea.h"

NuvScrollArea::NuvScrollArea(QWidget *parent, bool transparentBackground)
    : QScrollArea(parent)
    , m_transparentBackground(transparentBackground)
{
    if (transparentBackground) {
        setFrameShape(QFrame::NoFrame);
        viewport()->setAutoFillBackground(false);
    }
}

NuvScrollArea::~NuvScrollArea() = default;

bool NuvScrollArea::isTransparentBackground() const
{
    return m_transparentBackground;
}

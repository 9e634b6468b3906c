/*
 * Keeps one ready promise, which the derived view settles through the protected method while
 * others read its future and state.
 */
#include "viewpartialbase.h"

ViewPartialBase::ViewPartialBase() = default;

ViewPartialBase::~ViewPartialBase() = default;

QFuture<void> ViewPartialBase::getUIInitializedFuture()
{
    return m_uiInitialized.future();
}

bool ViewPartialBase::isUIInitialized() const
{
    return m_uiInitialized.isFinished();
}

bool ViewPartialBase::finishUIInitialized()
{
    return m_uiInitialized.finish();
}

#pragma once

#include "nuvreadypromise.h"

#include <QFuture>

// The part of a view that tells when its interface is ready: the view finishes the future once
// (forms after their style sheet is applied, containers after their form).
class ViewPartialBase
{
public:
    ViewPartialBase();
    virtual ~ViewPartialBase();

    virtual QFuture<void> getUIInitializedFuture();
    bool isUIInitialized() const;

protected:
    // Finishes the UI-initialised future; returns false when it was finished already.
    bool finishUIInitialized();

private:
    NuvReadyPromise m_uiInitialized;
};

#pragma once

#include "NuvWidgets/viewpartialbase.h"

#include <QWidget>

// The form that creates or edits a public class. Not built yet: the form says so. Like the built
// forms it finishes its UI-initialised future from the event loop once it is set up, so that its
// window is shown only then.
class LMSCreatePublicClassViewNew : public QWidget, public ViewPartialBase
{
    Q_OBJECT
public:
    LMSCreatePublicClassViewNew(bool addMode, QWidget *parent);
    ~LMSCreatePublicClassViewNew() override;

    bool isAddMode() const { return m_addMode; }

private:
    bool m_addMode = true;
};

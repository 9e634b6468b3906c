#pragma once

#include "View/CommonCreateClassBuilderView/commoncreateclassbuilderview.h"

class LMSCreatePublicClassTopPartView;

// The old-look create and edit public-class form: the old container around the old public-class
// body. Exported for the client's older windows; the module's windows open the new look, and no
// presenter serves this one.
class LMSCreatePublicClassView : public CommonCreateClassBuilderView
{
    Q_OBJECT
public:
    explicit LMSCreatePublicClassView(QWidget *parent = nullptr);
    ~LMSCreatePublicClassView() override;

    // Null once the form is gone.
    LMSCreatePublicClassTopPartView *getTopPartView() const;
};

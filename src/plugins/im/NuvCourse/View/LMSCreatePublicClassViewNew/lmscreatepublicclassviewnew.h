#pragma once

#include "View/CommonCreateClassBuilderView/commoncreateclassbuilderviewnew.h"

class LMSCreatePublicClassTopPartViewNew;

// The create and edit public-class form: the new-look container around the public-class body.
// Its interface is ready when the body's is, and its future is cancelled when the body goes
// before that.
class LMSCreatePublicClassViewNew : public CommonCreateClassBuilderViewNew
{
    Q_OBJECT
public:
    explicit LMSCreatePublicClassViewNew(QWidget *parent = nullptr);
    ~LMSCreatePublicClassViewNew() override;

    // The form the presenter fills; null once it is gone.
    LMSCreatePublicClassTopPartViewNew *getTopPartView() const;
};

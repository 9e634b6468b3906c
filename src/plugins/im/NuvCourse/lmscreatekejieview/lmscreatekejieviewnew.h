#pragma once

#include "View/CommonCreateClassBuilderView/commoncreateclassbuilderviewnew.h"

class LMSCreateKeJieTopPartViewNew;

// The add and edit lesson form: the new-look container around the lesson body. Its interface is
// ready when the body's is, and its future is cancelled when the body goes before that.
class LMSCreateKeJieViewNew : public CommonCreateClassBuilderViewNew
{
    Q_OBJECT
public:
    explicit LMSCreateKeJieViewNew(QWidget *parent = nullptr);
    ~LMSCreateKeJieViewNew() override;

    // The lesson form the view model fills; null once it is gone.
    LMSCreateKeJieTopPartViewNew *getTopPartView() const;
};

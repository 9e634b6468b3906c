#pragma once

#include "View/LMSCreateClassViewNew/lmscreateclassleftpartviewnew.h"

// The body of the new-look lesson form: the create-class form in its lesson kind, with the
// lesson's wording and without the more-settings section.
class LMSCreateKeJieTopPartViewNew : public LMSCreateClassLeftPartViewNew
{
    Q_OBJECT
public:
    explicit LMSCreateKeJieTopPartViewNew(QWidget *parent = nullptr);
    ~LMSCreateKeJieTopPartViewNew() override;
};

/*
 * Puts the new-look body into the shared container, handing it over before initUI runs;
 * getTopPartView casts it back, giving null for a body of another type.
 */
#include "lmscreatepublicclassviewnew.h"

#include "lmscreatepublicclasstoppartviewnew.h"

LMSCreatePublicClassViewNew::LMSCreatePublicClassViewNew(QWidget *parent)
    : CommonCreateClassBuilderViewNew(parent)
{
    setObjectName(QStringLiteral("LMSCreatePublicClassViewNew"));
    setTopPartView(new LMSCreatePublicClassTopPartViewNew(this));
    initUI();
}

LMSCreatePublicClassViewNew::~LMSCreatePublicClassViewNew() = default;

LMSCreatePublicClassTopPartViewNew *LMSCreatePublicClassViewNew::getTopPartView() const
{
    return qobject_cast<LMSCreatePublicClassTopPartViewNew *>(topPartView());
}

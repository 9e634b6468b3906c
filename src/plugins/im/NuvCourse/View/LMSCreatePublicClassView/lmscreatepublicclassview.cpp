/*
 * Puts the old-look public-class body into the shared form container, handing it over before
 * initUI runs, and gives it back under its own type.
 */
#include "lmscreatepublicclassview.h"

#include "lmscreatepublicclasstoppartview.h"

LMSCreatePublicClassView::LMSCreatePublicClassView(QWidget *parent)
    : CommonCreateClassBuilderView(parent)
{
    setObjectName(QStringLiteral("LMSCreatePublicClassView"));
    setTopPartView(new LMSCreatePublicClassTopPartView(this));
    initUI();
}

LMSCreatePublicClassView::~LMSCreatePublicClassView() = default;

LMSCreatePublicClassTopPartView *LMSCreatePublicClassView::getTopPartView() const
{
    return qobject_cast<LMSCreatePublicClassTopPartView *>(topPartView());
}

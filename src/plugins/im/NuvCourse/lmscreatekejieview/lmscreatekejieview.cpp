/*
 * Sets the lesson body into the inherited container before initUI runs; getTopPartView casts it
 * back and gives null for a body of another type.
 */
#include "lmscreatekejieview.h"

#include "lmscreatekejietoppartview.h"

LMSCreateKeJieView::LMSCreateKeJieView(QWidget *parent)
    : CommonCreateClassBuilderView(parent)
{
    setObjectName(QStringLiteral("LMSCreateKeJieView"));
    setTopPartView(new LMSCreateKeJieTopPartView(this));
    initUI();
}

LMSCreateKeJieView::~LMSCreateKeJieView() = default;

LMSCreateKeJieTopPartView *LMSCreateKeJieView::getTopPartView() const
{
    return qobject_cast<LMSCreateKeJieTopPartView *>(topPartView());
}

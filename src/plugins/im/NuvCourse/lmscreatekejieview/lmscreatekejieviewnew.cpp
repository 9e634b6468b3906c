/*
 * Builds the lesson form by handing a new lesson body to the base container before its set-up
 * runs, and gives that body back under its own type.
 */
#include "lmscreatekejieviewnew.h"

#include "lmscreatekejietoppartviewnew.h"

LMSCreateKeJieViewNew::LMSCreateKeJieViewNew(QWidget *parent)
    : CommonCreateClassBuilderViewNew(parent)
{
    setObjectName(QStringLiteral("LMSCreateKeJieViewNew"));
    setTopPartView(new LMSCreateKeJieTopPartViewNew(this));
    initUI();
}

LMSCreateKeJieViewNew::~LMSCreateKeJieViewNew() = default;

LMSCreateKeJieTopPartViewNew *LMSCreateKeJieViewNew::getTopPartView() const
{
    return qobject_cast<LMSCreateKeJieTopPartViewNew *>(topPartView());
}

#include "lmscreatekejieviewmodel.h"

#include "lmscreatekejieviewnew.h"

#include "View/LMSCreateClassViewNew/lmscreateclassleftpartviewnew.h"

LMSCreateKeJieViewModel::LMSCreateKeJieViewModel(LMSCreateKeJieViewNew *view, ModelBase *model, QObject *parent)
    : CreateClassViewModel(view ? view->getTopPartView() : nullptr, model, parent)
    , m_lessonView(view)
{
}

LMSCreateKeJieViewModel::~LMSCreateKeJieViewModel() = default;

LMSCreateKeJieViewNew *LMSCreateKeJieViewModel::lessonView() const
{
    return m_lessonView;
}

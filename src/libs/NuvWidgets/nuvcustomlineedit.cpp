/*
 * Adds one construction step to the base field: GlobalStyle disables its system focus effect.
 */
#include "nuvcustomlineedit.h"

#include "NuvUtils/globalstyle.h"

NuvCustomLineEdit::NuvCustomLineEdit(QWidget *parent) : QCustomLineEdit(parent)
{
    GlobalStyle::getInstance()->disableOsFocusEffect(this);
}

NuvCustomLineEdit::~NuvCustomLineEdit() = default;

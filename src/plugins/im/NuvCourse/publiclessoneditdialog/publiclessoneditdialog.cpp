#include "publiclessoneditdialog.h"

#include "View/LMSCreatePublicClassViewNew/lmscreatepublicclassviewnew.h"

PublicLessonEditDialog::PublicLessonEditDialog()
    : QWidget(nullptr)
{
}

PublicLessonEditDialog::~PublicLessonEditDialog() = default;

QWidget *PublicLessonEditDialog::createAddDialog(QWidget *parent, bool addMode)
{
    return new LMSCreatePublicClassViewNew(addMode, parent);
}

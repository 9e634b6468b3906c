#include "lessondetaildialoghelper.h"

#include "NuvUtils/bizutils.h"
#include "NuvUtils/statestore.h"
#include "NuvWidgets/messageboxutils.h"

// viewLesson is defined beside the dialogs it opens (lessondetaildialog/lessonopening.cpp), so
// that the edit toolkit does not depend on them.

bool LessonDetailDialogHelper::tipMsgBoxWhenStorageLimited(QWidget *parent, quint64 schoolId)
{
    if (!BizUtils::isStorageInfoLimited(StateStore::instance()->getSchoolInfoBrief(schoolId)))
        return false;
    MessageBoxUtils::tipWithLightMessageBoxOkOnly(parent, qtTrId("ID_Information_Hint"),
                                                  qtTrId("ID_CLASS_STORAGE_FULL_CANNOT_RECORD_CLASS"));
    return true;
}

/*
 * Adapts the inherited form to lessons by looking up its widgets by object name, and skips those
 * it does not find.
 */
#include "lmscreatekejietoppartviewnew.h"

#include <QLineEdit>

namespace {
const int kLessonNameMaxLength = 50;
} // namespace

LMSCreateKeJieTopPartViewNew::LMSCreateKeJieTopPartViewNew(QWidget *parent)
    : LMSCreateClassLeftPartViewNew(LessonForm, parent)
{
    if (auto *name = findChild<QLineEdit *>(QStringLiteral("lineEditCourseName"))) {
        name->setMaxLength(kLessonNameMaxLength);
        name->setPlaceholderText(qtTrId("ID_KeJieNameEdit_InputName"));
    }
    // A lesson takes its further settings from its course.
    if (auto *moreSettings = findChild<QWidget *>(QStringLiteral("moreSettingRootWidget")))
        moreSettings->hide();
    // Comes after the hiding, so the height is set with that section already out of view.
    updateScrollAreaHeight(LessonForm);
}

LMSCreateKeJieTopPartViewNew::~LMSCreateKeJieTopPartViewNew() = default;

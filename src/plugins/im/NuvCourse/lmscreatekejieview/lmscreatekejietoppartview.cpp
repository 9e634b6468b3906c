/*
 * Turns the inherited class form into a lesson form by finding its fields by object name and
 * changing their limit and texts.
 */
#include "lmscreatekejietoppartview.h"

#include "NuvWidgets/lmscomposelineeditdelegate.h"
#include "NuvWidgets/nuvcustomlineeditwithtipandunderline.h"

#include <QListView>

namespace {
const int kLessonNameMaxLength = 50;
} // namespace

LMSCreateKeJieTopPartView::LMSCreateKeJieTopPartView(QWidget *parent)
    : LMSCreateClassLeftPartView(parent)
{
    // The fields were built by the base constructor. One that is not found under this name and
    // type is passed over without an error.
    if (auto *name = findChild<NuvCustomLineEditWithTipAndUnderLine *>(QStringLiteral("lineEditCourseName"))) {
        name->setMaxLength(kLessonNameMaxLength);
        name->setPlaceholderText(qtTrId("ID_KeJieNameEdit_InputName"));
        name->setLabelText(qtTrId("ID_lesson_LessonName"));
    }
    if (auto *duration = findChild<QListView *>(QStringLiteral("listViewCourseSpan"))) {
        if (auto *delegate = qobject_cast<LMSComposeLineEditDelegate *>(duration->itemDelegate()))
            delegate->setTopTipText(qtTrId("ID_Duration_lesson"));
    }
}

LMSCreateKeJieTopPartView::~LMSCreateKeJieTopPartView() = default;

#include "lmscreatekejiemodel.h"

#include "asyncfuture/asyncfuture.h"

#include <QWidget>

LMSCreateKeJieModel::LMSCreateKeJieModel(quint64 schoolId, quint64 courseId, quint64 classId, QObject *parent)
    : CreateClassServiceModel(parent)
{
    m_schoolId = schoolId;
    m_courseId = courseId;
    m_classId = classId;
    // The form is told its kind by the edit context, not here.
    m_classType = EnClassTypeNone;
}

LMSCreateKeJieModel::~LMSCreateKeJieModel() = default;

QFuture<void> LMSCreateKeJieModel::submit()
{
    // Saving comes with the lesson's requests; until then a press sends nothing.
    AsyncFuture::Deferred<void> done;
    done.complete();
    return done.future();
}

void LMSCreateKeJieModel::closeWindow()
{
    if (QWidget *view = getOnlyUseAsParentView())
        view->close();
}

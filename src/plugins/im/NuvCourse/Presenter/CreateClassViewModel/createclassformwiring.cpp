/*
 * Connects a create form's model to its button bar and its loading overlay. Both functions reach
 * the widget through a QPointer, so a call that comes after the widget has gone does nothing.
 */
#include "createclassformwiring.h"

#include "Model/CreateClassModel/createclassservicemodel.h"
#include "createclassbottombuttongroup/createclassbottombuttongroup.h"

#include "NuvWidgets/loadingviewbase.h"

#include <QPointer>

namespace CreateClassFormWiring {

void followButtonStates(QObject *context, CreateClassServiceModel *model, CreateClassBottomButtonGroup *bar)
{
    if (!model || !bar)
        return;
    const QPointer<CreateClassBottomButtonGroup> guard(bar);
    // The context ends the connection; the guard covers a bar that is destroyed before the
    // context.
    QObject::connect(model, &CreateClassServiceModel::signalBtnEnableStatusChanged, context,
                     [guard](bool enable, EnFromControl from) {
                         if (!guard)
                             return;
                         if (from == EnFromDefault)
                             guard->setPublishBtnEnabled(enable);
                         else if (from == EnFromSaveDraft)
                             guard->setSaveDraftBtnEnabled(enable);
                     });
    QObject::connect(model, &CreateClassServiceModel::signalSaveDraftBtnVisible, context, [guard](bool visible) {
        if (guard)
            guard->setSaveDraftBtnVisible(visible);
    });
}

void routeLoading(ServiceBase *model, LoadingViewBase *view)
{
    if (!model)
        return;
    // A null view is accepted: the two functions are still installed, and they do nothing when the
    // model calls them.
    const QPointer<LoadingViewBase> guard(view);
    model->setShowLoadingFunc([guard](const QString &text) {
        if (guard)
            guard->showLoading(text);
    });
    model->setStopLoadingFunc([guard] {
        if (guard)
            guard->stopLoading();
    });
}

} // namespace CreateClassFormWiring

/*
 * Nests the container's content in two layouts, an outer one holding a single root widget and an
 * inner one stacking the separators, the form and the button bar, and separately forwards the
 * form's future to the container's promise.
 */
#include "createclassbuilderframe.h"

#include "asyncfuture/asyncfuture.h"
#include "createclassbottombuttongroup/createclassbottombuttongroup.h"
#include "nuvcourselog/nuvcourselog.h"
#include "NuvWidgets/commonviewutils.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

enum : int { SplitterHeight = 1, CancelMinimumWidth = 88 };

const char kSplitterStyle[] = "background-color:#F2F2F2";

} // namespace

CreateClassBuilderFrame buildCreateClassFrame(QWidget *container, QWidget *topPart, const QString &publishText)
{
    CreateClassBuilderFrame frame;
    frame.mainLayout = CommonViewUtils::createVLayoutFunc(container, 0, 0, 0, 0, 0);
    frame.rootWidget = CommonViewUtils::createWidgetFunc(container, QString());
    frame.rootLayout = CommonViewUtils::createVLayoutFunc(frame.rootWidget, 0, 0, 0, 0, 0);
    frame.topSplitter = CommonViewUtils::createLabelFunc(frame.rootWidget, QStringLiteral("topSplitter"), 0,
                                                         SplitterHeight, false, QString());
    frame.bottomSplitter = CommonViewUtils::createLabelFunc(frame.rootWidget, QStringLiteral("bottomSplitter"), 0,
                                                            SplitterHeight, false, QString());
    // It is created under container and moves under rootWidget when the inner layout takes it
    // below.
    frame.bottomButtonGroup = new CreateClassBottomButtonGroup(container);

    frame.rootLayout->addWidget(frame.topSplitter);
    // A null form is allowed and leaves the two lines touching. Stretch factor 1 gives the form
    // the spare height.
    if (topPart)
        frame.rootLayout->addWidget(topPart, 1);
    frame.rootLayout->addWidget(frame.bottomSplitter);
    frame.rootLayout->addWidget(frame.bottomButtonGroup);
    frame.mainLayout->addWidget(frame.rootWidget);

    frame.topSplitter->setStyleSheet(QLatin1String(kSplitterStyle));
    frame.bottomSplitter->setStyleSheet(QLatin1String(kSplitterStyle));
    frame.bottomButtonGroup->setPublishBtnText(publishText);
    frame.bottomButtonGroup->setSaveDraftBtnText(qtTrId("ID_Cancle"), CancelMinimumWidth);
    return frame;
}

void followFormReadiness(QObject *container, const QFuture<void> &formReady,
                         const NuvUtils::QFuturePromise<void> &ready)
{
    // The container is the context object, so neither callback runs once it is destroyed. Both
    // lambdas copy ready because the reference may be dead by the time the future settles.
    AsyncFuture::observe(formReady).subscribe(
        container,
        [ready] {
            qCInfo(nuvCourseLog) << "whole public class view ready";
            ready.finish();
        },
        [ready] { ready.cancel(); });
}

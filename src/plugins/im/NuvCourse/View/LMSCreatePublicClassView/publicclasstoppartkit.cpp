/*
 * Holds two helpers for the bodies: one chains a body's own ready promise to its base form's
 * future, the other prepares the cover picture and routes its clicks.
 */
#include "publicclasstoppartkit.h"

#include "nuvcourselog/nuvcourselog.h"

#include "asyncfuture/asyncfuture.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/nuvprofilephotowidget.h"

#include <QPointer>
#include <QWidget>

namespace PublicClassTopPartKit {

void followBaseReadiness(QWidget *part, const QFuture<void> &baseReady, const NuvUtils::QFuturePromise<void> &ready)
{
    // The callbacks reach the part only through this guard and hold their own copy of the promise,
    // so re-polishing is skipped for a part that is gone.
    const QPointer<QWidget> guard(part);
    AsyncFuture::observe(baseReady).subscribe(
        part,
        [guard, ready] {
            qCInfo(nuvCourseLog) << "amend ui complete";
            if (guard)
                NuvUtils::repolish(guard);
            ready.finish();
        },
        [ready] { ready.cancel(); });
}

void setUpCover(NuvProfilePhotoWidget *cover, QWidget *context, const std::function<void()> &onClicked)
{
    cover->setObjectName(QStringLiteral("courseImageWidget"));
    cover->setEditable(true);
    QObject::connect(cover, &NuvProfilePhotoWidget::clickedImage, context, onClicked);
}

} // namespace PublicClassTopPartKit

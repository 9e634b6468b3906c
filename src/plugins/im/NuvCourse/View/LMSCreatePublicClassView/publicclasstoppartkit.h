#pragma once

#include "NuvUtils/qfuturepromise.h"

#include <QFuture>
#include <functional>

class NuvProfilePhotoWidget;
class QWidget;

// What both looks of the public-class body do alike around their school chooser.
namespace PublicClassTopPartKit {

// The body is ready once its base form is: it is re-polished, then ready finishes (cancelled when
// the base's never will be).
void followBaseReadiness(QWidget *part, const QFuture<void> &baseReady, const NuvUtils::QFuturePromise<void> &ready);

// The cover picture, named for the style sheet, editable, its clicks handed to onClicked.
void setUpCover(NuvProfilePhotoWidget *cover, QWidget *context, const std::function<void()> &onClicked);

} // namespace PublicClassTopPartKit

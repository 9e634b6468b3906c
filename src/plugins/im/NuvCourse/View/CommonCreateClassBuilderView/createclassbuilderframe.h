#pragma once

#include "NuvUtils/qfuturepromise.h"

#include <QFuture>
#include <QString>

class CreateClassBottomButtonGroup;
class QLabel;
class QObject;
class QVBoxLayout;
class QWidget;

// The frame both create-class containers put around their form: a grey line, the form, another
// grey line and the bottom bar, whose draft button is the form's cancel button.
struct CreateClassBuilderFrame
{
    QVBoxLayout *mainLayout = nullptr;
    QWidget *rootWidget = nullptr;
    QVBoxLayout *rootLayout = nullptr;
    QLabel *topSplitter = nullptr;
    QLabel *bottomSplitter = nullptr;
    CreateClassBottomButtonGroup *bottomButtonGroup = nullptr;
};

// Lays out and styles the frame of container around topPart; publishText names the publish button.
CreateClassBuilderFrame buildCreateClassFrame(QWidget *container, QWidget *topPart, const QString &publishText);

// Finishes ready once the form's interface is, and cancels it when the form's never will be (the
// form went first), so that the window waiting for the container does not wait for ever.
void followFormReadiness(QObject *container, const QFuture<void> &formReady,
                         const NuvUtils::QFuturePromise<void> &ready);

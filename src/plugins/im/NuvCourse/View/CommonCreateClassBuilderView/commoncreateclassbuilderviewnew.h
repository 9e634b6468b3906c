#pragma once

#include "createclassbuilderframe.h"

#include "NuvUtils/qfuturepromise.h"
#include "NuvWidgets/loadingviewbase.h"

#include <QFuture>
#include <QPointer>

class CreateClassBottomButtonGroup;
class LMSCreateClassLeftPartViewNew;
class QResizeEvent;

// The new-look content of a create or edit form window (lesson, public class): the form the
// subclass sets between two grey lines, above the bottom bar with the cancel and publish buttons,
// with a loading overlay. Ready once its form is; cancelled when the form goes before that.
class CommonCreateClassBuilderViewNew : public LoadingViewBase
{
    Q_OBJECT
public:
    explicit CommonCreateClassBuilderViewNew(QWidget *parent = nullptr);
    ~CommonCreateClassBuilderViewNew() override;

    CreateClassBottomButtonGroup *getBottomButtonGroup() const;
    // The form; null once it is gone.
    LMSCreateClassLeftPartViewNew *topPartView() const;

    QFuture<void> getUIInitializedFuture() override;

protected:
    // The subclass sets its form, then builds the container around it.
    void setTopPartView(LMSCreateClassLeftPartViewNew *topPart);
    void initUI();

    void resizeEvent(QResizeEvent *event) override;

private:
    void initUIStyle();
    // The form is built for a taller window: it gets the room between the lines, and scrolls.
    void fitFormHeight();

    QPointer<LMSCreateClassLeftPartViewNew> m_topPartView;
    CreateClassBuilderFrame m_frame;
    NuvUtils::QFuturePromise<void> m_ready;
};

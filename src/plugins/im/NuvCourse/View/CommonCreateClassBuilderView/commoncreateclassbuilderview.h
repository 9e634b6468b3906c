#pragma once

#include "createclassbuilderframe.h"

#include "NuvUtils/qfuturepromise.h"
#include "NuvWidgets/loadingviewbase.h"

#include <QFuture>
#include <QPointer>

class CreateClassBottomButtonGroup;
class LMSCreateClassLeftPartView;

// The old-look content of a create or edit form window: the first-generation form the subclass
// sets between two grey lines, above the bottom bar with the cancel and create buttons, with a
// loading overlay. Ready once its form is; cancelled when the form goes before that.
class CommonCreateClassBuilderView : public LoadingViewBase
{
    Q_OBJECT
public:
    explicit CommonCreateClassBuilderView(QWidget *parent = nullptr);
    ~CommonCreateClassBuilderView() override;

    CreateClassBottomButtonGroup *getBottomButtonGroup() const;
    // The form; null once it is gone.
    LMSCreateClassLeftPartView *topPartView() const;

    QFuture<void> getUIInitializedFuture() override;

protected:
    // The subclass sets its form, then builds the container around it.
    void setTopPartView(LMSCreateClassLeftPartView *topPart);
    void initUI();

private:
    void initUIStyle();

    QPointer<LMSCreateClassLeftPartView> m_topPartView;
    CreateClassBuilderFrame m_frame;
    NuvUtils::QFuturePromise<void> m_ready;
};

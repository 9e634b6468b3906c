#pragma once

#include "NuvWidgets/viewbase.h"

#include <QFuture>
#include <QPointer>

class CreateClassBottomButtonGroup;
class LMSCreateClassLeftPartViewNew;
class QLabel;

// The add and edit lesson form: the new-style create-class form in its lesson kind between two
// grey lines, above the bottom bar. Its interface is ready when the form's is; the future it
// hands out is the form's own, so that a form that will never be ready (it went before it was)
// cancels it. Publishing a lesson is not built yet: the publish button says so and saves nothing.
class LMSCreateKeJieViewNew : public ViewBase
{
    Q_OBJECT
public:
    explicit LMSCreateKeJieViewNew(QWidget *parent = nullptr);
    ~LMSCreateKeJieViewNew() override;

    // The lesson form the view model fills; null once it is gone.
    LMSCreateClassLeftPartViewNew *getTopPartView() const;
    CreateClassBottomButtonGroup *getBottomButtonGroup() const;

    QFuture<void> getUIInitializedFuture() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onPublishClicked();
    // The form is built for a taller window: it gets the room between the lines, and scrolls.
    void fitFormHeight();

    QPointer<LMSCreateClassLeftPartViewNew> m_topPartView;
    QFuture<void> m_formReady;
    QLabel *m_topSplitter = nullptr;
    QLabel *m_bottomSplitter = nullptr;
    CreateClassBottomButtonGroup *m_bottomButtonGroup = nullptr;
};

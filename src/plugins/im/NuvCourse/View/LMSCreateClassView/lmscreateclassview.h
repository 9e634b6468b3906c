#pragma once

#include "NuvWidgets/viewbase.h"

#include <QPointer>

class CreateClassBottomButtonGroup;
class LMSCreateClassLeftPartView;
class NuvWebView;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class WaitingSpinnerWidget;

// The window content of the first-generation create-class dialog: the form on the left, a web
// view on the right, a thin line above and below them, the bottom bar and a loading spinner
// over the whole. It builds and hands out these widgets and is ready once its form is.
class LMSCreateClassView : public ViewBase
{
public:
    explicit LMSCreateClassView(QWidget *parent = nullptr);
    ~LMSCreateClassView() override;

    LMSCreateClassLeftPartView *getLeftPartView() const;
    NuvWebView *getWebView() const;
    CreateClassBottomButtonGroup *getBottomButtonGroup() const;

    void showLoading(const QString &text);
    void stopLoading();

private:
    QVBoxLayout *m_mainLayout = nullptr;
    QPointer<QWidget> m_rootWidget;
    QPointer<QLabel> m_topSplitter;
    QPointer<QWidget> m_contentRow;
    QPointer<LMSCreateClassLeftPartView> m_leftPartView;
    QPointer<NuvWebView> m_webView;
    QPointer<QLabel> m_bottomSplitter;
    QPointer<CreateClassBottomButtonGroup> m_bottomButtonGroup;
    QPointer<WaitingSpinnerWidget> m_spinner;
};

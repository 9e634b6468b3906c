#pragma once

#include "NuvWidgets/viewbase.h"

#include <QString>

class CreateClassBottomButtonGroup;
class LMSCreateClassLeftPartViewNew;
class NuvWebView;
class QHBoxLayout;
class QLabel;
class QResizeEvent;
class QVBoxLayout;
class WaitingSpinnerWidget;

// The window content of the new-style create-class form: the form between two grey lines, the
// bottom bar with the draft and publish buttons, and a loading spinner over everything. It is
// ready once its form is.
class LMSCreateClassViewNew : public ViewBase
{
    Q_OBJECT
public:
    explicit LMSCreateClassViewNew(QWidget *parent = nullptr);
    ~LMSCreateClassViewNew() override;

    LMSCreateClassLeftPartViewNew *getLeftPartView() const;
    CreateClassBottomButtonGroup *getBottomButtonGroup() const;
    // Always null: this container shows no web page.
    NuvWebView *getWebView() const;

    void showLoading(const QString &text);
    void stopLoading();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initLayout();
    void initStyle();
    void initReadiness();

    QVBoxLayout *m_rootLayout = nullptr;
    QWidget *m_contentWidget = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QLabel *m_topSplitter = nullptr;
    QWidget *m_formHolder = nullptr;
    QHBoxLayout *m_formHolderLayout = nullptr;
    LMSCreateClassLeftPartViewNew *m_leftPartView = nullptr;
    NuvWebView *m_webView = nullptr;
    QLabel *m_bottomSplitter = nullptr;
    CreateClassBottomButtonGroup *m_bottomButtonGroup = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
};

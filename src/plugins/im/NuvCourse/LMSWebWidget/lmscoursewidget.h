#pragma once

#include "NuvWidgets/nuvwebview.h"

#include <QWidget>

class LMSWebWidget;
class WeChatServerAccountTipWidget2;
struct DateLessonWeChatNotice;

// A course's learning-management tab: the service-account notice (when the service says so)
// above the course's pages. The host loads the pages through getLMSWebWidget.
class LMSCourseWidget : public QWidget
{
    Q_OBJECT
public:
    enum {
        WeChatTipHeight = 46,
    };

    LMSCourseWidget(quint64 schoolId, quint64 courseId, QWidget *parent = nullptr, bool showWeChatTip = true,
                    NuvWebView::Theme theme = NuvWebView::ThemeLight);
    ~LMSCourseWidget() override;

    LMSWebWidget *getLMSWebWidget() const { return m_webWidget; }
    WeChatServerAccountTipWidget2 *weChatTip() const { return m_weChatTip; }
    // The notice now follows the membership of this cluster; asks the service again.
    void chatWith(quint64 clusterId);

private slots:
    void onWeChatServerAccountTipWidgetClosed();

private:
    void processWeChatAccountTip();
    void onWeChatAccountTipReply(const DateLessonWeChatNotice &notice);

    LMSWebWidget *m_webWidget = nullptr;
    WeChatServerAccountTipWidget2 *m_weChatTip = nullptr;
    quint64 m_clusterId = 0;
    const bool m_showWeChatTip;
};

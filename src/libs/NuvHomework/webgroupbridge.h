#pragma once

#include "NuvWidgets/websubwindowbridge.h"

#include <QString>

// The bridge of the class-group pages ("group"): the page tells the window which group of a
// course the user chose, as the JSON text it keeps for the course pages.
class WebGroupBridge : public WebSubWindowBridge
{
    Q_OBJECT
public:
    explicit WebGroupBridge(NuvWebView *webView, QObject *parent = nullptr);
    ~WebGroupBridge() override;

public slots:
    // Called by the page.
    void selectGroup(const QString &groupJson);

signals:
    void signalGroupSelected(const QString &groupJson);
};

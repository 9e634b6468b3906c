#pragma once

#include "globalwebbridge.h"

#include <functional>

// The bridge of a page shown in a window of its own: the page may ask the window to close.
class WebSubWindowBridge : public GlobalWebBridge
{
    Q_OBJECT
public:
    // The kind of window a bridge serves: a course's own web window, or a classroom's.
    enum EnFromType {
        EnFromNone = 0,
        EnFromCourseWindow = 1,
        EnFromClassroomWindow = 2,
    };
    Q_ENUM(EnFromType)

    explicit WebSubWindowBridge(NuvWebView *webView, QObject *parent = nullptr);
    ~WebSubWindowBridge() override;

    // What closing the window does (besides signalCloseWindow), and where data the page keeps under
    // a key goes; the window that shows the page sets them.
    void setCloseWindwoFunc(const std::function<void()> &func);
    void setSetCbKeyDataFunc(const std::function<void(const QString &)> &func);

public slots:
    // Called by the page.
    void closeWindow();

signals:
    void signalCloseWindow();

protected:
    // Hands the text to the key-data function, when one is set.
    void callSetCbKeyDataFunc(const QString &data) const;

private:
    std::function<void()> m_closeWindowFunc;
    std::function<void(const QString &)> m_setCbKeyDataFunc;
};

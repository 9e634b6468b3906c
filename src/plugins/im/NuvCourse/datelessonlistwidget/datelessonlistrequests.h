#pragma once

#include <QString>

#include <functional>
#include <memory>

class NuvNetworkResult;
class QObject;

// The service-account notice above the date's lessons: shown when "display" reads as 1 (a number or
// a decimal text, of any width). A failed or missing reply shows nothing.
struct DateLessonWeChatNotice
{
    bool ok = false;
    bool display = false;
    QString content;
    int networkError = 0;
    int errorNo = 0;
};

// The date lesson list's request and the reader of its reply.
class DateLessonListRequests
{
public:
    using WeChatNoticeCallback = std::function<void(const DateLessonWeChatNotice &)>;

    // A null result counts as a failure.
    static DateLessonWeChatNotice readWeChatNotice(const std::shared_ptr<NuvNetworkResult> &result);

    // A form post of {"UID", "source": 1} to "/zero-user-wx/public/checkDisplay" on the web base,
    // read by readWeChatNotice. The callback runs once on the context's thread, not at all once the
    // context has died.
    static void requestWeChatNotice(quint64 uid, QObject *context, WeChatNoticeCallback callback);

private:
    DateLessonListRequests() = delete;
};

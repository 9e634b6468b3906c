#pragma once

#include <QtGlobal>

#include <functional>

class QObject;
struct DateLessonWeChatNotice;

// The course tab's request of the service-account notice.
class LMSCourseRequests
{
public:
    using WeChatNoticeCallback = std::function<void(const DateLessonWeChatNotice &)>;

    // A url-encoded post of {"UID", "source"} to "/zero-user-wx/public/checkDisplay" on the service
    // API base. The callback runs once on the context's thread, not at all once it has died.
    static void requestWeChatNotice(quint64 uid, int source, QObject *context, WeChatNoticeCallback callback);

private:
    LMSCourseRequests() = delete;
};

#pragma once

#include "NuvUtils/getkejianbanshuurlhttppod.h"
#include "nuv_async/nuv_async.h"

#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include <memory>

class LMSWebWindow;
class NuvNetworkResult;
class QObject;
class QWidget;

// The courseware-and-blackboard page of a lesson: a learning-management page in a floating web
// window, whose address the class-file share service gives and the local cache keeps per lesson.
class ClassDetailUtils
{
public:
    // What the window is opened with.
    struct WindowParamPod
    {
        int m_width = 0;
        int m_height = 0;
        QPointer<QWidget> m_parent;
        bool m_hasParent = false;  // a parent that has died since means: open nothing
        quint64 m_schoolId = 0;
        quint64 m_courseId = 0;
    };

    using ShareUrlAnswer = QPair<GetKeJianBanShuUrlHttpPod, std::shared_ptr<NuvNetworkResult>>;
    using ShareUrlPromise = nuv_async::SharedPromise<ShareUrlAnswer>;

    // Opens the page of the lesson: from the cached address, else after asking the share service
    // (the answer is handled on the guard's thread, and dropped once the guard has died). A failed
    // request shows nothing. Only an address of our own services opens in the window (with the
    // "lmsWidget" bridge) and is cached; any other opens in the system browser and is not kept.
    static void showKeJianBanShuWebPage(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                        QPointer<QObject> guard, QWidget *parent, int width, int height);

    // Asks the share service for the lesson's page address; the promise's futures yield the reply
    // record and the network result, completed on the network thread.
    static QSharedPointer<ShareUrlPromise> requestKeJianBanShuShareUrl(quint64 lessonId);

    // Opens the address (fromLms=1 added to its query, made absolute against the web base) in a
    // new floating web window and answers it; null when the address is not of our own services and
    // went to the system browser instead.
    static LMSWebWindow *openKeJianBanShuWindow(const WindowParamPod &params, const QString &url);

    // The share service's path.
    static QString shareUrlPath();

private:
    ClassDetailUtils() = delete;
};

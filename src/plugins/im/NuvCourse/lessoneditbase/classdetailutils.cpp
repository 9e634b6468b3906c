/*
 * Opens a lesson's web page in a floating window, taking its address from a local cache or, on a
 * miss, from a web service. Both routes end in openKeJianBanShuWindow, which adds a query flag,
 * makes the address absolute and chooses between the embedded window and the system browser. Only
 * the asynchronous route writes to the cache, and only after that function has returned a window.
 * The class keeps no state: what the late reply needs travels in the captured WindowParamPod and
 * ids.
 */
#include "classdetailutils.h"

#include "nuvcourselog/nuvcourselog.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvHomework/lmsbridge.h"
#include "NuvHomework/lmswebwindow.h"
#include "NuvUtils/handydatabaseserviceutil.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvutils.h"
#include "NuvWidgets/nuvmodal.h"
#include "NuvWidgets/nuvwebview.h"

#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

namespace {

const int kTitleHeight = 50;
const char kBridgeName[] = "lmsWidget";

} // namespace

QString ClassDetailUtils::shareUrlPath()
{
    return QStringLiteral("/classroom/app/classFile/getShareUrl");
}

void ClassDetailUtils::showKeJianBanShuWebPage(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                               QPointer<QObject> guard, QWidget *parent, int width, int height)
{
    // Gathered before the cache lookup because both routes need it. The callback holds a copy, in
    // which the QPointer turns null by itself if the parent is destroyed while the request runs.
    WindowParamPod params;
    params.m_width = width;
    params.m_height = height;
    params.m_parent = parent;
    params.m_hasParent = parent != nullptr;
    params.m_schoolId = schoolId;
    params.m_courseId = courseId;

    QString cached;
    // A cache hit with an empty string counts as a miss, so the service is asked again.
    if (HandyDataBaseServiceUtil::getKeJianBanShuUrl(schoolId, courseId, lessonId, cached) && !cached.isEmpty()) {
        openKeJianBanShuWindow(params, cached);
        return;
    }

    // The returned pointer is dropped at the end of this statement; the promise lives on because
    // the network callback has captured it.
    requestKeJianBanShuShareUrl(lessonId)->getFuture().then(
        guard, [params, schoolId, courseId, lessonId](const ShareUrlAnswer &answer) {
            const QString url = answer.first.m_url;
            if (!answer.second || !answer.second->isSuccess() || url.isEmpty()) {
                qCInfo(nuvCourseLog) << "oops failed get kejian banshu url" << schoolId << courseId << lessonId;
                return;
            }
            // By now m_parent is null both for a window that never had a parent and for one whose
            // parent died; m_hasParent tells them apart, and only the first may still open.
            if (params.m_hasParent && !params.m_parent)
                return;
            // Kept as the service gave it; an address of another host is never kept.
            if (openKeJianBanShuWindow(params, url))
                HandyDataBaseServiceUtil::setKeJianBanShuUrl(schoolId, courseId, lessonId, url);
        });
}

QSharedPointer<ClassDetailUtils::ShareUrlPromise> ClassDetailUtils::requestKeJianBanShuShareUrl(quint64 lessonId)
{
    const QString path = shareUrlPath();
    // A path beginning with "http", in whatever case, is used whole. The present one begins with a
    // slash, so it is put straight after the CDN address with no second slash between them.
    const QString address = path.toLower().startsWith(QLatin1String("http"))
                                ? path
                                : QStringLiteral("%1%2%3").arg(NuvHttpManager::getDynamicCdn(),
                                                               path.startsWith(QLatin1Char('/')) ? QString()
                                                                                                 : QStringLiteral("/"),
                                                               path);
    auto promise = QSharedPointer<ShareUrlPromise>::create();
    // The id goes as decimal text because a quint64 may exceed 2^53, above which a JSON number
    // held as a double is no longer exact.
    const QMap<QString, QVariant> fields{
        {QStringLiteral("classId"), QString::number(lessonId)},
        {QStringLiteral("lang"), NuvSettings::instance(QString())->getWebUseLang()},
    };
    // No executor is given, so this callback must not touch widgets; it only completes the
    // promise, and the caller's then() moves the answer to the guard's thread.
    NuvNetworkUtil::instance()->getPostByJsonTask(QUrl(address), fields)->run().then(
        static_cast<nuv_async::Executor *>(nullptr), [promise](const std::shared_ptr<NuvNetworkResult> &result) {
            promise->setTry(nuv_async::Try<ShareUrlAnswer>(
                ShareUrlAnswer(GetKeJianBanShuUrlHttpPod(result->getDataJsonObject()), result)));
        });
    return promise;
}

LMSWebWindow *ClassDetailUtils::openKeJianBanShuWindow(const WindowParamPod &params, const QString &url)
{
    QUrl withFlag(url, QUrl::TolerantMode);
    QUrlQuery query(withFlag);
    // The pair is appended and existing ones stay: "?a=1" becomes "?a=1&fromLms=1". The cache
    // keeps the address without the flag, so reopening does not pile up copies of it.
    query.addQueryItem(QStringLiteral("fromLms"), QStringLiteral("1"));
    withFlag.setQuery(query);
    // The host check and the load both use this final form, so what is checked is exactly what is
    // opened.
    const QString address =
        NuvHttpManager::formatStaticUrl(withFlag.toString(), NuvEngine::CoreEngine::instance()->getWebBase());

    // The page gets a native bridge, so it has to be one of ours; the rest is the system browser's.
    if (!NuvWebView::isTrustedUrl(QUrl(address))) {
        qCInfo(nuvCourseLog) << "kejian banshu page of school" << params.m_schoolId << "course" << params.m_courseId
                             << "is not on our hosts; opened in the system browser";
        NuvModal::openExternalUrl(QUrl(address));
        // The null also keeps showKeJianBanShuWebPage from caching this address.
        return nullptr;
    }

    // The size is passed as text, not as a product: 800 by 600 gives "800*600".
    const QJsonObject config{
        {QStringLiteral("applicationModality"), false},
        {QStringLiteral("url"), address},
        {QStringLiteral("titleHeight"), kTitleHeight},
        {QStringLiteral("centerPosition"), QStringLiteral("parent")},
        {QStringLiteral("windowStretchable"), true},
        {QStringLiteral("titleMargins"), QStringLiteral("100,250")},
        {QStringLiteral("distinctKey"), QStringLiteral("url")},
        {QStringLiteral("newUrl"), address},
        {QStringLiteral("useNativeCloseButton"), false},
        {QStringLiteral("banDbclickSwitchNormalMax"), false},
        {QStringLiteral("size"), QStringLiteral("%1*%2").arg(params.m_width).arg(params.m_height)},
    };

    auto *window = new LMSWebWindow(LMSWebWindow::EnThemeLight, params.m_parent, false, true);
    window->changeToFloatWindow(config);
    // Resizing comes before centring, because the centred position depends on the final size.
    NuvUtils::resizeDialogSizeInScreen(window, params.m_width, params.m_height, nullptr, false);
    NuvUtils::moveWidgetCenterInScreen(window);

    auto *bridge = new LMSBridge(QString::number(params.m_schoolId), QString::number(params.m_courseId),
                                 window->webView(), window, false, nullptr);
    bridge->setDealRealTimeUpdate(true);
    bridge->setIsLMSWidget(true);
    window->addWebBridge(bridge, QLatin1String(kBridgeName));
    QObject::connect(bridge, &LMSBridge::signalLoadingStateChange, window, &LMSWebWindow::onLoadingStateChange);
    QObject::connect(bridge, &LMSBridge::signalLoadConfigRecevied, window, &LMSWebWindow::signalLoadConfigReceived);

    // Loading starts only once the bridge is registered and its signals are connected; started
    // earlier, the page could look for a bridge that is not there yet or report a state nobody
    // receives.
    window->loadUrl(address);
    window->raiseAndShow(false);
    return window;
}

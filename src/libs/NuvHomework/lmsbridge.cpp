#include "lmsbridge.h"

#include "lmswebwindow.h"

#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvwebview.h"

#include <QMetaMethod>
#include <QWidget>

#include <utility>

namespace {

// A page that never subscribes keeps no more than this of the pushes sent to it.
constexpr int kMaxHeldPushes = 32;

LMSBridge::CourseClassWindowHandler &courseClassWindowHandler()
{
    static LMSBridge::CourseClassWindowHandler handler;
    return handler;
}

// The web window that holds the view (the nearest one up the parents), else its top-level window.
QWidget *pageWindowOf(NuvWebView *view)
{
    if (!view)
        return nullptr;
    for (QWidget *widget = view->parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *window = qobject_cast<LMSWebWindow *>(widget))
            return window;
    }
    return view->window();
}

} // namespace

LMSBridge::LMSBridge(const QString &schoolId, const QString &courseId, NuvWebView *webView, QObject *parent,
                     bool inClassroom, QWidget *ownerWidget)
    : WebSubWindowBridge(webView, parent)
    , m_schoolId(schoolId)
    , m_courseId(courseId)
    , m_inClassroom(inClassroom)
    , m_ownerWidget(ownerWidget)
{
    if (webView)
        connect(webView, &NuvWebView::signalPageChannelAttached, this, &LMSBridge::onPageChannelAttached);
}

LMSBridge::~LMSBridge() = default;

LMSBridge *LMSBridge::setDealRealTimeUpdate(bool on)
{
    m_dealRealTimeUpdate = on;
    return this;
}

bool LMSBridge::dealRealTimeUpdate() const
{
    return m_dealRealTimeUpdate;
}

LMSBridge *LMSBridge::setDealMessagePush(bool on)
{
    m_dealMessagePush = on;
    return this;
}

bool LMSBridge::dealMessagePush() const
{
    return m_dealMessagePush;
}

LMSBridge *LMSBridge::setIsListWebview(bool on)
{
    m_isListWebview = on;
    return this;
}

bool LMSBridge::isListWebview() const
{
    return m_isListWebview;
}

LMSBridge *LMSBridge::setIsLMSWidget(bool on)
{
    m_isLMSWidget = on;
    return this;
}

bool LMSBridge::isLMSWidget() const
{
    return m_isLMSWidget;
}

void LMSBridge::setIsMyExam(bool on)
{
    m_isMyExam = on;
}

bool LMSBridge::isMyExam() const
{
    return m_isMyExam;
}

bool LMSBridge::isInClassroom() const
{
    return m_inClassroom;
}

void LMSBridge::setSchoolId(const QString &schoolId)
{
    m_schoolId = schoolId;
}

void LMSBridge::setCourseId(const QString &courseId)
{
    m_courseId = courseId;
}

QString LMSBridge::getSchoolId() const
{
    return m_schoolId;
}

QString LMSBridge::getCourseId() const
{
    return m_courseId;
}

void LMSBridge::loadingStateChange(bool loading)
{
    emit signalLoadingStateChange(loading);
}

void LMSBridge::loadConfig(const QJsonObject &config)
{
    emit signalLoadConfigRecevied(config);
}

void LMSBridge::setCbKeyData(const QString &data)
{
    emit signalSetCbKeyData(data, QString());
}

void LMSBridge::onMessagePush(const QJsonDocument &message, bool notify, bool replay)
{
    const QString text = QString::fromUtf8(message.toJson(QJsonDocument::Compact));
    // Behind held pushes that are still to go, so that the page hears them in order.
    if (m_pageSubscribed && m_heldPushes.isEmpty()) {
        emit signalMessagePush(text, notify, replay);
        return;
    }
    if (m_heldPushes.size() >= kMaxHeldPushes)
        m_heldPushes.removeFirst();
    m_heldPushes.append({text, notify, replay});
}

void LMSBridge::connectNotify(const QMetaMethod &signal)
{
    WebSubWindowBridge::connectNotify(signal);
    if (m_pageSubscribed || signal != QMetaMethod::fromSignal(&LMSBridge::signalMessagePush))
        return;
    m_pageSubscribed = true;
    // Inside the channel's connect: the held pushes go once it has returned.
    QMetaObject::invokeMethod(this, &LMSBridge::sendHeldPushes, Qt::QueuedConnection);
}

void LMSBridge::onPageChannelAttached()
{
    // What the page before never took is not for the new one.
    m_heldPushes.clear();
    m_pageSubscribed = false;
}

void LMSBridge::sendHeldPushes()
{
    // A push sent from here may lead to another load: take the list first.
    const QVector<HeldPush> held = std::exchange(m_heldPushes, {});
    for (const HeldPush &push : held)
        emit signalMessagePush(push.message, push.notify, push.replay);
}

void LMSBridge::onCbKeyData(const QString &cbKey, const QString &cbKeyData, const QString &expand,
                            const QString &courseOpData, const QString &response)
{
    emit signalCbKeyData(cbKey, cbKeyData, expand, courseOpData, response);
}

LMSBridge::CourseClassWindowHandler LMSBridge::setCourseClassWindowHandler(const CourseClassWindowHandler &handler)
{
    CourseClassWindowHandler previous = courseClassWindowHandler();
    courseClassWindowHandler() = handler;
    return previous;
}

void LMSBridge::openCourseClassWindow(const QString &params, const QString &courseOpData)
{
    // A copy: the handler may replace itself while it runs.
    const CourseClassWindowHandler handler = courseClassWindowHandler();
    if (!handler)
        return;
    auto context = QSharedPointer<OpaqueCommonPod>::create(QVariant::fromValue(static_cast<QObject *>(this)));
    handler(params, courseOpData, m_schoolId.toULongLong(), m_courseId.toULongLong(), pageWindowOf(webView()),
            context);
}

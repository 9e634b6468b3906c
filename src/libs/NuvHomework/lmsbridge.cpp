#include "lmsbridge.h"

#include "lmswebwindow.h"

#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvwebview.h"

#include <QWidget>

namespace {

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
    emit signalMessagePush(QString::fromUtf8(message.toJson(QJsonDocument::Compact)), notify, replay);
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

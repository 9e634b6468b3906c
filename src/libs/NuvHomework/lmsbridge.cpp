#include "lmsbridge.h"

#include <QWidget>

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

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

void LMSBridge::setDealRealTimeUpdate(bool on)
{
    m_dealRealTimeUpdate = on;
}

bool LMSBridge::dealRealTimeUpdate() const
{
    return m_dealRealTimeUpdate;
}

void LMSBridge::setIsLMSWidget(bool on)
{
    m_isLMSWidget = on;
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

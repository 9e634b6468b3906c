#include "lmswebwidget.h"

#include "CefControl/qcefwebpage.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvHomework/lmsbridge.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/statestore.h"
#include "nuvcourselog.h"

#include <QUrl>

namespace {

QString percentEncoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The school's settings are asked for so that the pages find them held; nothing here reads them.
void warmSchoolSettings(quint64 schoolId)
{
    Org::SchoolSettingManager::getInstance()->getShoolSettingInfo(schoolId, false);
}

} // namespace

LMSWebWidget::LMSWebWidget(quint64 schoolId, quint64 courseId, QWidget *parent, NuvWebView::Theme theme)
    : LMSWebWindow(theme, parent, false, false)
    , m_courseId(courseId)
    , m_schoolId(schoolId)
{
    setObjectName(QStringLiteral("LMSWebWidget"));
    setEmbedded(true);
    warmSchoolSettings(schoolId);

    NuvWebView *view = webView();
    view->setAcceptDrops(true);
    // The course pages bring their own look: the light background whatever the window's theme.
    view->setTheme(NuvWebView::ThemeLight);

    const QString school = QString::number(schoolId);
    const QString course = QString::number(courseId);
    m_bridge = new LMSBridge(school, course, view, this, false, nullptr);
    m_bridge->setDealRealTimeUpdate(true)->setDealMessagePush(true)->setIsListWebview(true)->setIsLMSWidget(true);
    view->registerObject(m_bridge, QStringLiteral("lmsWidget"));
    connect(this, &LMSWebWindow::signalCbKeyData, m_bridge, &LMSBridge::onCbKeyData);
    view->registerObject(new LMSBridge(school, course, view, this, false, nullptr), QStringLiteral("myHomework"));
    view->registerObject(new LMSBridge(school, course, view, this, false, nullptr), QStringLiteral("myExam"));

    connect(StateStore::instance(), &StateStore::signalRealTimeUpdate, this,
            [this](QSharedPointer<AppendixDataPod> push, bool, bool replay) {
                if (!replay)
                    return;
                m_pushSeen = false;
                m_pendingPush = push;
            });
    connect(view, &NuvWebView::signalPageLoadFinished, this, [this] {
        m_pageLoaded = true;
        checkAndClearExpiredPushDataPod(true);
        if (m_loadFinishedCallback) {
            const std::function<void()> callback = std::move(m_loadFinishedCallback);
            m_loadFinishedCallback = nullptr;
            callback();
        }
    });
}

LMSWebWidget::~LMSWebWidget() = default;

void LMSWebWidget::loadUrl(quint64 courseId, const QString &role, quint64 schoolId, const QString &extraQuery)
{
    const QString path = QStringLiteral("client/lms/desktop/course/list?courseId=%1&role=%2%3")
                             .arg(QString::number(courseId), percentEncoded(role), extraQuery);
    loadPage(CourseListPage, courseId, role, schoolId, path);
}

void LMSWebWidget::loadUrl(const QString &url)
{
    m_pageLoaded = false;
    webView()->setUrl(QUrl(url));
}

void LMSWebWidget::loadScoreUrl(quint64 courseId, const QString &role, quint64 schoolId, const QString &extraQuery)
{
    const QString segment = role == QLatin1String("student") ? QStringLiteral("student") : QStringLiteral("teacher");
    const QString path = QStringLiteral("client/lms/desktop/score/%3?courseId=%1&role=%2%4")
                             .arg(QString::number(courseId), percentEncoded(role), segment, extraQuery);
    loadPage(ScorePage, courseId, role, schoolId, path);
}

void LMSWebWidget::loadTeachPlanUrl(quint64 courseId, quint64 schoolId)
{
    const QString path = QStringLiteral("/client/lmsquarne/teach-plan/pc?courseId=%1&uid=%2")
                             .arg(QString::number(courseId),
                                  QString::number(NuvEngine::CoreEngine::instance()->getCurrentUid()));
    loadPage(TeachPlanPage, courseId, m_role, schoolId, path);
}

void LMSWebWidget::loadPage(PageKind kind, quint64 courseId, const QString &role, quint64 schoolId,
                            const QString &pagePath)
{
    if (kind == CourseListPage)
        m_loadFinishedCallback = nullptr;
    m_courseId = courseId;
    m_schoolId = schoolId;
    warmSchoolSettings(schoolId);
    const QString course = QString::number(courseId);
    webView()->setCourseId(course);
    m_role = role;
    m_bridge->setSchoolId(QString::number(schoolId));
    m_bridge->setCourseId(course);

    m_pagePath = pagePath;
    QString url = NuvUtils::urlSplicing({NuvEngine::CoreEngine::instance()->getWebBase(), m_pagePath});
    NuvUtils::handleToDebugUrlForFrontEnd(m_pagePath, url);
    m_pageLoaded = false;
    webView()->setUrl(QUrl(url));

    if (kind == CourseListPage) {
        // The path only: the query names the course and the viewer.
        qCInfo(nuvCourseLog).noquote() << "list webview load url"
                                       << QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
        checkAndClearExpiredPushDataPod(false);
    }
}

bool LMSWebWidget::loaded() const
{
    return webView() && !webView()->url().isEmpty();
}

void LMSWebWidget::onMessagePush(const QJsonDocument &message, bool notify, bool replay)
{
    m_bridge->onMessagePush(message, notify, replay);
}

void LMSWebWidget::runJs(const QString &script)
{
    webView()->webPage()->runJavaScript(script);
}

void LMSWebWidget::setCallbackWhenPageLoadFinished(std::function<void()> callback)
{
    if (m_pageLoaded) {
        if (callback)
            callback();
        return;
    }
    m_loadFinishedCallback = std::move(callback);
}

void LMSWebWidget::resetToBlankPage()
{
    m_schoolId = 0;
    loadUrl(QStringLiteral("about:blank"));
}

QJsonObject LMSWebWidget::jsonStrConvertToJsonObject(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonObject();
    return document.object();
}

void LMSWebWidget::checkAndClearExpiredPushDataPod(bool deliver)
{
    // A push stored before the current load began is out of date for the page now loading.
    if (m_pushSeen)
        m_pendingPush.reset();
    m_pushSeen = true;
    if (!deliver || !m_pendingPush || !m_pendingPush->header || !m_bridge)
        return;
    const quint64 pushCourseId = m_pendingPush->header->courseId;
    if (pushCourseId == m_courseId) {
        m_bridge->onMessagePush(QJsonDocument(m_pendingPush->body), false, true);
    } else {
        qCInfo(nuvCourseLog).noquote() << "msg push mismatch courseId" << m_courseId << pushCourseId;
    }
    m_pendingPush.reset();
}

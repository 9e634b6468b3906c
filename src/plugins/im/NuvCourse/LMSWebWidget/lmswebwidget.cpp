/*
 * Shows a course's pages (list, score, teaching plan) in an embedded web view and opens the class
 * form in its own window. The three page loaders each build a path and meet in loadPage, which
 * updates the ids and the bridge before it sets the address. A replayed push waits in
 * m_pendingPush until a load finishes and reaches the bridge only if its course is the current
 * one. The class window takes a separate path: it is built from the request's url and kept in a
 * process-wide registry, so that a repeated request finds the open window instead of building a
 * second.
 */
#include "lmswebwidget.h"

#include "CefControl/qcefwebpage.h"
#include "Model/LMSCreateClassModel/lmscreateclassservicemodel.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvHomework/lmsbridge.h"
#include "NuvUtils/composekey.h"
#include "NuvUtils/customedeventfilter.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvUtils/statestore.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmodal.h"
#include "Presenter/CreateClassViewModel/lmscreateclassviewmodel.h"
#include "View/LMSCreateClassViewNew/lmscreateclassviewnew.h"
#include "asyncfuture/asyncfuture.h"
#include "nuvcourselog/nuvcourselog.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVector>

namespace {

// A class window opened for the pages, as the registry keeps it.
struct ClassWindowEntry
{
    // The registry owns nothing: these pointers turn null when the window or its form is deleted,
    // and a null dialog is how a later request sees that the window is gone.
    QPointer<NuvCustomNormalDialog> dialog;
    QPointer<LMSCreateClassViewNew> view;
    // The page windows that receive the form's results; a window that died is skipped.
    QSharedPointer<QVector<QPointer<LMSWebWindow>>> wiredWindows;
    QPointer<LMSCreateClassServiceModel> model;
};

// Keyed by (school, course of the form, activity text, whether there is an activity, nothing).
// An entry stays after its window closed, until a request for its key finds it gone.
QMap<ComposeKey, ClassWindowEntry> &classWindows()
{
    // Created on first use and shared by all callers, so a window opened from one page is also
    // found by a request from another.
    static QMap<ComposeKey, ClassWindowEntry> windows;
    return windows;
}

constexpr int kClassDialogType = 4;
constexpr int kClassWindowWidth = 578;
constexpr int kClassWindowHeight = 720;

enum ClassProcessFlag {
    ClassInProgress = 1,
    ClassReplay = 2,
};

// These are plain connections: a second call for the same pair would deliver each result twice.
// Callers therefore either have a new model or check isWired first.
void wireFormResults(LMSCreateClassServiceModel *model, LMSWebWindow *window)
{
    QObject::connect(model, &LMSCreateClassServiceModel::sigSetCourseOpData, window, &LMSWebWindow::setCourseOpData);
    QObject::connect(model, &LMSCreateClassServiceModel::sigSetCbKeyData, window, &LMSWebWindow::setCbKeyData);
}

// A pointer that has turned null matches nothing, not even a null window.
bool isWired(const QVector<QPointer<LMSWebWindow>> &windows, const LMSWebWindow *window)
{
    for (const QPointer<LMSWebWindow> &wired : windows) {
        if (wired && wired == window)
            return true;
    }
    return false;
}

// The class dialog has WA_DeleteOnClose by the time this runs, so closing it also deletes it; a
// caller should not use the dialog afterwards.
void closeClassDialog(NuvCustomNormalDialog *dialog)
{
    dialog->hide();
    dialog->close();
}

// Keeps a value from breaking the query it is put in: "a&b" becomes "a%26b". The encoded bytes are
// plain ASCII, so reading them as Latin-1 loses nothing.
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
    // This bridge is the one kept: loadPage updates its ids, and pushes and the kept key data go
    // to it. The two registered further down are separate objects under their own names and do not
    // get the options set here.
    m_bridge = new LMSBridge(school, course, view, this, false, nullptr);
    m_bridge->setDealRealTimeUpdate(true)->setDealMessagePush(true)->setIsListWebview(true)->setIsLMSWidget(true);
    view->registerObject(m_bridge, QStringLiteral("lmsWidget"));
    connect(this, &LMSWebWindow::signalCbKeyData, m_bridge, &LMSBridge::onCbKeyData);
    view->registerObject(new LMSBridge(school, course, view, this, false, nullptr), QStringLiteral("myHomework"));
    view->registerObject(new LMSBridge(school, course, view, this, false, nullptr), QStringLiteral("myExam"));

    // Only a replayed push is stored, and a newer one replaces the one waiting. Clearing
    // m_pushSeen marks it as new, so the next check does not throw it away.
    connect(StateStore::instance(), &StateStore::signalRealTimeUpdate, this,
            [this](QSharedPointer<AppendixDataPod> push, bool, bool replay) {
                if (!replay)
                    return;
                m_pushSeen = false;
                m_pendingPush = push;
            });
    connect(view, &NuvWebView::signalPageLoadFinished, this, [this] {
        // Set before the callback runs, so a callback registered from now on runs at once. The
        // waiting push is delivered first, then the callback.
        m_pageLoaded = true;
        checkAndClearExpiredPushDataPod(true);
        if (m_loadFinishedCallback) {
            // Moved out and cleared before the call: the callback may start another load and
            // register a new callback, which clearing afterwards would wipe.
            const std::function<void()> callback = std::move(m_loadFinishedCallback);
            m_loadFinishedCallback = nullptr;
            callback();
        }
    });
}

LMSWebWidget::~LMSWebWidget() = default;

void LMSWebWidget::loadUrl(quint64 courseId, const QString &role, quint64 schoolId, const QString &extraQuery)
{
    // All values go into one arg call because inserted text is not searched for markers again. A
    // role with a space is encoded with "%20", which a chain of arg calls could take for a place
    // marker.
    const QString path = QStringLiteral("client/lms/desktop/course/list?courseId=%1&role=%2%3")
                             .arg(QString::number(courseId), percentEncoded(role), extraQuery);
    loadPage(CourseListPage, courseId, role, schoolId, path);
}

// Goes straight to the address: the course, role and bridge ids stay as they were, and a waiting
// callback is kept and runs when this page finishes.
void LMSWebWidget::loadUrl(const QString &url)
{
    m_pageLoaded = false;
    webView()->setUrl(QUrl(url));
}

void LMSWebWidget::loadScoreUrl(quint64 courseId, const QString &role, quint64 schoolId, const QString &extraQuery)
{
    // Only the exact text "student" gets the student page; every other role, an empty one
    // included, gets the teacher page. The query still carries the role as given, so course 12
    // with role "assistant" gives "score/teacher?courseId=12&role=assistant".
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
    // This page has no role in its query, so the current role is passed back in and stays
    // unchanged.
    loadPage(TeachPlanPage, courseId, m_role, schoolId, path);
}

void LMSWebWidget::loadPage(PageKind kind, quint64 courseId, const QString &role, quint64 schoolId,
                            const QString &pagePath)
{
    // A list load drops the callback still waiting for an earlier page, so a callback meant for
    // the list has to be set after loadUrl. The score and teaching plan loads keep it.
    if (kind == CourseListPage)
        m_loadFinishedCallback = nullptr;
    m_courseId = courseId;
    m_schoolId = schoolId;
    warmSchoolSettings(schoolId);
    const QString course = QString::number(courseId);
    webView()->setCourseId(course);
    m_role = role;
    // The ids go in before setUrl, so that the new page's first calls to this bridge already find
    // its own course and school.
    m_bridge->setSchoolId(QString::number(schoolId));
    m_bridge->setCourseId(course);

    m_pagePath = pagePath;
    QString url = NuvUtils::urlSplicing({NuvEngine::CoreEngine::instance()->getWebBase(), m_pagePath});
    NuvUtils::handleToDebugUrlForFrontEnd(m_pagePath, url);
    // Cleared before the address is set, so that a callback registered during the load waits for
    // the new page instead of running at once.
    m_pageLoaded = false;
    webView()->setUrl(QUrl(url));

    if (kind == CourseListPage) {
        // The path only: the query names the course and the viewer.
        qCInfo(nuvCourseLog).noquote() << "list webview load url"
                                       << QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
        // Delivers nothing yet; it marks a push that is already stored as seen. When the load
        // finishes, the second check drops that push, while one that came in during the load is
        // still new and is delivered.
        checkAndClearExpiredPushDataPod(false);
    }
}

bool LMSWebWidget::loaded() const
{
    // True once the view has an address, even while the page is still loading; m_pageLoaded is
    // what tells that a load has finished.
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
    // With the page already loaded no further finish signal is due, so the callback runs right
    // here. Otherwise it waits in a single slot, and a later call replaces it.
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

// Invalid JSON and valid JSON that is not an object, such as an array, both give an empty object,
// so callers need to test only for emptiness.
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
    // Without delivery the push stays stored. One that has no header is not delivered either, as
    // its course cannot be told, and the next check drops it unless a newer push has taken its
    // place.
    if (!deliver || !m_pendingPush || !m_pendingPush->header || !m_bridge)
        return;
    const quint64 pushCourseId = m_pendingPush->header->courseId;
    // The widget may have moved to another course since the push came in. A push for another
    // course is logged and then dropped, not kept for a later load.
    if (pushCourseId == m_courseId) {
        m_bridge->onMessagePush(QJsonDocument(m_pendingPush->body), false, true);
    } else {
        qCInfo(nuvCourseLog).noquote() << "msg push mismatch courseId" << m_courseId << pushCourseId;
    }
    m_pendingPush.reset();
}

void LMSWebWidget::openCourseClassWindowImpl(const QString &params, const QString &courseOpData, quint64 schoolId,
                                             quint64 courseId, QWidget *parent,
                                             QSharedPointer<OpaqueCommonPod> context)
{
    openCourseClassWindowImplMVP(params, courseOpData, schoolId, courseId, parent, std::move(context));
}

void LMSWebWidget::openCourseClassWindowImplMVP(const QString &params, const QString &courseOpData,
                                                quint64 schoolId, quint64 courseId, QWidget *parent,
                                                QSharedPointer<OpaqueCommonPod> context)
{
    // The request and the page's data carry the user's course data: the log names their parts only.
    const QJsonObject request = jsonStrConvertToJsonObject(params);
    if (request.isEmpty()) {
        qCInfo(nuvCourseLog) << "class window: the request is not a JSON object with members; nothing opens";
        return;
    }
    const QString pageUrl = request.value(QStringLiteral("url")).toString();
    const QUrl address(pageUrl);
    const QUrlQuery query(address);
    const QString queryCourse = query.queryItemValue(QStringLiteral("courseId"));
    // The text is kept beside the number because a missing activityId and "0" both convert to 0,
    // yet only the first means a new class. For example,
    // "?courseId=12&activityId=34&processFlag=1" edits activity 34 of course 12, and the flag is
    // used only for the log.
    const QString activityText = query.queryItemValue(QStringLiteral("activityId"));
    const int processFlag = query.queryItemValue(QStringLiteral("processFlag")).toInt();
    const quint64 activityId = activityText.toULongLong();
    const bool hasActivity = !activityText.isEmpty();
    QStringList itemNames;
    for (const QPair<QString, QString> &item : query.queryItems())
        itemNames << item.first;
    qCInfo(nuvCourseLog).noquote() << "class window page" << address.path();
    qCInfo(nuvCourseLog).noquote() << "class window items" << itemNames.join(QLatin1Char(',')) << "activity"
                                   << hasActivity << " isIng" << (processFlag == ClassInProgress) << " isReplay"
                                   << (processFlag == ClassReplay);
    qCInfo(nuvCourseLog) << "class window course" << courseId << "school" << schoolId;
    const QString title = hasActivity ? qtTrId("ID_lmsCreateCourse_EditCourse")
                                      : qtTrId("ID_lmsCreateCourse_CreateCourse");

    // Null when the parent is not a page window; the form still opens, but its results are then
    // wired to no page.
    auto *pageWindow = qobject_cast<LMSWebWindow *>(parent);
    LMSBridge *bridge = context ? qobject_cast<LMSBridge *>(context->value(1).value<QObject *>()) : nullptr;
    // The form saves in the query's course: the window of that course is the one to raise.
    const quint64 formCourseId = queryCourse.isEmpty() ? courseId : queryCourse.toULongLong();
    // With school 5, course 12 and no activity, every request to create a class maps to one
    // window, while editing activity 34 has a window of its own.
    const ComposeKey key(schoolId, formCourseId, activityText, hasActivity, QVariant());

    QMap<ComposeKey, ClassWindowEntry> &windows = classWindows();
    const auto found = windows.find(key);
    if (found != windows.end()) {
        ClassWindowEntry &entry = found.value();
        if (entry.dialog) {
            // The open form takes the data of the latest request, in place of what the earlier one
            // gave it.
            if (entry.model)
                entry.model->setCourseOpData(courseOpData);
            if (!entry.wiredWindows)
                entry.wiredWindows = QSharedPointer<QVector<QPointer<LMSWebWindow>>>::create();
            // Several pages can ask for the same form, and each is wired once. The isWired test is
            // what keeps a repeated request from connecting the same page again.
            if (pageWindow && entry.model && !isWired(*entry.wiredWindows, pageWindow)) {
                // Page windows that have died are null by now; they are removed here so that the
                // list does not grow with each page that comes and goes.
                entry.wiredWindows->removeAll(QPointer<LMSWebWindow>());
                entry.wiredWindows->append(pageWindow);
                wireFormResults(entry.model, pageWindow);
            }
            // A window whose form is not ready yet shows when it is.
            if (entry.view && entry.view->isUIInitialized()) {
                NuvModal::show(entry.dialog);
                entry.dialog->raise();
                entry.dialog->activateWindow();
            }
            return;
        }
        // The window of this entry is gone, so the entry is removed and a new window is built
        // below under the same key.
        windows.erase(found);
    }

    LMSCreateClassViewNew *view = nullptr;
    LMSCreateClassServiceModel *model = nullptr;
    std::tie(view, model, std::ignore) = createEditWidgetMVPNew(formCourseId, schoolId, activityId, pageUrl, parent);
    view->setAttribute(Qt::WA_DeleteOnClose);
    if (model) {
        model->setCourseOpData(courseOpData);
        if (pageWindow) {
            wireFormResults(model, pageWindow);
            // Unique: a page window of our own hands its kept data to its main bridge already.
            if (bridge)
                QObject::connect(pageWindow, &LMSWebWindow::signalCbKeyData, bridge, &LMSBridge::onCbKeyData,
                                 Qt::UniqueConnection);
        }
    }

    auto *dialog = new NuvCustomNormalDialog(kClassDialogType, nullptr, Qt::WindowFlags(), nullptr, false);
    dialog->setObjectName(QStringLiteral("LMSCourseClassWindow"));
    // Replaces the view that createEditWidgetMVPNew set, now that the window around the form
    // exists.
    if (model)
        model->setOnlyUseAsParentView(dialog);
    auto wired = QSharedPointer<QVector<QPointer<LMSWebWindow>>>::create();
    // Without a page window this adds a null entry, which isWired passes over and the next wiring
    // removes.
    wired->append(pageWindow);
    // Registered before the form is ready, so that a second request made meanwhile finds this
    // window and does not build a twin.
    windows.insert(key, ClassWindowEntry{dialog, view, wired, model});

    dialog->setSendCloseStatus(true);
    if (QHBoxLayout *titleLayout = dialog->titleBarLayout5())
        titleLayout->setContentsMargins(24, 16, 16, 16);
    NuvUtils::styleBold(dialog->getTitle5());

    if (QWidget *mainWindow = NuvUtils::getSettledMainWindow()) {
        const QPointer<NuvCustomNormalDialog> guard(dialog);
        // The class window closes along with the main window. The filter returns false so that the
        // main window's close event goes on as usual, and the dialog is closed from the event
        // queue, by which time it may already be gone, hence the guard.
        new CustomedEventFilter(
            mainWindow,
            [guard](QObject *, QEvent *) {
                QMetaObject::invokeMethod(
                    qApp, [guard] {
                        if (guard)
                            closeClassDialog(guard);
                    },
                    Qt::QueuedConnection);
                return false;
            },
            {QEvent::Close}, dialog);
        const QPointer<LMSCreateClassViewNew> viewGuard(view);
        // Covers a main window that is destroyed without a close event. The dialog is the
        // connection's context, so the lambda does not run once the dialog is gone; the form has
        // its own guard because it can go earlier.
        QObject::connect(
            mainWindow, &QObject::destroyed, dialog,
            [dialog, viewGuard] {
                closeClassDialog(dialog);
                if (viewGuard)
                    viewGuard->deleteLater();
            },
            Qt::QueuedConnection);
    }
    if (model) {
        // The model decides when the window goes: the title bar's close button only calls onClose
        // on the model, and the dialog closes here when the model emits signalViewClosed.
        QObject::connect(model, &ServiceBase::signalViewClosed, dialog, [dialog] { closeClassDialog(dialog); });
        // The model may be gone by the click (it goes with the form).
        const QPointer<LMSCreateClassServiceModel> modelGuard(model);
        QObject::connect(dialog, &NuvCustomNormalDialog::closeBtnClicked, qApp, [modelGuard] {
            if (modelGuard)
                modelGuard->onClose(true);
        });
    }

    dialog->setCenterWidget(view, true);
    dialog->setTitleText(title);
    dialog->setCurrentFixSize(kClassWindowWidth, kClassWindowHeight);
    // Deletion on close is what turns the registry's dialog pointer null, so that the next request
    // for the key builds a new window.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Shown once the form is ready; a form that can never be ready takes its window along, so
    // that the next request builds a new one.
    AsyncFuture::observe(view->getUIInitializedFuture())
        .subscribe(dialog, [dialog] { NuvModal::show(dialog); }, [dialog] { closeClassDialog(dialog); });
}

LMSWebWidget::ClassForm LMSWebWidget::createEditWidgetMVPNew(quint64 courseId, quint64 schoolId, quint64 activityId,
                                                             const QString &url, QWidget *parent)
{
    // The view comes first because the model needs its web view and the view model needs both. All
    // three are handed back, and the view is passed last to the other two.
    auto *view = new LMSCreateClassViewNew(parent);
    auto *model = new LMSCreateClassServiceModel(schoolId, courseId, activityId, url, view->getWebView(), view);
    model->setOnlyUseAsParentView(view);
    auto *viewModel = new LMSCreateClassViewModel(view, static_cast<CreateClassModel *>(model), view);
    // Started last, once the model and its parent view are in place, because it begins filling the
    // form from the url.
    viewModel->initByUrl(schoolId, url);
    return ClassForm(view, model, viewModel);
}

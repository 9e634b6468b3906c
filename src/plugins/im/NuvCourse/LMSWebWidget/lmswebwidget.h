#pragma once

#include "NuvHomework/lmswebwindow.h"
#include "NuvWidgets/nuvwebview.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSharedPointer>
#include <QString>

#include <functional>
#include <tuple>

class LMSBridge;
class LMSCreateClassServiceModel;
class LMSCreateClassViewModel;
class LMSCreateClassViewNew;
class OpaqueCommonPod;
struct AppendixDataPod;

// A course's learning-management pages (its activity list, scores and teaching plan) embedded
// in the client. The pages reach three bridges ("lmsWidget", "myHomework", "myExam"); a
// real-time push that arrives while a page loads is handed to it once it has loaded.
class LMSWebWidget : public LMSWebWindow
{
    Q_OBJECT
public:
    LMSWebWidget(quint64 schoolId, quint64 courseId, QWidget *parent = nullptr,
                 NuvWebView::Theme theme = NuvWebView::ThemeLight);
    ~LMSWebWidget() override;

    // The course's activity list. The role goes into the address percent-encoded; extraQuery is
    // appended as it stands, so the caller brings its own separator ("&unit=2").
    void loadUrl(quint64 courseId, const QString &role, quint64 schoolId, const QString &extraQuery);
    // Any address, unchanged: the view decides whether it may be shown here.
    void loadUrl(const QString &url);
    // The course's score page: the student's when the role is exactly "student", else the
    // teacher's. Role and extraQuery as for the activity list.
    void loadScoreUrl(quint64 courseId, const QString &role, quint64 schoolId, const QString &extraQuery);
    void loadTeachPlanUrl(quint64 courseId, quint64 schoolId);

    quint64 getCourseId() const { return m_courseId; }
    quint64 getSchoolId() const { return m_schoolId; }
    // A view is there and shows an address (true already while that address loads).
    bool loaded() const;

    void onMessagePush(const QJsonDocument &message, bool notify, bool replay);
    void runJs(const QString &script);
    // Runs the callback once at the end of the next load, or at once when the last load has
    // finished. An activity-list load drops a callback registered before it.
    void setCallbackWhenPageLoadFinished(std::function<void()> callback);
    // Shows "about:blank"; the course, the held push and the callback stay.
    void resetToBlankPage();

    // A page's request for the native class form: params is a JSON object whose "url" is the
    // page's form address (its query names "courseId", and "activityId" for an edit);
    // courseOpData goes to the form as it is. One window per school, course and activity (one
    // for creating per school and course): a repeated request raises it. The results of the form
    // go back to the page window when it is an LMSWebWindow, and from there to the asking bridge
    // (the first value of the context). The window shows once its form is ready.
    static void openCourseClassWindowImpl(const QString &params, const QString &courseOpData, quint64 schoolId,
                                          quint64 courseId, QWidget *parent,
                                          QSharedPointer<OpaqueCommonPod> context);
    static void openCourseClassWindowImplMVP(const QString &params, const QString &courseOpData, quint64 schoolId,
                                             quint64 courseId, QWidget *parent,
                                             QSharedPointer<OpaqueCommonPod> context);

protected:
    static QJsonObject jsonStrConvertToJsonObject(const QString &text);

private:
    enum PageKind {
        CourseListPage,
        ScorePage,
        TeachPlanPage,
    };

    using ClassForm = std::tuple<LMSCreateClassViewNew *, LMSCreateClassServiceModel *, LMSCreateClassViewModel *>;
    static ClassForm createEditWidgetMVPNew(quint64 courseId, quint64 schoolId, quint64 activityId, const QString &url,
                                            QWidget *parent);

    void loadPage(PageKind kind, quint64 courseId, const QString &role, quint64 schoolId, const QString &pagePath);
    void checkAndClearExpiredPushDataPod(bool deliver);

    quint64 m_courseId = 0;
    quint64 m_schoolId = 0;
    QString m_role;
    QString m_pagePath;
    LMSBridge *m_bridge = nullptr;
    QSharedPointer<AppendixDataPod> m_pendingPush;
    bool m_pushSeen = false;
    // Cleared when a load starts, set when it ends: the view's address changes before that.
    bool m_pageLoaded = false;
    std::function<void()> m_loadFinishedCallback;
};

#pragma once

#include "NuvWidgets/websubwindowbridge.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <functional>

class OpaqueCommonPod;
class QWidget;

// The bridge of a learning-management page ("lmsWidget" in its window): the page reads the school
// and course it belongs to and tells the window when it has loaded and how to look.
class LMSBridge : public WebSubWindowBridge
{
    Q_OBJECT
public:
    // inClassroom: the page is shown inside a classroom; ownerWidget: the widget that shows it
    // when that is not the view's window.
    LMSBridge(const QString &schoolId, const QString &courseId, NuvWebView *webView, QObject *parent,
              bool inClassroom, QWidget *ownerWidget);
    ~LMSBridge() override;

    // Opens the native class form a page asks for: the page's request (JSON text) and its
    // course-operation data, the bridge's school and course, the page's window (the web window
    // that holds the bridge's view, else the view's top-level window) and a context whose first
    // value is the asking bridge (a QObject*).
    using CourseClassWindowHandler =
        std::function<void(const QString &params, const QString &courseOpData, quint64 schoolId, quint64 courseId,
                           QWidget *pageWindow, QSharedPointer<OpaqueCommonPod> context)>;
    // One handler for the process, set by the host (this library cannot reach the form); an empty
    // one makes the pages' requests do nothing. Returns the previous handler.
    static CourseClassWindowHandler setCourseClassWindowHandler(const CourseClassWindowHandler &handler);

    // The setters return the bridge, so that they chain.
    // Whether the page is to hear the session's real-time updates.
    LMSBridge *setDealRealTimeUpdate(bool on);
    bool dealRealTimeUpdate() const;
    // Whether the page is to hear the session's message pushes (onMessagePush).
    LMSBridge *setDealMessagePush(bool on);
    bool dealMessagePush() const;
    // Whether the page is a course's list page (it lists activities and scores).
    LMSBridge *setIsListWebview(bool on);
    bool isListWebview() const;
    // Whether the page is a learning-management widget page (a course's LMS pages) or an exam page.
    LMSBridge *setIsLMSWidget(bool on);
    bool isLMSWidget() const;
    void setIsMyExam(bool on);
    bool isMyExam() const;
    bool isInClassroom() const;

    // The school and course of the page shown now (decimal): a view's next page may be another
    // course's.
    void setSchoolId(const QString &schoolId);
    void setCourseId(const QString &courseId);

    Q_INVOKABLE QString getSchoolId() const;
    Q_INVOKABLE QString getCourseId() const;

public slots:
    // Called by the page: it is (or is no longer) loading its content.
    void loadingStateChange(bool loading);
    // Called by the page: the look it asks of its window.
    void loadConfig(const QJsonObject &config);
    // Called by the page: data to keep under a key for the course pages (signalled with an empty
    // key: the page names none).
    void setCbKeyData(const QString &data);
    // A push of the session for the page: handed on through signalMessagePush. A page that is
    // loading has not subscribed yet: its pushes are held until it does, then sent once, in order;
    // the next page drops what the page before never took.
    void onMessagePush(const QJsonDocument &message, bool notify, bool replay);
    // What the window keeps for its pages changed: handed on through signalCbKeyData.
    void onCbKeyData(const QString &cbKey, const QString &cbKeyData, const QString &expand,
                     const QString &courseOpData, const QString &response);
    // Called by the page: create a class (or edit one) in the native form, see
    // setCourseClassWindowHandler.
    void openCourseClassWindow(const QString &params, const QString &courseOpData);

signals:
    void signalLoadingStateChange(bool loading);
    void signalLoadConfigRecevied(const QJsonObject &config);
    // The page's data (JSON text) and its key.
    void signalSetCbKeyData(const QString &data, const QString &cbKey);
    // To the page: a push (JSON text) and its two flags.
    void signalMessagePush(const QString &message, bool notify, bool replay);
    // To the page: the window's kept data.
    void signalCbKeyData(const QString &cbKey, const QString &cbKeyData, const QString &expand,
                         const QString &courseOpData, const QString &response);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    struct HeldPush
    {
        QString message;
        bool notify;
        bool replay;
    };
    void onPageChannelAttached();
    void sendHeldPushes();

    QString m_schoolId;
    QString m_courseId;
    const bool m_inClassroom;
    QPointer<QWidget> m_ownerWidget;
    bool m_dealRealTimeUpdate = false;
    bool m_dealMessagePush = false;
    bool m_isListWebview = false;
    bool m_isLMSWidget = false;
    bool m_isMyExam = false;
    // Whether the page shown now has subscribed to signalMessagePush; true while no page of ours
    // is loading (the page's channel is the signal's only receiver).
    bool m_pageSubscribed = true;
    QVector<HeldPush> m_heldPushes;
};

#pragma once

#include "enpublishtag.h"

#include "Model/CreateClassModel/createclassservicemodel.h"

#include <QFuture>
#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class NuvWebView;
class ResponsePod;

// The service model of the learning-management dialog that creates a class (an activity) of a
// course or edits one. Over the shared create-class model it keeps the course-operation data of
// the page that opened the dialog, drives the OK button, asks before unsaved changes are dropped,
// and saves: the class goes to "lms/app/activity/class/create" or ".../update" as one form post,
// a failure is shown in a warning box (the dialog stays open with the input), a success is
// reported back to the page (sigSetCourseOpData, then sigSetCbKeyData) and closes the dialog.
//
// One save at a time: while a save is in flight a second one is ignored and the OK button is
// off; the reply turns it back on. The futures of the saves finish with whether the class was
// saved. GUI thread only.
class LMSCreateClassServiceModel : public CreateClassServiceModel
{
    Q_OBJECT
public:
    using ClassParams = QMap<QString, QString>;

    static const char kCreatePath[];
    static const char kUpdatePath[];

    // The unit name comes from the page address ("unitName", encoded twice by the page).
    LMSCreateClassServiceModel(quint64 schoolId, quint64 courseId, quint64 classId, const QString &pageUrl,
                               NuvWebView *webView, QObject *parent = nullptr);
    ~LMSCreateClassServiceModel() override;

    // The page's text that is sent back with every result.
    void setCourseOpData(const QString &data);
    QString courseOpData() const { return m_courseOpData; }
    // The container's web view, kept for the page; may be null.
    NuvWebView *webView() const;

    // The bottom bar's two buttons: save as draft (tag 0) and publish (tag 2).
    QFuture<QVariant> saveDraft();
    QFuture<QVariant> publish();
    // Checks and dispatches one save: false when nothing could be sent or the save failed, true
    // when it succeeded or there was nothing to send (an ended class left as it was).
    QFuture<QVariant> submitClass(EnPublishTag tag);
    bool isSubmitting() const { return m_submitting; }

    // true asks first where unsaved input would be lost; false closes at once. Answers 0.
    QVariant onClose(QVariant value) override;
    void onInputChanged() override;

    void updateOkBtnStatus() override;
    // Emits signalOkBtnStatusChanged every time, also with an unchanged value.
    void setOkBtnEnabled(bool enabled);
    bool isOkBtnEnabled() const { return m_okBtnEnabled; }

    // The outcome of the last update reply.
    int lastNetworkError() const { return m_lastNetworkError; }
    int lastErrorNo() const { return m_lastErrorNo; }
    QString lastErrorText() const { return m_lastErrorText; }

    // The parameters of the create and update posts; finished when returned.
    QFuture<ClassParams> buildCourseClassParams(EnPublishTag tag);
    // The parameters as the post sends them, after the signing step.
    QFuture<QVariantMap> prepareCourseClassRequest(EnPublishTag tag);
    // "clusterRole" and "classRole" of the signed-in user, when a member of the course.
    void appendMemberRoles(ClassParams &params, quint64 courseId) const;

signals:
    void sigSetCourseOpData(const QString &data, const QString &response);
    void sigSetCbKeyData(const QString &data, const QString &cbKey);
    // Declared for the page windows' wiring; not emitted by this model.
    void signalCbKeyData(const QString &cbKey, const QString &cbKeyData, const QString &expand,
                         const QString &courseOpData, const QString &response);
    void signalSetCourseClassConfigInfo(const QString &params);
    void signalOkBtnStatusChanged(bool enabled);
    void signalOkBtnTextChanged(const QString &text);

protected:
    QFuture<QVariant> addLesson(EnPublishTag tag);
    QFuture<QVariant> editLesson(EnPublishTag tag);
    QFuture<QVariant> editPlayback(EnPublishTag tag);
    // The posts finish with whether the reply reported success.
    QFuture<bool> postCreateCourseClass(const QVariantMap &params);
    QFuture<bool> postUpdateCourseClass(const QVariantMap &params);

private:
    // Editing a class that has neither started nor ended (any status but in progress or ended).
    bool isEditNotStartedOrUnknown() const;
    QFuture<QVariant> dispatchSubmit(EnPublishTag tag);
    QFuture<QVariant> editClass(EnPublishTag tag);
    void endSubmit();
    // Writes what the next form offers: the class mode, the lesson length, the seats, the
    // options and the unit of this course.
    void rememberChoices();
    bool onAddCourseClassFinished(quint64 classId, int networkError, int errorNo, const QString &errorText,
                                  const QVariantMap &params, const QSharedPointer<ResponsePod> &reply);
    bool onEditCourseClassFinished(int networkError, int errorNo, const QString &errorText,
                                   const QVariantMap &params, const QSharedPointer<ResponsePod> &reply);
    bool processEditCourseClassResult(const QVariantMap &params, const QSharedPointer<ResponsePod> &reply);
    void notifyCourseOpResult(const QVariantMap &params, const QSharedPointer<ResponsePod> &reply);
    void announceCreatedClass(quint64 classId, const QVariantMap &params);
    // Shows a modal warning; false when this model did not survive it.
    bool warn(const QString &text);
    void closeOnce();

    QString m_courseOpData;
    QPointer<NuvWebView> m_webView;
    int m_lastNetworkError = 0;
    int m_lastErrorNo = 1;
    QString m_lastErrorText;
    bool m_closed = false;
    bool m_okBtnEnabled = false;
    bool m_submitting = false;
    // For the log only: the address without its query (it may carry tokens).
    QString m_pagePath;
};

/*
 * Sends the web API's calls as posts and hands each reply to a callback as a ResponsePod. A
 * request method fills a field map, postApiAction() or postApiActionWithFile() puts the action
 * name into the address, and runPost() sets the options, picks the thread for the callback and
 * starts the task. A plain QObject stands for each request while it runs; callers get a QPointer
 * to it, and it is deleted once the reply arrives. The functions at the end build JSON text and
 * full addresses and send nothing.
 */
#include "nuvhttpmanager.h"

#include "commonpostparampod.h"
#include "coreengineutil.h"
#include "courserarudorfo.h"
#include "nuvbaseurls.h"
#include "nuvjson.h"
#include "nuvnetworkresult.h"
#include "nuvnetworkutil.h"
#include "responsepod.h"
#include "uploadbytearrayparam.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QVariant>
#include <QSysInfo>
#include <QThread>
#include <QUrl>

// Form post to a path of the web API, with optional progress reports. postApiAction() comes
// through here too, with a path that names the action.
QPointer<QObject> NuvHttpManager::noSetHeaderCommonPost(const QVariantMap &params,
                                                        ResponseCallback callback,
                                                        const QString &path,
                                                        QSharedPointer<CommonPostParamPod> postParam,
                                                        ProgressCallback progress)
{
    const auto task = NuvNetworkUtil::instance()->getPostByUrlEncodeTask(QUrl(CoreEngineUtil::formatUrl(path)), params);
    return runPost(task, std::move(callback), std::move(postParam), std::move(progress));
}

// Common end of the form posts and the uploads. The task must be valid and not yet started: its
// options, guard and progress handler are all set before run(). The callback and the progress
// function run on the thread of the request object, not necessarily on the caller's.
QPointer<QObject> NuvHttpManager::runPost(const std::shared_ptr<NuvNetworkTask> &task, ResponseCallback callback,
                                          QSharedPointer<CommonPostParamPod> postParam, ProgressCallback progress)
{
    // The options are copied, so later changes to the caller's object do not reach this request; a
    // null pointer means the defaults.
    const CommonPostParamPod options = postParam ? *postParam : CommonPostParamPod();
    const QPointer<QObject> guard = options.m_context;
    // Kept apart from the pointer because a null QPointer alone cannot tell "no context was given"
    // from "the context has died". Only the second must silence the callback.
    const bool guarded = options.hasContext();

    // The limit is applied in 64 bits before the cast to int: 5000000000 becomes 2147483647 and
    // does not wrap to some other number.
    task->setTimeoutMs(int(qMin<quint64>(options.m_timeoutMs, quint64(INT_MAX))));
    task->setHighPriority(options.m_highPriority);
    task->setFollowRedirects(options.m_followRedirects);
    if (guarded)
        task->setGuard(guard);

    // The request object lives on the thread where the reply is handed on; it is deleted there
    // right after, so a continuation bound to it always runs once.
    QThread *target = guarded && guard ? guard->thread()
                      : QCoreApplication::instance() ? QCoreApplication::instance()->thread()
                                                     : QThread::currentThread();
    // The target is the context's thread while the context lives, otherwise the application's
    // thread, and the calling thread only when there is no application object. The request object
    // gets no parent, because an object with a parent cannot be moved to another thread.
    auto *request = new QObject;
    request->setObjectName(QStringLiteral("NuvHttpRequest"));
    // Only the thread an object lives on may move it away, so this comes before the task can use
    // the object. Queued calls to it then run on the target thread.
    request->moveToThread(target);

    // Without a progress function no handler is installed, and such a request queues no progress
    // events.
    if (progress) {
        // The handler only queues a call, so the progress function runs on the request object's
        // thread whichever thread the task reports from. It captures copies, since it outlives
        // this function's local variables.
        task->setProgressHandler([request, guard, guarded, progress](qint64 done, qint64 total,
                                                                     bool upload) {
            // Progress always comes before the reply, so the request object is still alive.
            QMetaObject::invokeMethod(
                request,
                [guard, guarded, progress, done, total, upload]() {
                    // Tested when the queued call runs, because the context can die between
                    // queueing and delivery.
                    if (guarded && !guard)
                        return;
                    // A negative count is raised to 0, since as an unsigned number -1 would read
                    // as 18446744073709551615. The total is passed on unchanged, so a negative
                    // total reaches the function as it is.
                    progress(qulonglong(qMax<qint64>(done, 0)),
                             QVariantMap{{QStringLiteral("upload"), upload},
                                         {QStringLiteral("bytesTotal"), total}});
                },
                Qt::QueuedConnection);
        });
    }

    // The lambda captures no pointer to the manager, only the request object and copies of what it
    // needs.
    task->run(QPointer<QObject>(request), [request, guard, guarded, callback](NuvNetworkTask::ResultPtr result) {
        // Comes first so that the object is released on each path below, also when the context is
        // gone or no callback was given. The deletion waits for the event loop, so the object
        // still exists while the callback runs.
        request->deleteLater();
        // A context that was given and has died drops the reply silently; a request without a
        // context passes this test.
        if (guarded && !guard)
            return;
        // The reply is handed over in a shared pointer, so the callback may keep it after
        // returning.
        if (callback)
            callback(QSharedPointer<ResponsePod>::create(*result));
    });
    // Returned as a QPointer, which turns null when the request object is deleted. A caller must
    // therefore test it before each use.
    return request;
}

// Sends an action with one picture attached, or as a plain form post when there is no picture. The
// action name is in the address in both cases, and the callback and options are treated alike.
QPointer<QObject> NuvHttpManager::postApiActionWithFile(const QString &action, const QVariantMap &fields,
                                                        const QString &partName, const QByteArray &bytes,
                                                        ResponseCallback callback,
                                                        QSharedPointer<CommonPostParamPod> postParam)
{
    // No bytes means no picture: the same fields go out as a form post, without an empty file
    // part.
    if (bytes.isEmpty())
        return postApiAction(action, fields, std::move(callback), std::move(postParam));
    // The part name "cover" gives the file name "cover.png". The bytes are declared as PNG without
    // being looked at, so the caller has to supply PNG data.
    auto part = QSharedPointer<UploadByteArrayParam>::create(partName, partName + QStringLiteral(".png"),
                                                             QStringLiteral("image/png"));
    part->setResource(bytes);
    const QUrl url(CoreEngineUtil::formatUrl(apiActionPath(action)));
    // The upload takes its fields as a JSON object. Ids that the callers have already turned into
    // text stay strings there and lose no digits.
    const auto task = NuvNetworkUtil::instance()->getUploadTask(url, QJsonObject::fromVariantMap(fields), part);
    // The empty ProgressCallback means that uploads started here report no progress.
    return runPost(task, std::move(callback), std::move(postParam), ProgressCallback());
}

// Percent-encoding keeps the action one query value: "a&b" becomes "action=a%26b" and does not
// start a second parameter.
QString NuvHttpManager::apiActionPath(const QString &action)
{
    return QStringLiteral("/api/velunar.api.php?action=") + QString::fromLatin1(QUrl::toPercentEncoding(action));
}

// The action goes only into the address and is not added to the posted fields. Callback and
// options pass through to runPost() unchanged.
QPointer<QObject> NuvHttpManager::postApiAction(const QString &action, const QVariantMap &fields,
                                                ResponseCallback callback,
                                                QSharedPointer<CommonPostParamPod> postParam)
{
    return noSetHeaderCommonPost(fields, std::move(callback), apiActionPath(action), std::move(postParam));
}

// Asks by user and not by school: "uid" is the only field. An id of 0 is not held back and goes
// out as "0".
QPointer<QObject> NuvHttpManager::requestGetFreeMeetingSetting(quint64 uid, ResponseCallback callback,
                                                               QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{{QStringLiteral("uid"), QString::number(uid)}};
    return postApiAction(QStringLiteral("getFreeMeetingSetting"), fields, std::move(callback), std::move(postParam));
}

// membersJson must already be JSON text. It is posted as an ordinary string field and is neither
// parsed nor checked here.
QPointer<QObject> NuvHttpManager::requestCreateFreeMeeting(quint64 sid, const QString &membersJson,
                                                           const QString &roomName, ResponseCallback callback,
                                                           QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("members"), membersJson},
        {QStringLiteral("roomName"), roomName},
    };
    return postApiAction(QStringLiteral("createFreeMeeting"), fields, std::move(callback), std::move(postParam));
}

// The school id is the whole request; its field name is written in capitals, "SID", unlike "uid"
// and "classId".
QPointer<QObject> NuvHttpManager::requestGetSchoolAuthInfo(quint64 sid, ResponseCallback callback,
                                                           QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{{QStringLiteral("SID"), QString::number(sid)}};
    return postApiAction(QStringLiteral("getSchoolAuthInfo"), fields, std::move(callback), std::move(postParam));
}

// The course goes under "courseId" here, while the public class requests further down call it
// "clientCourseId"; the two names must not be mixed up when a request is copied.
QPointer<QObject> NuvHttpManager::requestGetCourseStudentNum(quint64 sid, quint64 courseId, ResponseCallback callback,
                                                             QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("courseId"), QString::number(courseId)},
    };
    return postApiAction(QStringLiteral("getCourseStudentNum"), fields, std::move(callback), std::move(postParam));
}

// serialNumber is not posted. It is kept in the callback's wrapper and handed back with the reply,
// so a caller with several requests under way can tell which one was answered.
QPointer<QObject> NuvHttpManager::requestAddMeetingClassStudent(quint64 sid, quint64 courseId, quint64 classId,
                                                                const QString &membersJson,
                                                                const QString &serialNumber,
                                                                SerialResponseCallback callback,
                                                                QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("courseId"), QString::number(courseId)},
        {QStringLiteral("classId"), QString::number(classId)},
        {QStringLiteral("members"), membersJson},
    };
    return postApiAction(
        QStringLiteral("addMeetingClassStudent"), fields,
        [serialNumber, callback = std::move(callback)](QSharedPointer<ResponsePod> reply) {
            // The wrapper itself is never empty, so the callback test in runPost() lets it
            // through. The caller's callback has to be tested here before it is called.
            if (callback)
                callback(serialNumber, reply);
        },
        std::move(postParam));
}

// visitorText is posted as it stands under "visitor"; its format is a matter between the caller
// and the server.
QPointer<QObject> NuvHttpManager::requestAddClassVisitor(quint64 sid, quint64 courseId, quint64 classId,
                                                         const QString &visitorText, ResponseCallback callback,
                                                         QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("courseId"), QString::number(courseId)},
        {QStringLiteral("classId"), QString::number(classId)},
        {QStringLiteral("visitor"), visitorText},
    };
    return postApiAction(QStringLiteral("addClassVisitor"), fields, std::move(callback), std::move(postParam));
}

// Names the class by school, course and class id together. No confirmation is asked here, so the
// caller must have settled that before.
QPointer<QObject> NuvHttpManager::requestDelCourseClass(quint64 sid, quint64 courseId, quint64 classId,
                                                        ResponseCallback callback,
                                                        QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("courseId"), QString::number(courseId)},
        {QStringLiteral("classId"), QString::number(classId)},
    };
    return postApiAction(QStringLiteral("delCourseClass"), fields, std::move(callback), std::move(postParam));
}

// extra is a value of the caller's own that is not posted; it comes back beside the reply, as
// serialNumber does in requestAddMeetingClassStudent().
QPointer<QObject> NuvHttpManager::requestAddClassStudent(const QVariant &extra, quint64 sid, quint64 courseId,
                                                         quint64 classId, const QString &studentJson,
                                                         ExtraResponseCallback callback,
                                                         QSharedPointer<CommonPostParamPod> postParam)
{
    // The student goes under "studentJson", where requestAddMeetingClassStudent() uses "members";
    // each action has its own field name.
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("courseId"), QString::number(courseId)},
        {QStringLiteral("classId"), QString::number(classId)},
        {QStringLiteral("studentJson"), studentJson},
    };
    return postApiAction(
        QStringLiteral("addClassStudent"), fields,
        [extra, callback = std::move(callback)](QSharedPointer<ResponsePod> reply) {
            // Tested here because runPost() sees only the wrapper, which is never empty.
            if (callback)
                callback(extra, reply);
        },
        std::move(postParam));
}

// Removes by a list of user ids that the caller has already written as JSON text, so one request
// can carry several.
QPointer<QObject> NuvHttpManager::requestDelClassStudent(quint64 sid, quint64 courseId, quint64 classId,
                                                         const QString &uidsJson, ResponseCallback callback,
                                                         QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("courseId"), QString::number(courseId)},
        {QStringLiteral("classId"), QString::number(classId)},
        {QStringLiteral("uids"), uidsJson},
    };
    return postApiAction(QStringLiteral("delClassStudent"), fields, std::move(callback), std::move(postParam));
}

// Posts the school id alone; the settings are left in the ResponsePod for the callback to read.
QPointer<QObject> NuvHttpManager::requestGetSchoolSetting(quint64 sid, ResponseCallback callback,
                                                          QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{{QStringLiteral("SID"), QString::number(sid)}};
    return postApiAction(QStringLiteral("getSchoolSetting"), fields, std::move(callback), std::move(postParam));
}

// Selects by user, so "uid" is posted and no "SID": the answer is not tied to one school.
QPointer<QObject> NuvHttpManager::requestGetMySchoolList(quint64 uid, ResponseCallback callback,
                                                        QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{{QStringLiteral("uid"), QString::number(uid)}};
    return postApiAction(QStringLiteral("getMySchoolList"), fields, std::move(callback), std::move(postParam));
}

// School and class id are enough here; unlike the calls that change a class, it sends no course
// id.
QPointer<QObject> NuvHttpManager::requestGetStudentComment(quint64 sid, quint64 classId, ResponseCallback callback,
                                                           QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("classId"), QString::number(classId)},
    };
    return postApiAction(QStringLiteral("getStudentComment"), fields, std::move(callback), std::move(postParam));
}

// Uses the same two ids as requestGetStudentComment() and adds studentInfo as one unparsed text
// field.
QPointer<QObject> NuvHttpManager::requestUpdateStudentComment(quint64 sid, quint64 classId, const QString &studentInfo,
                                                              ResponseCallback callback,
                                                              QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("classId"), QString::number(classId)},
        {QStringLiteral("studentInfo"), studentInfo},
    };
    return postApiAction(QStringLiteral("updateStudentComment"), fields, std::move(callback), std::move(postParam));
}

// The comment is addressed by three ids, the same that requestUpdateTeacherComment() sends, so a
// caller can read back what it wrote by passing them again.
QPointer<QObject> NuvHttpManager::requestGetTeacherComment(quint64 sid, quint64 classId, quint64 uid,
                                                          ResponseCallback callback,
                                                          QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("classId"), QString::number(classId)},
        {QStringLiteral("uid"), QString::number(uid)},
    };
    return postApiAction(QStringLiteral("getTeacherComment"), fields, std::move(callback), std::move(postParam));
}

// starNum is posted without a range check: 5 goes out as "5" and -1 as "-1". Limits have to be
// kept by the caller. An empty comment is posted as an empty field and not left out.
QPointer<QObject> NuvHttpManager::requestUpdateTeacherComment(quint64 sid, quint64 classId, quint64 uid, int starNum,
                                                             const QString &comment, ResponseCallback callback,
                                                             QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("classId"), QString::number(classId)},
        {QStringLiteral("uid"), QString::number(uid)},
        {QStringLiteral("starNum"), QString::number(starNum)},
        {QStringLiteral("comment"), comment},
    };
    return postApiAction(QStringLiteral("updateTeacherComment"), fields, std::move(callback), std::move(postParam));
}

// Posts only the school id; the folder id has to be taken from the reply by the callback.
QPointer<QObject> NuvHttpManager::requestGetTopFolderId(quint64 sid, ResponseCallback callback,
                                                       QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{{QStringLiteral("SID"), QString::number(sid)}};
    return postApiAction(QStringLiteral("getTopFolderId"), fields, std::move(callback), std::move(postParam));
}

// Posts a new public class with its cover. With empty cover bytes it becomes a form post that
// still carries coverText as "coverUrl", so a cover can be named by text alone.
QPointer<QObject> NuvHttpManager::requestCreatePublicClass(const QByteArray &cover, quint64 sid, quint64 courseId,
                                                           const QString &content,
                                                           const CommonPodsNs::_tagCourseRarudOrfo &record,
                                                           const QVariant &, bool, const QString &coverText,
                                                           ResponseCallback callback,
                                                           QSharedPointer<CommonPostParamPod> postParam)
{
    // The class has no id yet, so makeJson() gets 0 and the JSON holds "classId" as the text "0".
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("clientCourseId"), QString::number(courseId)},
        {QStringLiteral("content"), content},
        {QStringLiteral("classJson"), makeJson(0, record)},
        {QStringLiteral("coverUrl"), coverText},
    };
    return postApiActionWithFile(QStringLiteral("createPublicClass"), fields, QStringLiteral("cover"), cover,
                                 std::move(callback), std::move(postParam));
}

// Counterpart of requestCreatePublicClass() for an existing class. It goes the same way through
// the upload or form post, depending on whether new cover bytes are given.
QPointer<QObject> NuvHttpManager::requestEditPublicClass(quint64 sid, quint64 courseId, quint64 classId,
                                                         const QByteArray &cover, const QString &content,
                                                         const CommonPodsNs::_tagCourseRarudOrfo &record,
                                                         const QString &coverText, ResponseCallback callback,
                                                         QSharedPointer<CommonPostParamPod> postParam)
{
    // The class id goes out twice, as "clientClassId" and inside "classJson". Both come from the
    // same parameter, so they agree.
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("clientCourseId"), QString::number(courseId)},
        {QStringLiteral("clientClassId"), QString::number(classId)},
        {QStringLiteral("content"), content},
        {QStringLiteral("classJson"), makeJson(classId, record)},
        {QStringLiteral("coverUrl"), coverText},
    };
    return postApiActionWithFile(QStringLiteral("editPublicClass"), fields, QStringLiteral("cover"), cover,
                                 std::move(callback), std::move(postParam));
}

// Sends the full class record, but no content, cover bytes or cover text, so it goes out as a form
// post in each case.
QPointer<QObject> NuvHttpManager::requestEditPublicClassPlayback(quint64 sid, quint64 courseId, quint64 classId,
                                                                 const CommonPodsNs::_tagCourseRarudOrfo &record,
                                                                 ResponseCallback callback,
                                                                 QSharedPointer<CommonPostParamPod> postParam)
{
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("clientCourseId"), QString::number(courseId)},
        {QStringLiteral("clientClassId"), QString::number(classId)},
        {QStringLiteral("classJson"), makeJson(classId, record)},
    };
    return postApiAction(QStringLiteral("editPublicClassPlayback"), fields, std::move(callback), std::move(postParam));
}

// Uses the same action as requestEditPublicClassPlayback(), but with a much smaller "classJson":
// only three switches of the record are sent, and other values a caller has set in the record do
// not leave the client.
QPointer<QObject> NuvHttpManager::requestEditPublicClassRecording(quint64 sid, quint64 courseId, quint64 classId,
                                                                  const CommonPodsNs::_tagCourseRarudOrfo &record,
                                                                  ResponseCallback callback,
                                                                  QSharedPointer<CommonPostParamPod> postParam)
{
    // Built by hand instead of with makeJson(), which would write the whole record. The key names
    // must stay equal to those used there.
    const QVariantMap json{
        {QStringLiteral("liveEnabled"), record.liveEnabled},
        {QStringLiteral("recordWindowEnabled"), record.recordWindowEnabled},
        {QStringLiteral("playbackEnabled"), record.playbackEnabled},
    };
    const QVariantMap fields{
        {QStringLiteral("SID"), QString::number(sid)},
        {QStringLiteral("clientCourseId"), QString::number(courseId)},
        {QStringLiteral("clientClassId"), QString::number(classId)},
        {QStringLiteral("classJson"), QString::fromUtf8(NuvJson::toJson(QVariant(json)))},
    };
    return postApiAction(QStringLiteral("editPublicClassPlayback"), fields, std::move(callback), std::move(postParam));
}

// Writes the whole class record as JSON text for the "classJson" field. The class id is a separate
// parameter because creating passes 0 while editing passes the real one.
QString NuvHttpManager::makeJson(quint64 classId, const CommonPodsNs::_tagCourseRarudOrfo &record)
{
    QVariantList assistantUids;
    assistantUids.reserve(record.assistantUids.size());
    // Ids are written as strings because many JSON readers hold numbers as doubles, which are
    // exact only up to 9007199254740992; the next id, ending in 993, would be rounded. An entry
    // that is not a number becomes "0".
    for (const QVariant &uid : record.assistantUids)
        assistantUids.append(QString::number(uid.toULongLong()));

    // The map sorts itself by key, so the order of these entries has no effect. Values are written
    // even when their "...Changed" flag is false; the flag travels beside the value instead of
    // deciding whether it is sent. A new field of the record reaches the server only if it is
    // added here.
    const QVariantMap json{
        {QStringLiteral("classId"), QString::number(classId)},
        {QStringLiteral("className"), record.className},
        {QStringLiteral("startTime"), record.startTime},
        {QStringLiteral("endTime"), record.endTime},
        {QStringLiteral("teacherAccount"), record.teacherAccount},
        {QStringLiteral("teacherUid"), QString::number(record.teacherUid)},
        {QStringLiteral("includeAssistants"), record.includeAssistants},
        {QStringLiteral("assistantUidsText"), record.assistantUidsText},
        {QStringLiteral("assistantUids"), assistantUids},
        {QStringLiteral("seatCount"), record.seatCount},
        {QStringLiteral("seatChanged"), record.seatChanged},
        {QStringLiteral("resolution"), record.resolution},
        {QStringLiteral("secondaryResolution"), record.secondaryResolution},
        {QStringLiteral("liveEnabled"), record.liveEnabled},
        {QStringLiteral("recordWindowEnabled"), record.recordWindowEnabled},
        {QStringLiteral("playbackEnabled"), record.playbackEnabled},
        {QStringLiteral("recordSceneEnabled"), record.recordSceneEnabled},
        {QStringLiteral("settingsChanged"), record.settingsChanged},
        {QStringLiteral("recordOptionsEditable"), record.recordOptionsEditable},
        {QStringLiteral("autoOnstageChanged"), record.autoOnstageChanged},
        {QStringLiteral("autoOnstage"), record.autoOnstage},
        {QStringLiteral("allowInvite"), record.allowInvite},
        {QStringLiteral("reservedFlag1"), record.reservedFlag1},
        {QStringLiteral("reservedValue1"), record.reservedValue1},
        {QStringLiteral("displaySeatsChanged"), record.displaySeatsChanged},
        {QStringLiteral("displaySeats"), record.displaySeats},
        {QStringLiteral("reservedValue2"), record.reservedValue2},
        {QStringLiteral("assistantsChanged"), record.assistantsChanged},
        {QStringLiteral("omoStationBroadcast"), record.omoStationBroadcast},
        {QStringLiteral("omoStationBroadcastChanged"), record.omoStationBroadcastChanged},
        {QStringLiteral("reservedFlag2"), record.reservedFlag2},
        {QStringLiteral("reservedValue3"), record.reservedValue3},
    };
    return QString::fromUtf8(NuvJson::toJson(QVariant(json)));
}

// Describes the running program and system as a JSON text. The values are read at each call, so
// the application's name and version must be set before the first use; an unset version gives an
// empty string.
QString NuvHttpManager::getTrackJson()
{
    const QJsonObject context{
        {QStringLiteral("appName"), QCoreApplication::applicationName()},
        {QStringLiteral("appVersion"), QCoreApplication::applicationVersion()},
        {QStringLiteral("os"), QSysInfo::productType()},
        {QStringLiteral("osVersion"), QSysInfo::productVersion()},
    };
    return QString::fromUtf8(NuvJson::toJson(context));
}

// Reads the current setting at each call and keeps no copy, so a later
// NuvBaseUrls::setDynamicCdnBase() takes effect at once. The text is empty until a base has been
// set and has no trailing slash.
QString NuvHttpManager::getDynamicCdn()
{
    return NuvBaseUrls::dynamicCdnBase();
}

// Completes an address in one of three ways: it adds only a scheme, leaves a full address alone,
// or joins a relative path to the base. The order of the tests matters, since an address that
// starts with "//" has no scheme either and would otherwise be joined to the base like a path.
QString NuvHttpManager::formatStaticUrl(const QString &url, const QString &base)
{
    if (url.startsWith(QLatin1String("//"))) {
        const QString scheme = QUrl(base).scheme();
        // With an https base, "//host/a.png" gets "https:" put in front; the host of the base is
        // not used. A base without a scheme has nothing to lend, so the address is returned
        // unchanged.
        return scheme.isEmpty() ? url : scheme + QLatin1Char(':') + url;
    }
    // Any scheme counts, so "data:" and "file:" addresses are also returned untouched.
    if (!QUrl(url).scheme().isEmpty())
        return url;
    // What is left is relative, such as "img/a.png", and an empty base is passed on to joinUrl()
    // without a test here.
    return CoreEngineUtil::joinUrl(base, url);
}

#pragma once

#include "NuvUtils/nuvnetworkresult.h"
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <functional>

class QObject;
class ResponsePod;

// The rules of the free trial classroom for the user. The values are read on success only;
// a value the reply lacks, or gives as no whole int, is 0.
struct TrialClassroomSetting
{
    quint64 sid = 0;
    int meetingLengthSecs = 0;
    int maxSeats = 0;
    int remaining = 0;
    int monthlyCount = 0;
    int maxStudents = 0;
    int networkError = 0;
    int errorNo = 0;
    QString errorString;

    bool isSuccess() const { return NuvUtils::isReplySuccess(networkError, errorNo); }
};

// A started free trial classroom: its ids on success; on a refusal the seconds until the next
// free classroom may start, when the reply says so.
struct TrialClassroomCreation
{
    quint64 sid = 0;
    quint64 courseId = 0;
    quint64 classroomId = 0;
    int leftTimeSecs = 0;
    int networkError = 0;
    int errorNo = 0;
    QString errorString;

    bool isSuccess() const { return NuvUtils::isReplySuccess(networkError, errorNo); }
};

// One member of a trial classroom as the service takes it.
struct TrialClassroomMember
{
    quint64 uid = 0;
    QString account;
    QString nickname;
};

// The trial classroom dialog's requests and the readers of their replies. Each request calls its
// callback once, on the context's thread, and not at all once the context has died.
class TrialClassroomRequests
{
public:
    using SettingCallback = std::function<void(const TrialClassroomSetting &)>;
    using CreationCallback = std::function<void(const TrialClassroomCreation &)>;

    // The error number of a creation refused because the last free classroom is too recent; its
    // data holds the wait.
    static constexpr int kErrNoTooSoon = 370;

    static TrialClassroomSetting readSetting(const QSharedPointer<ResponsePod> &reply);
    static TrialClassroomCreation readCreation(const QSharedPointer<ResponsePod> &reply);
    // The "members" field: a JSON array text of {"uid" (decimal text), "account", "nickname"}.
    static QString membersJson(const QVector<TrialClassroomMember> &members);

    // NuvHttpManager::requestGetFreeMeetingSetting, read by readSetting.
    static void requestSetting(quint64 uid, QObject *context, SettingCallback callback);
    // NuvHttpManager::requestCreateFreeMeeting, read by readCreation.
    static void requestCreation(quint64 sid, const QVector<TrialClassroomMember> &members, const QString &roomName,
                                QObject *context, CreationCallback callback);

private:
    TrialClassroomRequests() = delete;
};

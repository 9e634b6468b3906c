#pragma once

#include <QFuture>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

#include <memory>

class NuvNetworkResult;
class QObject;
class ResponsePod;

// A learning-management class record as the class forms read it. Ids and times are read from a
// number or a decimal text (large ids come as text); anything else reads as 0.
struct LmsClassRecord
{
    // A reply arrived (it is kept as text for the load's diagnostics).
    bool replied = false;
    QString responseText;
    // The reply succeeded with a non-empty data object; the values below are read only then.
    bool loaded = false;
    quint64 startTime = 0;
    quint64 endTime = 0;
    quint64 bizId = 0;
    int publishFlag = 0;
    QString name;
    quint64 teacherUid = 0;
    QList<quint64> assistantUids;
    QString unitName;
    int cameraHide = 0;
    int isDc = 0;
    int isHd = 0;
    bool hasSeatNum = false;
    int seatNum = 0;
    int recordType = 0;
    int recordState = 0;
    int liveState = 0;
    int openState = 0;
    int isAllowCheck = 0;
    int isAutoOnstage = 0;
    int omoStationBroadcast = 0;
    bool allStudents = false;
};

// The students of a learning-management class; loaded only for a successful, non-empty list.
struct LmsClassStudents
{
    bool loaded = false;
    QList<quint64> studentUids;
};

// The school's service version; ok false when the request failed.
struct SchoolServiceVersion
{
    bool ok = false;
    int errorNo = 0;
    bool named = false;
    QString version;
};

// The reply to a created learning-management class: its id (0 when the reply has none) and the
// error values; a missing reply is network error -1.
struct LmsCreatedClass
{
    quint64 classId = 0;
    int networkError = 0;
    int errorNo = 0;
    QString errorString;
};

// The class forms' requests and the readers of their replies.
class CreateClassRequests
{
public:
    static LmsClassRecord readClassRecord(const QSharedPointer<ResponsePod> &reply);
    static LmsClassStudents readClassStudents(const QSharedPointer<ResponsePod> &reply);
    static LmsCreatedClass readCreatedClass(const QSharedPointer<ResponsePod> &reply);
    // A null result counts as a failure. The version may be a number or a text.
    static SchoolServiceVersion readServiceVersion(const std::shared_ptr<NuvNetworkResult> &result);

    // A form post of the fields to the web API path; the future finishes with the reply, whatever it
    // holds, on the context's thread, and never once the context has died.
    static QFuture<QSharedPointer<ResponsePod>> postLms(const QString &path, const QVariantMap &fields,
                                                        QObject *context);

private:
    CreateClassRequests() = delete;
};

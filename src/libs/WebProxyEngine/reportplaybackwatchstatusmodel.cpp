/*
 * Packs the arguments of each reporting method into a Call marked with its kind and passes it to
 * record(), the one place that stores and announces calls. The stored list grows until
 * clearCalls() empties it.
 */
#include "reportplaybackwatchstatusmodel.h"

#include "webproxylog.h"

#include "NuvUtils/opaquecommonpod.h"

namespace NuvEngine {
namespace WebProxyEngine {

ReportPlaybackWatchStatusModel::ReportPlaybackWatchStatusModel(QObject *parent)
    : QObject(parent)
{
    // So that a test's signal spy can keep the calls.
    qRegisterMetaType<Call>();
}

ReportPlaybackWatchStatusModel::~ReportPlaybackWatchStatusModel() = default;

void ReportPlaybackWatchStatusModel::setUrlToContextInfo(const QString &url, int index, quint64 lessonId,
                                                          const QString &fileId)
{
    Call call;
    call.kind = SetUrlToContextInfoCall;
    call.url = url;
    call.index = index;
    call.lessonId = lessonId;
    call.fileId = fileId;
    record(call);
}

bool ReportPlaybackWatchStatusModel::reportData(const QString &url, bool flag)
{
    Call call;
    call.kind = ReportDataCall;
    call.url = url;
    call.flag = flag;
    record(call);
    // Nothing goes out from here: never claim it did.
    qCInfo(webProxyLog) << "watch status not sent: this reporter keeps it locally";
    return false;
}

void ReportPlaybackWatchStatusModel::onPlayerStateChanged(int state, QSharedPointer<OpaqueCommonPod> pod)
{
    Call call;
    call.kind = PlayerStateChangedCall;
    call.state = state;
    // The stored copy shares ownership, so the pod stays alive at least until the call is cleared.
    call.pod = pod;
    record(call);
}

void ReportPlaybackWatchStatusModel::setRecordInfo(const VIDEO_PLAYBACK_INFO &record)
{
    Call call;
    call.kind = SetRecordInfoCall;
    call.record = record;
    // The parameter hides the method of the same name, hence this->.
    this->record(call);
}

void ReportPlaybackWatchStatusModel::record(const Call &call)
{
    // Stored before the signal goes out, so that a directly connected slot already finds the call
    // in calls().
    m_calls.append(call);
    emit callRecorded(call);
}

} // namespace WebProxyEngine
} // namespace NuvEngine

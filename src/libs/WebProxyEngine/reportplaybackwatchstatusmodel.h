#pragma once

#include "videoplaybackinfo.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class OpaqueCommonPod;

namespace NuvEngine {
namespace WebProxyEngine {

// The watch-status reporter of a playback window: told which video plays, its states and the
// progress records. Where the platform's reporter sends them is not ours to know: this one sends
// nothing, keeps every call in order for the tests (calls(), callRecorded) and says so
// (reportData answers false).
class ReportPlaybackWatchStatusModel : public QObject
{
    Q_OBJECT
public:
    enum EnCallKind {
        SetUrlToContextInfoCall,
        ReportDataCall,
        PlayerStateChangedCall,
        SetRecordInfoCall,
    };

    // One call as it came; only the members of its kind are set.
    struct Call
    {
        EnCallKind kind = SetUrlToContextInfoCall;
        QString url;                              // setUrlToContextInfo, reportData
        int index = -1;                           // setUrlToContextInfo
        quint64 lessonId = 0;                     // setUrlToContextInfo
        QString fileId;                           // setUrlToContextInfo
        bool flag = false;                        // reportData
        int state = -1;                           // onPlayerStateChanged
        QSharedPointer<OpaqueCommonPod> pod;      // onPlayerStateChanged
        VIDEO_PLAYBACK_INFO record;               // setRecordInfo
    };

    explicit ReportPlaybackWatchStatusModel(QObject *parent = nullptr);
    ~ReportPlaybackWatchStatusModel() override;

    // The video now in the player: its address, index in its list, the lesson and the file id.
    void setUrlToContextInfo(const QString &url, int index, quint64 lessonId, const QString &fileId);
    // The video at url is left (or, with the flag, the window opens again on it). False: nothing
    // was sent.
    bool reportData(const QString &url, bool flag);
    void onPlayerStateChanged(int state, QSharedPointer<OpaqueCommonPod> pod);
    void setRecordInfo(const VIDEO_PLAYBACK_INFO &record);

    QList<Call> calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

signals:
    void callRecorded(const NuvEngine::WebProxyEngine::ReportPlaybackWatchStatusModel::Call &call);

private:
    void record(const Call &call);

    QList<Call> m_calls;
};

} // namespace WebProxyEngine
} // namespace NuvEngine

Q_DECLARE_METATYPE(NuvEngine::WebProxyEngine::ReportPlaybackWatchStatusModel::Call)

#pragma once

#include "NuvWidgets/servicemodelbase.h"

#include <QFuture>
#include <QSet>
#include <QSharedPointer>

class OpaqueCommonPod;

// The process-wide bookkeeper of the classes recorded on this computer: one folder per class id
// in the user's local recording area (NuvUtils::getFixLocalRecordPath). It knows which classes
// have a recording, marks a lesson row with a red dot until the user has opened that class's
// replay once, remembers for which classes the user asked not to be reminded, and shows the
// reminder before a replay is played. Folders are read on the worker pool; every set is written
// on the GUI thread only. The marks persist under "LocalRecordVideoPersist" of the default
// settings store, the ids as exact decimal strings (numbers written by older builds are read too).
//
// A new recording announced by StateStore::signalLocalRecordVideoGenerated is checked 5 s later
// and then every 15 s until files appear, at most MaxNewRecordingChecks times (about 10 minutes).
class LocalRecordClassVideoModel : public ServiceModelBase
{
    Q_OBJECT
public:
    enum {
        FirstNewRecordingCheckMs = 5000,
        NewRecordingCheckIntervalMs = 15000,
        MaxNewRecordingChecks = 40,
    };

    static LocalRecordClassVideoModel &instance();
    ~LocalRecordClassVideoModel() override;

    // True when the class has local files and its replay was not opened yet.
    bool shouldShowRedDot(quint64 classId) const;
    // True when the class has local files and the user did not ask to be spared the reminder.
    bool shouldShowTipMsgBox(quint64 classId) const;
    void classReplayClicked(quint64 classId);
    void noTipForClass(quint64 classId);
    // Shows the reminder when needed. The future yields whether to go on to the service's
    // replay: true at once when no reminder is due; false when the box closes without the user
    // choosing the replay, or when it is destroyed another way. With a context whose first value
    // is a widget and whose second value reads false, the box shows over that widget.
    QFuture<bool> tipLocalVideoIfNeed(quint64 classId, bool hasRemoteVideo,
                                      QSharedPointer<OpaqueCommonPod> context);

    // Drops what is known and reads the stored marks and the recording area again (after the
    // signed-in user changed, or the area was set again). The data-ready future is re-armed.
    QFuture<void> reload();
    // The timing of the checks after a new-recording announcement (the host and tests shorten
    // it); values below 0 keep the current one.
    void setNewRecordingCheckTiming(int firstDelayMs, int intervalMs, int maxChecks);
    // Classes whose folder is being watched after an announcement.
    static QSet<quint64> watchedClassIds();

signals:
    void signalRarudOrfoChanged(quint64 classId);

protected:
    QFuture<void> loadConfigFromDisk();
    void saveConfigToDisk();
    QFuture<void> scanLocalVideoFiles();
    void setNeedUpdateSettings();
    void onClassReplayClicked(quint64 classId);
    bool doesClassHasLocalVideoFiles(quint64 classId) const;

private:
    LocalRecordClassVideoModel();

    void start();
    void onLocalRecordVideoGenerated(quint64 classId);
    void scheduleNewRecordingCheck(quint64 classId, int delayMs, int checksLeft);
    void runNewRecordingCheck(quint64 classId, int checksLeft);

    QSet<quint64> m_noTipClassIds;
    QSet<quint64> m_clickedClassIds;
    QSet<quint64> m_classIdsWithFiles;
    QSet<quint64> m_classIdsWithFolder;
    int m_firstCheckDelayMs = FirstNewRecordingCheckMs;
    int m_checkIntervalMs = NewRecordingCheckIntervalMs;
    int m_maxChecks = MaxNewRecordingChecks;
    // Bumped by reload: results of loads and scans started before are dropped.
    int m_generation = 0;
};

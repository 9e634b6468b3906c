#pragma once

#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>

// The records travel as shared pointers (or references), so the bus needs only their names;
// whoever emits or receives includes their headers. Queued connections need the argument types
// registered by their owners.
class OpaqueCommonPod;
namespace NuvEngine {
class ClusterID;
struct SnapshotLesson;
} // namespace NuvEngine

// The kind of room a classroom start asks for.
enum RoomType : int {
    RoomTypeLocal = 1, // preparing a classroom on this machine
    RoomTypeClass = 3, // the live classroom of a lesson
};
Q_DECLARE_METATYPE(RoomType)

// The client's signal bus: the modules emit its signals and the host acts on them (starting a
// classroom, opening a chat, routing a lesson action back to the page that handles it).
// `fromType` flags where a lesson action came from (4 and 8 the course detail page, 16 the
// course calendar; the lesson detail dialog adds 1).
class ImSignalObject : public QObject
{
    Q_OBJECT

public:
    static ImSignalObject *instance();

signals:
    // Classroom starts.
    void signalStartupClassroom(quint64 schoolId, quint64 lessonId, quint64 courseId, RoomType roomType,
                                bool firstFlag, const QString &text,
                                const QSharedPointer<OpaqueCommonPod> &pod, bool lastFlag);
    void signalStartupLocalClassroom(quint64 lessonId, quint64 courseId, quint64 schoolId,
                                     const QString &lessonName, RoomType roomType,
                                     const QSharedPointer<OpaqueCommonPod> &pod);
    void signalGuestStartupClassroom(quint64 schoolId, quint64 lessonId, quint64 courseId,
                                     const QString &visitorText);

    // Lesson actions, routed by the host back to the course main page.
    void signalEnterClassroom(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);
    void signalEnterPrepareClassroom(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);
    void signalViewClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);
    void signalPlaybackClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType,
                               const QSharedPointer<OpaqueCommonPod> &pod);
    void signalStudyReportClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType,
                                  const QSharedPointer<OpaqueCommonPod> &pod);
    void signalEvaluateClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);
    void signalKeJianBanShuClicked(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType);

    // A course was created: when (milliseconds since the epoch) and its chat cluster.
    void setCreatedCourseInfo(quint64 createdMs, const NuvEngine::ClusterID &clusterId);
    // Open the chat of a cluster; the flags and mode are the host's.
    void chatWith(const NuvEngine::ClusterID &clusterId, bool first, bool second, bool third, bool fourth);
    void chatWithAndActive(const NuvEngine::ClusterID &clusterId, int mode, bool flag);

    // Show the host's scan-to-follow popup of the service's WeChat account.
    void singalPopupWeChatScanFollow();

private:
    explicit ImSignalObject(QObject *parent = nullptr);
};

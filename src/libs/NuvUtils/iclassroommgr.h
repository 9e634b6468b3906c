#pragma once

#include <QObject>

// The host's classroom service. The host puts an object of a subclass into its object pool
// (`Extension`); the module finds it by casting the pool's objects to this class and follows
// its answer to a classroom start.
class IClassRoomMgr : public QObject
{
    Q_OBJECT

public:
    explicit IClassRoomMgr(QObject *parent = nullptr) : QObject(parent) {}
    ~IClassRoomMgr() override = default;

signals:
    // The answer to a classroom start that the module asked for on the signal bus; code 2
    // means the start is still under way.
    void startupClassroomResponse(quint64 courseId, quint64 lessonId, uint code);
};

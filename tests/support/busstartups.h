#pragma once

#include "NuvCommon/imsignalobject.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

// Header only, for the tests that link NuvCommon: what the signal bus was told to start.
namespace NuvTest {

struct Startup
{
    quint64 schoolId;
    quint64 lessonId;
    quint64 courseId;
    int roomType;
    bool firstFlag;
    QString text;
    bool podNull;
    bool lastFlag;
};

struct GuestStartup
{
    quint64 schoolId;
    quint64 lessonId;
    quint64 courseId;
    QString text;
};

// Keeps every classroom start the bus is asked for, in order, while it lives.
class BusStartups : public QObject
{
public:
    explicit BusStartups(QObject *parent = nullptr)
        : QObject(parent)
    {
        ImSignalObject *bus = ImSignalObject::instance();
        connect(bus, &ImSignalObject::signalStartupClassroom, this,
                [this](quint64 schoolId, quint64 lessonId, quint64 courseId, RoomType roomType, bool firstFlag,
                       const QString &text, const QSharedPointer<OpaqueCommonPod> &pod, bool lastFlag) {
                    startups.append(
                        {schoolId, lessonId, courseId, int(roomType), firstFlag, text, pod.isNull(), lastFlag});
                });
        connect(bus, &ImSignalObject::signalGuestStartupClassroom, this,
                [this](quint64 schoolId, quint64 lessonId, quint64 courseId, const QString &text) {
                    guests.append({schoolId, lessonId, courseId, text});
                });
    }

    void clear()
    {
        startups.clear();
        guests.clear();
    }

    QList<Startup> startups;
    QList<GuestStartup> guests;
};

} // namespace NuvTest

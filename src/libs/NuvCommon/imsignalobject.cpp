/*
 * Builds the bus on first call, registering RoomType for queued connections.
 */
#include "imsignalobject.h"

ImSignalObject *ImSignalObject::instance()
{
    static ImSignalObject bus;
    return &bus;
}

ImSignalObject::ImSignalObject(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<RoomType>("RoomType");
}

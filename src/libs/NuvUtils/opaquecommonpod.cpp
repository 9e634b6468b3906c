/*
 * Gives numbered access to the eight public members and registers the pointer types at load.
 * Reading and writing by position both go through slot, the one place that maps a number to a
 * member and rejects a position out of range.
 */
#include "opaquecommonpod.h"

#include "lessonrecordinfopod.h"

namespace {

// Registered at load, so that queued connections and string look-ups know the types. The
// recording-information record travels beside the pod through the same playback calls.
[[maybe_unused]] const int s_opaqueCommonPodType =
    qRegisterMetaType<QSharedPointer<OpaqueCommonPod>>("QSharedPointer<OpaqueCommonPod>");
[[maybe_unused]] const int s_lessonRecordInfoPodType =
    qRegisterMetaType<QSharedPointer<LessonRecordInfoPod>>("QSharedPointer<LessonRecordInfoPod>");

} // namespace

OpaqueCommonPod::OpaqueCommonPod(const QVariant &value1, const QVariant &value2, const QVariant &value3,
                                 const QVariant &value4, const QVariant &value5, const QVariant &value6,
                                 const QVariant &value7, const QVariant &value8)
    : v1(value1), v2(value2), v3(value3), v4(value4), v5(value5), v6(value6), v7(value7), v8(value8)
{
}

QVariant OpaqueCommonPod::value(int position) const
{
    // The cast lets the const reader share slot's switch; nothing is written through the pointer
    // here. value(3) copies v3, while value(0) and value(9) get null and so answer an invalid
    // QVariant.
    QVariant *found = const_cast<OpaqueCommonPod *>(this)->slot(position);
    return found ? *found : QVariant();
}

void OpaqueCommonPod::setValue(int position, const QVariant &value)
{
    if (QVariant *found = slot(position))
        *found = value;
}

QVariant *OpaqueCommonPod::slot(int position)
{
    switch (position) {
    case 1: return &v1;
    case 2: return &v2;
    case 3: return &v3;
    case 4: return &v4;
    case 5: return &v5;
    case 6: return &v6;
    case 7: return &v7;
    case 8: return &v8;
    default: return nullptr;
    }
}

#pragma once

#include "courseenginetypes.h"

#include <QMetaType>
#include <QMultiMap>
#include <QSharedPointer>

namespace NuvEngine {

// One participant (listener) of a lesson.
struct LessonListener
{
    quint64 uid = 0;
    LessonRole role = LessonRoleNone;
};

using LessonListenerPtr = QSharedPointer<LessonListener>;
// The participants of a lesson by role (role 1 the students). Values of one role come most
// recently added first, as QMultiMap lists them.
using LessonListenerMultiMap = QMultiMap<LessonRole, LessonListenerPtr>;
using LessonListenerMap = QSharedPointer<LessonListenerMultiMap>;

} // namespace NuvEngine

Q_DECLARE_METATYPE(QSharedPointer<NuvEngine::LessonListener>)
Q_DECLARE_METATYPE(NuvEngine::LessonListenerMap)

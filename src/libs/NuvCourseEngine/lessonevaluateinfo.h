#pragma once

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace NuvEngine {

// The evaluation page of a lesson: its address, or why there is none.
struct LessonEvaluateInfo
{
    bool evaluateValid = false;
    QString evaluateUrl;
    QString errorString;
};

using LessonEvaluateInfoPtr = QSharedPointer<LessonEvaluateInfo>;

} // namespace NuvEngine

Q_DECLARE_METATYPE(QSharedPointer<NuvEngine::LessonEvaluateInfo>)

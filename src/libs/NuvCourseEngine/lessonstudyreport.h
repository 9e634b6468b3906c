#pragma once

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace NuvEngine {

// The study report of a lesson: its address, or why there is none.
struct LessonStudyReport
{
    bool reportValid = false;
    QString studyReportUrl;
    QString errorString;
};

using LessonStudyReportPtr = QSharedPointer<LessonStudyReport>;

} // namespace NuvEngine

Q_DECLARE_METATYPE(QSharedPointer<NuvEngine::LessonStudyReport>)

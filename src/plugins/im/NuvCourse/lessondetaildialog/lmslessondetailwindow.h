#pragma once

#include "NuvCourseEngine/snapshotlesson.h"

#include <QSharedPointer>
#include <QString>

class LMSWebWindow;
class QWidget;

// The learning-management detail page of a lesson's classroom in a web window of its own (no
// parent, deleted when closed), with the bridges the page talks to. The caller shows it.
LMSWebWindow *showLmsLessonDetailWindow(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, QWidget *parent);

// The page address for the lesson on the web base (role, teacher flag and process flag as the
// page expects them).
QString lmsLessonDetailUrl(const NuvEngine::SnapshotLesson &lesson);

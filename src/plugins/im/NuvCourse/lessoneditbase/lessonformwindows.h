#pragma once

#include "NuvCourseEngine/snapshotlesson.h"

#include <QSharedPointer>
#include <QString>
#include <QtGlobal>

#include <functional>

class LMSCreateKeJieViewNew;
class NuvCustomNormalWindow;
class QWidget;

// The add-lesson and edit-lesson forms, opened the same way by every page. Declared here for the
// pages; defined beside the lesson form (lmscreatekejieview/), which itself builds on this toolkit.

// Opens the one add-lesson window of the process for the course: a second call while it is open
// does nothing (the open window is left alone, not raised). The window shows once the form's
// interface is ready, centred on the client's main window; when the form reports it never will
// (its interface future is cancelled), the window closes, so that a later call opens a new one.
// The form makes its own default name and reports nothing back: defaultName and callback are
// taken and not used.
void showAddLessonWindow(quint64 schoolId, quint64 courseId, const QString &defaultName,
                         const std::function<void()> &callback = std::function<void()>());
// The add-lesson window that is open, or null.
NuvCustomNormalWindow *currentAddLessonWindow();

// The lesson form (view, service model and view model, which live as children of the view) for
// adding a lesson to the course; parentWindow is the window it is shown in. defaultName is not used.
LMSCreateKeJieViewNew *createLmsAddLessonView(quint64 schoolId, quint64 courseId, const QString &defaultName,
                                              QWidget *parentWindow);
// The lesson form for editing the lesson; classStatus as EnClassStatus (1 not started, 2 in
// progress, 3 ended).
LMSCreateKeJieViewNew *createLmsEditLessonView(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                               int classStatus, QWidget *parent);

// Puts the form into the composed window and shows the window, centred on its parent at 578 by
// 720, once the form's interface is ready (at once for a null form). The window hides and closes
// when the form dies, and closes when the form's interface future is cancelled.
void showLessonFormWindow(NuvCustomNormalWindow *window, LMSCreateKeJieViewNew *form);

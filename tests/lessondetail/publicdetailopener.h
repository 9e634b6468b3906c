#pragma once

#include "publiclessondetaildialog/publiclessondetaildialog.h"

#include "NuvWidgets/nuvcustomnormaldialog.h"

#include <QPointer>
#include <QVBoxLayout>

namespace NuvTest {

// The public lesson detail of the lesson in the scene, the way its openers show it: a popup in
// its frame, the others in a page's right-hand area. The holder (frame or page) replaces the one
// before.
inline PublicLessonDetailDialog *openPublicDetail(const NuvEngine::SnapshotLessonPtr &lesson,
                                                  PublicLessonDetailDialog::DialogScene scene,
                                                  QPointer<QWidget> &holder)
{
    delete holder.data();
    QWidget *created = nullptr;
    if (scene == PublicLessonDetailDialog::PopupScene) {
        auto *frame = new NuvCustomNormalDialog;
        holder = frame;
        created = PublicLessonDetailDialog::createDetailDialog(lesson, frame);
        frame->setCenterWidget(created, true);
        frame->show();
    } else {
        holder = new QWidget;
        created = PublicLessonDetailDialog::createDetailDialog(lesson, scene, holder);
        auto *layout = new QVBoxLayout(holder);
        layout->addWidget(created);
        holder->resize(600, 700);
        holder->show();
        // A search dialog stays a window of its own.
        created->show();
    }
    return qobject_cast<PublicLessonDetailDialog *>(created);
}

} // namespace NuvTest

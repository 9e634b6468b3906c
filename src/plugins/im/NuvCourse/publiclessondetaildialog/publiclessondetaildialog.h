#pragma once

#include "NuvCourseEngine/publiccoursesearchresult.h"
#include "NuvCourseEngine/snapshotlesson.h"

#include <QStringList>
#include <QWidget>

class QLabel;

// The detail of a public class (register, enter, edit, delete, invite, share). Not built yet:
// this window says so and shows which class it was asked for. The course pages already create
// and fill it, and each call is recorded (calls()) so that their tests can read what they asked.
class PublicLessonDetailDialog : public QWidget
{
    Q_OBJECT
public:
    // Where the detail is shown: in its own dialog, or embedded in a page.
    enum DialogScene {
        SceneDialog = 0,
        SceneSearch = 1,
        SceneCourseDetail = 2,
    };

    // The detail of a lesson in a frame of its own, of a search hit, or in a scene; the caller
    // owns it through the Qt parent.
    static QWidget *createDetailDialog(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                       QWidget *parent);
    static QWidget *createDetailDialog(const NuvEngine::PublicCourseSearchResult &hit,
                                       QWidget *parent);
    static QWidget *createDetailDialog(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                       DialogScene scene, QWidget *parent);

    PublicLessonDetailDialog(DialogScene scene, QWidget *parent);
    ~PublicLessonDetailDialog() override;

    // The global style "QWidget_NormalWhiteBg_NoneBorder2" on the content.
    void changeContentStyle();
    // The from-type of the page that shows the detail.
    void initFromType(int fromType);
    // Fills the detail from the lesson; false for a null lesson.
    bool initLesson(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson);

    DialogScene scene() const { return m_scene; }
    int fromType() const { return m_fromType; }
    quint64 lessonId() const { return m_lessonId; }
    QWidget *contentWidget() const { return m_content; }
    // The calls made on this window, in order: "changeContentStyle", "initFromType:8",
    // "initLesson:<id>".
    QStringList calls() const { return m_calls; }

private:
    void showLesson(quint64 lessonId, const QString &name);

    DialogScene m_scene;
    int m_fromType = 0;
    quint64 m_lessonId = 0;
    QWidget *m_content = nullptr;
    QLabel *m_nameLabel = nullptr;
    QStringList m_calls;
};

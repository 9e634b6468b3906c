#pragma once

#include "Model/CreateClassModel/createclassservicemodel.h"

#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/lessonlistener.h"
#include "NuvCourseEngine/lessonvod.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QVariant>

class QJsonObject;
class QTimer;

namespace CommonPodsNs {
struct _tagCourseRarudOrfo;
}

// The service model of the add and edit lesson form: the create-class service model for one
// lesson of one course (class id 0 while adding). It loads the course, the school and, for an
// edit, the lesson with its recording options and participants from the course engine, and
// saves through the lesson requests of the edit toolkit.
class LMSCreateKeJieModel : public CreateClassServiceModel
{
    Q_OBJECT
public:
    // The factories pass the form's view as parent, so that the model dies with the view.
    LMSCreateKeJieModel(quint64 schoolId, quint64 courseId, quint64 classId, QObject *parent = nullptr);
    ~LMSCreateKeJieModel() override;

    QFuture<void> requestRequiredData() override;
    void onInputChanged() override;

    // The publish button: checks the input and sends the add or edit. While a publish runs, a
    // second press returns the running one's future and sends nothing.
    QFuture<void> submit();
    // The cancel button: closes the model's parent view (the add window, or the edit view).
    void closeWindow();

    // The three sends; each finishes with 0 once its reply was handled.
    QFuture<QVariant> addKeJie();
    QFuture<QVariant> editKeJie();
    QFuture<QVariant> editKeJiePlayback();

    void onAddCourseClassFinished(quint64 classId, int networkError, int errorNo, const QString &errorText);
    void onEditCourseClassFinished(int networkError, int errorNo, const QString &errorText);


private:
    void continueWithLesson(int generation, const QFuture<NuvEngine::LessonInfoPtr> &info,
                            const QFuture<NuvEngine::LessonVodPtr> &vod,
                            const QFuture<NuvEngine::LessonListenerMap> &listeners);
    void finishLoading(int generation);
    // The lesson could not be loaded (an engine gave up, or the bound passed): the retry prompt,
    // at most once per loading; its OK closes the form.
    void failLoading(int generation);

    // Both sends of an edit; the record is filled but for what the send adds.
    QFuture<QVariant> sendEdit(const CommonPodsNs::_tagCourseRarudOrfo &record);
    void readAddReply(int networkError, const QJsonObject &reply);
    // The themed error box of a failed save; false when the model died while it was open.
    bool showSaveError(const QString &text);
    void trackAddedLesson(quint64 classId);
    void announceAddedLesson(quint64 classId);

    int m_loadGeneration = 0;
    bool m_loadDone = false;
    QTimer *m_loadTimer = nullptr;
    AsyncFuture::Deferred<void> m_loaded;

    bool m_publishing = false;
    QFuture<void> m_publish;
    // What the last add sent, for its tracking and the engine's lesson.
    QString m_sentName;
    qint64 m_sentStart = 0;
    qint64 m_sentLength = 0;
};

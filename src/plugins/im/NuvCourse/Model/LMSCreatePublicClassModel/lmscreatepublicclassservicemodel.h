#pragma once

#include "Model/CreateClassModel/createpublicclassservicemodel.h"

#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/lessonlistener.h"
#include "NuvCourseEngine/lessonvod.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class LastSchoolInfoSelectHelper;
class QWidget;

namespace CommonPodsNs {
struct _tagCourseRarudOrfo;
}

// The service model of the create and edit public-class form: a public class of one course
// (class id 0 while adding) with its school and cover. It loads the user's schools, the school
// and, for an edit, the class with its cover, recording options and participants from the course
// engine, keeps the publish button up to date and saves through the public-class requests.
class LMSCreatePublicClassServiceModel : public CreatePublicClassServiceModel
{
    Q_OBJECT
public:
    // The setting under which the school last chosen is remembered per user.
    static const char kLastSchoolSetting[];

    // The factories pass the form's view as parent, so that the model dies with the view. The add
    // factory passes three zeros.
    LMSCreatePublicClassServiceModel(quint64 schoolId, quint64 courseId, quint64 classId, QObject *parent = nullptr);
    ~LMSCreatePublicClassServiceModel() override;

    // The add flag the add factory was given; handed on with the created lesson.
    void setAddFlag(bool add) { m_addFlag = add; }
    bool addFlag() const { return m_addFlag; }

    QFuture<void> requestRequiredData() override;
    QFuture<void> initializeName() override;
    QFuture<void> initializeControlStates() override;
    // After the user switched the school (the presenter ran onSchoolChanged first).
    QFuture<void> reinitializeForSchool();

    void onInputChanged() override;
    // The publish rule for the form as it is; emits signalBtnEnableStatusChanged(…, EnFromDefault).
    void updatePublishButton();
    void updateOkBtnStatus() override;

    // The assistant picker; true when a new assistant list was taken.
    bool selectAssistants() override;
    QVariant onClose(QVariant value) override;
    // The cancel button: closes the form's window.
    void closeWindow();
    // Whether the class just created may be entered now (it starts within 20 minutes and no
    // classroom is open).
    bool processEnterClass(quint64 classId);

    // The publish button: checks the input and sends the create or one of the edits. While a
    // publish runs, a second press returns the running one's future and sends nothing.
    QFuture<void> submit();
    QFuture<QVariant> addPublicClass();
    QFuture<QVariant> editPublicClass();
    QFuture<QVariant> editPublicClassPlayback();

    void onCreatePublicClassFinished(const QByteArray &data, const QVariant &extra, int networkError, int errorNo,
                                     const QString &errorText, qint64 requestTimeMs);
    void onEditPublicClassFinished(int networkError, int errorNo, const QString &errorText);

    // The start time the last create or edit sent (0 before the first).
    qint64 sentStartTime() const { return m_sentStartTime; }

signals:
    void signalOkBtnTextChanged(const QString &text);

protected:
    QWidget *formPromptParent() const override { return formWindow(); }
    void closeFailedForm() override { closeWindow(); }
    // The view was filled: the publish rule again, on the form as filled.
    void onViewFilled() override;

private:
    // The window that holds the view at the time of the call.
    QWidget *formWindow() const;
    // The signed-in user's personal space: a user account's own id.
    bool isOwnSpace(quint64 schoolId) const;
    void applySchoolList(const QList<SchoolEntry> &schools);
    void applyCourseCover();

    // The cover as the request sends it: PNG bytes of a picture from disk, else none. Scaled and
    // encoded on a worker thread: a large picture would hold the window for a tenth of a second.
    QFuture<QByteArray> coverBytes() const;
    QFuture<QVariant> sendEdit(const CommonPodsNs::_tagCourseRarudOrfo &record, bool playbackOnly);
    // The themed error box of a failed save; false when the model died while it was open.
    bool showSaveError(const QString &text);

    std::shared_ptr<LastSchoolInfoSelectHelper> m_lastSchool;
    qint64 m_sentStartTime = 0;
    bool m_addFlag = true;
};

#include "lmscreatepublicclassservicemodel.h"

#include "lessoneditbase/lastschoolinfoselecthelper.h"

#include <QTimer>

const char LMSCreatePublicClassServiceModel::kLastSchoolSetting[] = "PublicLessonAndCreateCourseLastSelectSchool";

LMSCreatePublicClassServiceModel::LMSCreatePublicClassServiceModel(quint64 schoolId, quint64 courseId, quint64 classId,
                                                                   QObject *parent)
    : CreatePublicClassServiceModel(parent)
    , m_loadTimer(new QTimer(this))
{
    m_schoolId = schoolId;
    m_courseId = courseId;
    m_classId = classId;
}

LMSCreatePublicClassServiceModel::~LMSCreatePublicClassServiceModel() = default;

QFuture<void> LMSCreatePublicClassServiceModel::requestRequiredData()
{
    return CreatePublicClassServiceModel::requestRequiredData();
}

QFuture<void> LMSCreatePublicClassServiceModel::initializeName()
{
    return CreatePublicClassServiceModel::initializeName();
}

QFuture<void> LMSCreatePublicClassServiceModel::initializeControlStates()
{
    return CreatePublicClassServiceModel::initializeControlStates();
}

QFuture<void> LMSCreatePublicClassServiceModel::reinitializeForSchool()
{
    return AsyncFuture::completed();
}

void LMSCreatePublicClassServiceModel::onInputChanged()
{
    CreatePublicClassServiceModel::onInputChanged();
}

void LMSCreatePublicClassServiceModel::updatePublishButton() {}

bool LMSCreatePublicClassServiceModel::selectAssistants()
{
    return false;
}

QVariant LMSCreatePublicClassServiceModel::onClose(QVariant)
{
    closeWindow();
    return QVariant(false);
}

void LMSCreatePublicClassServiceModel::closeWindow() {}

bool LMSCreatePublicClassServiceModel::processEnterClass(quint64)
{
    return false;
}

QFuture<void> LMSCreatePublicClassServiceModel::submit()
{
    return AsyncFuture::completed();
}

QFuture<QVariant> LMSCreatePublicClassServiceModel::addPublicClass()
{
    return AsyncFuture::completed(QVariant(false));
}

QFuture<QVariant> LMSCreatePublicClassServiceModel::editPublicClass()
{
    return AsyncFuture::completed(QVariant(false));
}

QFuture<QVariant> LMSCreatePublicClassServiceModel::editPublicClassPlayback()
{
    return AsyncFuture::completed(QVariant(false));
}

void LMSCreatePublicClassServiceModel::onCreatePublicClassFinished(const QByteArray &, const QVariant &, int, int,
                                                                   const QString &, qint64)
{
}

void LMSCreatePublicClassServiceModel::onEditPublicClassFinished(int, int, const QString &) {}

void LMSCreatePublicClassServiceModel::onViewFilled() {}

#pragma once

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace NuvEngine {

// The course engine's detail record of a lesson (a class).
struct LessonInfo
{
    // Bits of attribute.
    static constexpr quint64 AttributeMayInvite = 0x80;
    static constexpr quint64 AttributeKeJianBanShu = quint64(1) << 47;

    quint64 lessonId = 0;
    QString name;
    quint64 teacherUid = 0;
    QString teacherName;
    // Planned start (seconds since the epoch) and length (seconds).
    qint64 startTime = 0;
    qint64 length = 0;
    quint64 attribute = 0;
    // 16-bit type of the lesson (the codes of ServerProxy::ClassType).
    quint16 lessonType = 0;
    // The lesson's state byte as the snapshot has it; 0 when the record came without one.
    quint8 state = 0;
    // Non-zero for a learning-management class (CourseEngine::isLmsLesson reads it).
    int lmsMarker = 0;
    // Seats including the teacher's.
    int seatCount = 0;
    // Read by CourseEngine::displaySeats; 1 closes the seat display.
    qint64 seatDisplay = 0;
    // Read by CourseEngine::subjectId; 0 for no subject.
    int subject = 0;
    // 0 standard, 1 HD, 2 full HD.
    int resolutionCode = 0;
    int secondaryResolutionCode = 0;
    bool secondaryCamera = false;
    bool autoOnStage = false;
    // Options a create form announces with the record.
    bool webLiveReplayAllowed = false;
    bool liveOn = false;
    bool playbackOn = false;

    bool canInvite() const { return (attribute & AttributeMayInvite) != 0; }
    int resolution() const { return resolutionCode; }
    int secondaryResolution() const { return secondaryResolutionCode; }
    bool haveSecondaryCamera() const { return secondaryCamera; }
    // Ended by its state, or, without a state, by its planned end on the engine's clock.
    bool isEnded() const;
    QString lengthText() const;
    // The bits of LessonTimeText::Flag.
    QString startTimeText(int flags = 0x5F) const;
};

using LessonInfoPtr = QSharedPointer<LessonInfo>;

} // namespace NuvEngine

Q_DECLARE_METATYPE(NuvEngine::LessonInfo)
Q_DECLARE_METATYPE(QSharedPointer<NuvEngine::LessonInfo>)

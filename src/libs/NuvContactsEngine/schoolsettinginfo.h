#pragma once

#include "seatdetailresponsepod.h"

#include <QJsonObject>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <memory>

namespace Org {

// A school's settings (allowed class types, seats, durations, features), kept as the data
// object the service sends; each getter reads one key (the keys are listed in the .cpp file).
// Missing keys read as 0, false or empty.
class SchoolSettingInfo
{
public:
    // The school's service version; callers tell the values 1 to 12 apart by number.
    enum SchoolServiceVersion : int {
        UnknownServiceVersion = 0,
    };

    struct SubjectInfo
    {
        int id = 0;
        QString name;
    };

    SchoolSettingInfo() = default;
    SchoolSettingInfo(quint64 schoolId, const QJsonObject &data);

    quint64 getSchoolId() const { return m_schoolId; }
    QJsonObject data() const { return m_data; }
    // Sets one value (a test or the host changing a setting in place).
    void setValue(const QString &key, const QJsonValue &value);

    SchoolServiceVersion getSchoolServiceVersion() const;
    // Authentication status: 3 a verified school.
    int getSchoolAuthStatus() const;
    // The key "schoolProperty": 3 offers no HD, full-HD and dual-camera seat variants.
    int getSchoolProperty() const;

    // Classes and lessons
    bool isAllowClientAddClass() const;
    bool isAllowAnyoneJoin() const;
    bool isAllowAddAssistant() const;
    int getClassAssistantNum() const;
    int getCourseStudentNum() const;
    // Longest lesson in seconds; 0 for no limit of the school's own.
    int getClassTimeTopLimit() const;
    QVector<SubjectInfo> getSubjectInfos() const;

    // Seats
    // The key "maxSeatNum".
    int getMaxSeatNumber() const;
    bool isSupport1v0() const;
    int getIsDc() const;
    int getIsHd() const;
    QVector<SeatDetailResponsePod> getSeatDetailList() const;
    // The key "maxMeetingNum": conferees a meeting may have.
    int getMaxMeetingNum() const;
    // The key "schoolPrice": the seat prices object.
    QJsonObject getSchoolPrice() const;

    // Recording, live and playback
    bool isAllowRecordClass() const;
    bool isAllowRecrdTeacherCamera() const;
    bool isAllowLiveAndPlayback() const;
    bool isAllowWebLiveReplay() const;
    int getOMOStationBroadcastDefault() const;
    int getOMOStationBroadcastSchool() const;

private:
    int intValue(const char *key) const;
    bool boolValue(const char *key) const;

    quint64 m_schoolId = 0;
    QJsonObject m_data;
};

using SchoolSettingInfoPtr = std::shared_ptr<SchoolSettingInfo>;

} // namespace Org

Q_DECLARE_METATYPE(Org::SchoolSettingInfo::SubjectInfo)
Q_DECLARE_METATYPE(QSharedPointer<Org::SchoolSettingInfo>)
Q_DECLARE_METATYPE(std::shared_ptr<Org::SchoolSettingInfo>)

/*
 * Reads a school's settings straight out of the JSON object the service sent, without unpacking it
 * into fields first. Scalar getters go through intValue or boolValue, which accept numbers, texts
 * and booleans alike, while the subject list, the seat list and the price object are built from
 * nested JSON on each call. Nothing is cached, so a change made with setValue shows in the next
 * getter call. The school id is held beside the object and is not read from it.
 */
#include "schoolsettinginfo.h"

#include <QJsonArray>
#include <QVariant>

namespace Org {

namespace {
// Keys of the setting's data object.
const char kServiceVersion[] = "schoolServiceVersion";
const char kAuthStatus[] = "schoolAuthStatus";
const char kSchoolProperty[] = "schoolProperty";
const char kAllowClientAddClass[] = "allowClientAddClass";
const char kAllowAnyoneJoin[] = "allowAnyoneJoin";
const char kAllowAddAssistant[] = "allowAddAssistant";
const char kClassAssistantNum[] = "classAssistantNum";
const char kCourseStudentNum[] = "courseStudentNum";
const char kClassTimeTopLimit[] = "classTimeTopLimit";
const char kSubjects[] = "subjects";
const char kMaxSeatNum[] = "maxSeatNum";
const char kSupport1v0[] = "support1v0";
const char kIsDc[] = "isDc";
const char kIsHd[] = "isHd";
const char kSeatDetails[] = "seatDetails";
const char kMaxMeetingNum[] = "maxMeetingNum";
const char kSchoolPrice[] = "schoolPrice";
const char kAllowRecordClass[] = "allowRecordClass";
const char kAllowRecordTeacherCamera[] = "allowRecordTeacherCamera";
const char kAllowLiveAndPlayback[] = "allowLiveAndPlayback";
const char kAllowWebLiveReplay[] = "allowWebLiveReplay";
const char kStationBroadcastDefault[] = "omoStationBroadcastDefault";
const char kStationBroadcastSchool[] = "omoStationBroadcastSchool";

// Services send numbers both as JSON numbers and as texts.
int toInt(const QJsonValue &value)
{
    // QJsonValue::toInt would give 0 for a text, so the value goes through QVariant, which also
    // parses texts: 30 and "30" both give 30. A missing key, a null or a text such as "abc" gives
    // 0, so callers cannot tell these from a real 0.
    return value.toVariant().toInt();
}
} // namespace

// The id comes from the caller and is not compared with the data. SchoolSettingManager files the
// setting under this id, so it has to be the school the data belongs to.
SchoolSettingInfo::SchoolSettingInfo(quint64 schoolId, const QJsonObject &data)
    : m_schoolId(schoolId), m_data(data)
{
}

// Replaces the value if the key exists. An undefined QJsonValue removes the key, after which its
// getter reads 0, false or empty again. Holders of a shared pointer to this object see the change
// at once; copies taken earlier with data() do not.
void SchoolSettingInfo::setValue(const QString &key, const QJsonValue &value)
{
    m_data.insert(key, value);
}

// The key is wrapped as Latin-1, so the key constants must stay within that character set.
int SchoolSettingInfo::intValue(const char *key) const
{
    return toInt(m_data.value(QLatin1String(key)));
}

// QVariant treats a text as false only when it is empty, "0" or "false"; another text, even "no",
// reads as true. A missing key is false, so a permission the service leaves out counts as not
// given.
bool SchoolSettingInfo::boolValue(const char *key) const
{
    // true, 1 and "1" alike.
    return m_data.value(QLatin1String(key)).toVariant().toBool();
}

// The enum has int as its fixed underlying type, so a number without an enumerator is still a
// valid value: 7 in the data comes back as 7. A missing key gives UnknownServiceVersion.
SchoolSettingInfo::SchoolServiceVersion SchoolSettingInfo::getSchoolServiceVersion() const
{
    return static_cast<SchoolServiceVersion>(intValue(kServiceVersion));
}

int SchoolSettingInfo::getSchoolAuthStatus() const { return intValue(kAuthStatus); }
int SchoolSettingInfo::getSchoolProperty() const { return intValue(kSchoolProperty); }
bool SchoolSettingInfo::isAllowClientAddClass() const { return boolValue(kAllowClientAddClass); }
bool SchoolSettingInfo::isAllowAnyoneJoin() const { return boolValue(kAllowAnyoneJoin); }
bool SchoolSettingInfo::isAllowAddAssistant() const { return boolValue(kAllowAddAssistant); }
int SchoolSettingInfo::getClassAssistantNum() const { return intValue(kClassAssistantNum); }
int SchoolSettingInfo::getCourseStudentNum() const { return intValue(kCourseStudentNum); }
// A missing key and an explicit 0 both come back as 0, which means no limit of the school's own.
int SchoolSettingInfo::getClassTimeTopLimit() const { return intValue(kClassTimeTopLimit); }

// Keeps the order and any duplicates of the service's array. When the key is missing or holds
// something other than an array, the result is empty.
QVector<SchoolSettingInfo::SubjectInfo> SchoolSettingInfo::getSubjectInfos() const
{
    QVector<SubjectInfo> subjects;
    const QJsonArray array = m_data.value(QLatin1String(kSubjects)).toArray();
    for (const QJsonValue &entry : array) {
        // An entry that is not an object becomes an empty one, so it still adds a subject with id
        // 0 and no name instead of being skipped.
        const QJsonObject object = entry.toObject();
        subjects.append({toInt(object.value(QStringLiteral("id"))),
                         object.value(QStringLiteral("name")).toString()});
    }
    return subjects;
}

int SchoolSettingInfo::getMaxSeatNumber() const { return intValue(kMaxSeatNum); }
bool SchoolSettingInfo::isSupport1v0() const { return boolValue(kSupport1v0); }
int SchoolSettingInfo::getIsDc() const { return intValue(kIsDc); }
int SchoolSettingInfo::getIsHd() const { return intValue(kIsHd); }

// Built anew on each call, in the order of the service's array, so a caller that loops over the
// seats should keep the result.
QVector<SeatDetailResponsePod> SchoolSettingInfo::getSeatDetailList() const
{
    QVector<SeatDetailResponsePod> seats;
    const QJsonArray array = m_data.value(QLatin1String(kSeatDetails)).toArray();
    for (const QJsonValue &entry : array) {
        const QJsonObject object = entry.toObject();
        // The three numbers may come as texts, but rawTxt must be a JSON text: toString does not
        // convert a number and would leave it empty.
        seats.append(SeatDetailResponsePod(toInt(object.value(QStringLiteral("seatNum"))),
                                           toInt(object.value(QStringLiteral("isDc"))),
                                           toInt(object.value(QStringLiteral("isHd"))),
                                           object.value(QStringLiteral("rawTxt")).toString()));
    }
    return seats;
}

int SchoolSettingInfo::getMaxMeetingNum() const { return intValue(kMaxMeetingNum); }

// Returned unparsed; a missing or non-object value gives an empty object.
QJsonObject SchoolSettingInfo::getSchoolPrice() const
{
    return m_data.value(QLatin1String(kSchoolPrice)).toObject();
}

bool SchoolSettingInfo::isAllowRecordClass() const { return boolValue(kAllowRecordClass); }
bool SchoolSettingInfo::isAllowRecrdTeacherCamera() const { return boolValue(kAllowRecordTeacherCamera); }
bool SchoolSettingInfo::isAllowLiveAndPlayback() const { return boolValue(kAllowLiveAndPlayback); }
bool SchoolSettingInfo::isAllowWebLiveReplay() const { return boolValue(kAllowWebLiveReplay); }
int SchoolSettingInfo::getOMOStationBroadcastDefault() const { return intValue(kStationBroadcastDefault); }
int SchoolSettingInfo::getOMOStationBroadcastSchool() const { return intValue(kStationBroadcastSchool); }

} // namespace Org

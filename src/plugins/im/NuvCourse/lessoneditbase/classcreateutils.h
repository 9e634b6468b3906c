#pragma once

#include "NuvCourseEngine/courseenginetypes.h"
#include "NuvContactsEngine/schoolsettinginfo.h"
#include "NuvContactsEngine/seatdetailresponsepod.h"

#include <QPair>
#include <QString>

#include <tuple>

// Rules shared by the forms that create or edit classes, lessons, public classes and meetings.
class ClassCreateUtils
{
public:
    // Default lesson length, in seconds, for a school's service version.
    static int getDefaultClassTimeLenByServiceVersionFromHttp(Org::SchoolSettingInfo::SchoolServiceVersion version,
                                                              bool flag);
    static int getDefaultClassTimeLenByServiceVersionFromTcp(NuvEngine::ServiceType serviceType, bool flag);
    // Default seat text ("1V6", "1V8") for a school's service version.
    static QString getDefaultSeatNumByServiceVersionFromHttp(Org::SchoolSettingInfo::SchoolServiceVersion version,
                                                             bool flag);
    // Whether the form reuses the lesson length the user chose last time.
    static bool useLastSelectDuration(Org::SchoolSettingInfo::SchoolServiceVersion version);

    static bool isSeatItemUsable(const Org::SeatDetailResponsePod &item, int seatLimit, int cameraLimit,
                                 int resolutionLimit, int zeroSeatAllowance, bool exact = false);
    // (display text, raw text) of a seat layout, such as ("1V6(<HD>)", "1V6(HD)").
    static QPair<QString, QString> seatItemTranslationString(const Org::SeatDetailResponsePod &item);
    // (raw text, display text, tip) of a seat layout.
    static std::tuple<QString, QString, QString> seatItemRawTxtToTranslationAndRightTipString(
        const Org::SeatDetailResponsePod &item);

    static QString formatMinutesToHourMinuteTr(int minutes);
    // The minute (hour) a time picker shows for a value in [lower, upper], falling back on the
    // minute (hour) of two second counts when the value is negative.
    static int getNeedDisplayMin(int value, int upper, int lower, bool preferFirst, qint64 firstSeconds,
                                 qint64 secondSeconds, bool lowerOnMiss);
    static int getNeedDisplayHour(int value, int upper, int lower, bool preferFirst, qint64 firstSeconds,
                                  qint64 secondSeconds);

    static QString getTelAccount(quint64 uid);
};

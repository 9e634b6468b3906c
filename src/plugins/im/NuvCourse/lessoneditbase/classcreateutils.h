#pragma once

#include "NuvCourseEngine/courseenginetypes.h"
#include "NuvContactsEngine/schoolsettinginfo.h"
#include "NuvContactsEngine/seatdetailresponsepod.h"

#include <QJsonObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <tuple>

class NuvCustomNormalWindow;
class QObject;
class QWidget;
namespace CommonPodsNs {
struct _tagCourseRarudOrfo;
}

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

    // Seat choice of a form into the record: seatCount is the on-stage seat number plus one, the
    // two camera codes are those of the seat text (parseSeatResolution; 0 and 3 when it names none).
    static void applySeatChoice(CommonPodsNs::_tagCourseRarudOrfo &record, int seatNumber, const QString &seatText);

    // (network error, error number, error text[, whole reply]) of the request, as the HTTP layer
    // read them; success is 0 and 1.
    using AddCourseClassCallback = std::function<void(int, int, QString, QJsonObject)>;
    using EditCourseClassCallback = std::function<void(int, int, QString)>;
    // Send the class to the web API and return at once. The callback runs once, on the guard's
    // thread, whatever the outcome, and not at all once the guard has died or when it is null
    // (the request is not cancelled). An empty callback drops the reply.
    static void requestAddCourseClass(quint64 schoolId, quint64 courseId, CommonPodsNs::_tagCourseRarudOrfo record,
                                      AddCourseClassCallback callback, QPointer<QObject> guard);
    static void requestEditCourseClass(quint64 schoolId, quint64 courseId, quint64 classId,
                                       CommonPodsNs::_tagCourseRarudOrfo record, EditCourseClassCallback callback,
                                       QPointer<QObject> guard);

    // The top window of the create and edit forms: frameless, 578 by 720, modal, no maximize
    // button, deleted when closed; its title bar shows only the close button, which closes it (the
    // menu, minimize and maximize buttons are hidden). Not shown: the caller
    // sets the form with setCenterWidget and shows it.
    static NuvCustomNormalWindow *composeCustomNormalWindow(QWidget *parent, const QString &title);
};

/*
 * Supplies class forms with defaults, seat texts and picker values, sends a filled record to the
 * web API, and builds the window that holds a form. The functions keep no state between calls. A
 * seat layout becomes a raw text such as 1V6(HD), which also serves as the key for its tip, while
 * applySeatChoice goes the other way and reads codes out of a seat text. The two request functions
 * return before the reply and report through their callback.
 */
#include "classcreateutils.h"
#include "nuvcourselog/nuvcourselog.h"

#include "seatresolution.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvUtils/coreengineutil.h"
#include "NuvUtils/courserarudorfo.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvutils.h"
#include "NuvWidgets/icustomedtitlebar.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"
#include "NuvWidgets/titlebarview.h"

#include <QLoggingCategory>
#include <QUrl>

namespace {

// Default lesson lengths, in seconds.
constexpr int kHourLesson = 3600;
constexpr int kFortyMinuteLesson = 2400;
constexpr int kHalfHourLesson = 1800;

} // namespace

// The flag outranks the version: with it set, the result is 3600 for any version. Without it,
// version 7 gives 2400 and version 2 gives 1800, as does a number not listed.
int ClassCreateUtils::getDefaultClassTimeLenByServiceVersionFromHttp(
    Org::SchoolSettingInfo::SchoolServiceVersion version, bool flag)
{
    if (flag)
        return kHourLesson;
    // The service versions have no names of their own: they are told apart by number.
    switch (static_cast<int>(version)) {
    case 1: case 4: case 7: case 8: case 9: case 10: case 11: case 12:
        return kFortyMinuteLesson;
    default:
        return kHalfHourLesson;
    }
}

// Gives 1800 for every input, unlike the HTTP variant, which looks at both of its arguments.
int ClassCreateUtils::getDefaultClassTimeLenByServiceVersionFromTcp(NuvEngine::ServiceType serviceType, bool flag)
{
    Q_UNUSED(serviceType)
    Q_UNUSED(flag)
    return kHalfHourLesson;
}

// The version groups differ from those of the lesson length: version 4 has the longer 40-minute
// default but falls to 1V8 here. An unknown version also gets 1V8.
QString ClassCreateUtils::getDefaultSeatNumByServiceVersionFromHttp(
    Org::SchoolSettingInfo::SchoolServiceVersion version, bool flag)
{
    Q_UNUSED(flag)
    switch (static_cast<int>(version)) {
    case 1: case 2: case 3:
        return QStringLiteral("1V6");
    default:
        return QStringLiteral("1V8");
    }
}

// Versions 2 to 12 except 6 qualify; 1, 6 and numbers outside the range do not.
bool ClassCreateUtils::useLastSelectDuration(Org::SchoolSettingInfo::SchoolServiceVersion version)
{
    const int v = static_cast<int>(version);
    return v >= 2 && v <= 12 && v != 6;
}

// Checks run from seat count to camera to resolution, and the first failure decides. With a seat
// limit of 6, an item of 8 seats is refused and one of 4 goes on to the other checks, unless exact
// is set, which lets only 6 through. The camera and resolution codes are compared as ordered
// numbers, so a larger code needs a larger limit.
bool ClassCreateUtils::isSeatItemUsable(const Org::SeatDetailResponsePod &item, int seatLimit, int cameraLimit,
                                        int resolutionLimit, int zeroSeatAllowance, bool exact)
{
    if (exact && item.seatNum != seatLimit)
        return false;
    if (item.seatNum > seatLimit)
        return false;
    // A layout without stage seats depends on its allowance alone and returns before the camera
    // and resolution limits. When exact is set, it gets this far only if the seat limit is 0 too.
    if (item.seatNum == 0)
        return zeroSeatAllowance > 0;
    if (item.isDc > cameraLimit)
        return false;
    if (item.isHd > resolutionLimit)
        return false;
    return true;
}

QPair<QString, QString> ClassCreateUtils::seatItemTranslationString(const Org::SeatDetailResponsePod &item)
{
    QString displaySuffix;
    QString rawSuffix;
    // Sets both suffixes together, so the translated and the raw text always describe the same
    // layout.
    const auto suffix = [&](const char *textId, const char *raw) {
        displaySuffix = QStringLiteral("(%1)").arg(qtTrId(textId));
        rawSuffix = QStringLiteral("(%1)").arg(QLatin1String(raw));
    };
    // A combination not listed here leaves both suffixes empty. Six seats with a single camera and
    // HD give the raw text 1V6(HD); six seats with an unlisted pair give 1V6 in both texts.
    if (item.isDc == SeatCameraDual && item.isHd == SeatResolutionFullHd)
        suffix("ID_lesson_DualCamera", "Dual");
    else if (item.isDc == SeatCameraSingle && item.isHd == SeatResolutionHd)
        suffix("ID_lesson_HD", "HD");
    else if (item.isDc == SeatCameraSingle && item.isHd == SeatResolutionFullHd)
        suffix("ID_lesson_FHD", "FHD");
    const QString count = QString::number(item.seatNum);
    return {QStringLiteral("1V%1%2").arg(count, displaySuffix), QStringLiteral("1V%1%2").arg(count, rawSuffix)};
}

std::tuple<QString, QString, QString> ClassCreateUtils::seatItemRawTxtToTranslationAndRightTipString(
    const Org::SeatDetailResponsePod &item)
{
    const auto texts = seatItemTranslationString(item);
    const QString &raw = texts.second;

    // Numbers for the general tip below: 1V8 splits at the V into 1 and 8.
    int a = 0;
    int b = 0;
    const QStringList parts = raw.split(QLatin1Char('V'), Qt::KeepEmptyParts);
    if (parts.size() >= 2) {
        a = parts.at(0).toInt();
        b = parts.at(1).toInt();
    }

    // Keyed by the raw text, so a match does not depend on the interface language. The table
    // stores text ids, which are translated on each call; a static table of translated strings
    // would keep the language of the first call.
    static const QPair<const char *, const char *> tips[] = {
        {"1V0", "ID_lmsCreateCourse_OneV0OnStage"},
        {"1V1(HD)", "ID_lmsCreateCourse_OneV1HdOnStage"},
        {"1V1(FHD)", "ID_lmsCreateCourse_OneV1FhdOnStage"},
        {"1V1(Dual)", "ID_lmsCreateCourse_OneV1DualOnStage"},
        {"1V6(HD)", "ID_lmsCreateCourse_OneV6HdOnStage"},
        {"1V6(FHD)", "ID_lmsCreateCourse_OneV6FhdOnStage"},
    };
    QString tip;
    for (const auto &entry : tips) {
        if (raw == QLatin1String(entry.first)) {
            tip = qtTrId(entry.second);
            break;
        }
    }
    // Still null means that no table entry matched.
    if (tip.isNull() && !raw.isEmpty())
        tip = qtTrId("ID_lmsCreateCourse_NVnOnStage").arg(a).arg(b);
    return std::make_tuple(raw, texts.first, tip);
}

// Splits by 60 and leaves out a part that is zero: 90 gives 1 hour and 30 minutes. Chinese-like
// languages get no spaces between numbers and units.
QString ClassCreateUtils::formatMinutesToHourMinuteTr(int minutes)
{
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    const QString separator = NuvUtils::isChineseLikeLan() ? QString() : QStringLiteral(" ");
    const QString hourPart = hours < 1 ? QString()
                                       : QStringLiteral("%1%2%3").arg(QString::number(hours), separator,
                                                                      qtTrId("ID_hour"));
    const QString minutePart = rest < 1 ? QString()
                                        : QStringLiteral("%1%2%3").arg(QString::number(rest), separator,
                                                                       qtTrId("ID_minutes"));
    return QStringLiteral("%1%2%3").arg(hourPart, separator, minutePart);
}

namespace {

// A value of 0 or more counts as given: it is returned if within the inclusive range, otherwise
// replaced by outside. A negative value means none was given, and the fallbacks are tried in turn.
// With range 0 to 55, value -1, preferFirst set, first 58 and second 30, first is out of range and
// the result is 30; were second out of range too, it would be 55.
int pickDisplayed(int value, int upper, int lower, bool preferFirst, int first, int second, int outside)
{
    const auto inRange = [upper, lower](int v) { return v >= lower && v <= upper; };
    if (value >= 0)
        return inRange(value) ? value : outside;
    if (preferFirst && inRange(first))
        return first;
    if (inRange(second))
        return second;
    return upper;
}

} // namespace

// The fallbacks are the minute within the hour: 5400 seconds are 90 minutes, which gives 30.
// lowerOnMiss affects only a given value that is out of range; failed fallbacks still end at
// upper.
int ClassCreateUtils::getNeedDisplayMin(int value, int upper, int lower, bool preferFirst, qint64 firstSeconds,
                                        qint64 secondSeconds, bool lowerOnMiss)
{
    return pickDisplayed(value, upper, lower, preferFirst, static_cast<int>((firstSeconds / 60) % 60),
                         static_cast<int>((secondSeconds / 60) % 60), lowerOnMiss ? lower : upper);
}

// Hours are not wrapped at 24: 5400 seconds give 1, 90000 give 25, and the range check then
// decides whether that can be shown. A given hour out of range becomes lower.
int ClassCreateUtils::getNeedDisplayHour(int value, int upper, int lower, bool preferFirst, qint64 firstSeconds,
                                         qint64 secondSeconds)
{
    return pickDisplayed(value, upper, lower, preferFirst, static_cast<int>(firstSeconds / 3600),
                         static_cast<int>(secondSeconds / 3600), lower);
}

QString ClassCreateUtils::getTelAccount(quint64 uid)
{
    const QSharedPointer<NuvEngine::UserInfo> user = NuvEngine::ContactsEngine::instance()->getUserInfo(uid, false);
    if (!user) {
        qCInfo(nuvCourseLog) << "can not find user info:" << uid;
        // An unknown user yields an empty string and a log entry, so callers must cope with an
        // empty account.
        return QString();
    }
    return user->telephone();
}

namespace {

const int kFormWindowWidth = 578;
const int kFormWindowHeight = 720;
const int kFormTitleBarHeight = 50;
const int kTitleCloseButtonWidth = 30;
const int kTitleCloseButtonHeight = 24;

} // namespace

// Writes three fields and leaves the rest of the record as the form filled it. Seat number 6 gives
// a seatCount of 7, and 0 gives 1.
void ClassCreateUtils::applySeatChoice(CommonPodsNs::_tagCourseRarudOrfo &record, int seatNumber,
                                       const QString &seatText)
{
    // The values a form starts from; a text with an unknown suffix leaves them.
    int resolution = 0;
    int cameraSetting = 3;
    parseSeatResolution(seatText, resolution, cameraSetting);
    record.seatCount = seatNumber + 1;
    record.resolution = resolution;
    record.secondaryResolution = cameraSetting;
}

void ClassCreateUtils::requestAddCourseClass(quint64 schoolId, quint64 courseId,
                                             CommonPodsNs::_tagCourseRarudOrfo record,
                                             AddCourseClassCallback callback, QPointer<QObject> guard)
{
    // The record is turned into JSON here, before the request starts, so the body does not depend
    // on it afterwards. The class id is 0, where an edit passes the id of an existing class.
    const QMap<QString, QVariant> fields{
        {QStringLiteral("SID"), QString::number(schoolId)},
        {QStringLiteral("clientCourseId"), QString::number(courseId)},
        {QStringLiteral("isNew"), QString::number(1)},
        {QStringLiteral("classJson"), NuvHttpManager::makeJson(0, record)},
        {QStringLiteral("statistics"), NuvHttpManager::getTrackJson()},
    };
    const QUrl url(CoreEngineUtil::formatUrl(NuvHttpManager::apiActionPath(QStringLiteral("addCourseClass"))));
    NuvNetworkUtil::instance()->getPostByUrlEncodeTask(url, fields)->run(
        guard, [callback = std::move(callback)](const std::shared_ptr<NuvNetworkResult> &result) {
            // Calling an empty std::function would throw, hence the test.
            if (callback)
                callback(result->qtNetworkError(), result->getErrorNo(), result->webErrorMsg(),
                         result->getJsonObject());
        });
}

void ClassCreateUtils::requestEditCourseClass(quint64 schoolId, quint64 courseId, quint64 classId,
                                              CommonPodsNs::_tagCourseRarudOrfo record,
                                              EditCourseClassCallback callback, QPointer<QObject> guard)
{
    // Unlike adding, an edit carries the real class id inside the JSON and sends neither isNew nor
    // statistics; its callback gets no reply body.
    const QMap<QString, QVariant> fields{
        {QStringLiteral("SID"), QString::number(schoolId)},
        {QStringLiteral("clientCourseId"), QString::number(courseId)},
        {QStringLiteral("classJson"), NuvHttpManager::makeJson(classId, record)},
    };
    const QUrl url(CoreEngineUtil::formatUrl(NuvHttpManager::apiActionPath(QStringLiteral("editCourseClass"))));
    NuvNetworkUtil::instance()->getPostByUrlEncodeTask(url, fields)->run(
        guard, [callback = std::move(callback)](const std::shared_ptr<NuvNetworkResult> &result) {
            if (callback)
                callback(result->qtNetworkError(), result->getErrorNo(), result->webErrorMsg());
        });
}

NuvCustomNormalWindow *ClassCreateUtils::composeCustomNormalWindow(QWidget *parent, const QString &title)
{
    auto *window = new NuvCustomNormalWindow(parent, nullptr, kFormTitleBarHeight, false);
    // Changing flags hides a visible window, so this is done before the window is ever shown.
    window->setWindowFlags(window->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    window->setObjectName(QStringLiteral("createClassTopWindow"));
    // The title bar is drawn by the window itself; the system's task bar reads this one.
    window->setWindowTitle(title);

    auto *titleBar = new TitleBarView(window, 24, 16, 0xfffff);
    titleBar->setVisibility(ICustomedTitleBar::EnMenuButton, false);
    // A fixed-size modal form is neither minimized nor maximized: no buttons that do nothing.
    titleBar->setVisibility(ICustomedTitleBar::EnMinimizeButton, false);
    titleBar->setVisibility(ICustomedTitleBar::EnMaximizeButton, false);
    titleBar->setTitleText(title);
    titleBar->setSize(ICustomedTitleBar::EnCloseButton, kTitleCloseButtonWidth, kTitleCloseButtonHeight);
    // The window is the context object, so the connection ends with it and the captured pointer is
    // not used after its destruction.
    QObject::connect(titleBar, &ICustomedTitleBar::signalBtnClicked, window, [window](int button, const QVariant &) {
        if (button != ICustomedTitleBar::EnCloseButton)
            return;
        // Hiding takes the form off the screen at once; close() then triggers the deletion
        // requested by WA_DeleteOnClose. Qt defers that deletion, so the window still exists while
        // this handler finishes.
        window->hide();
        window->close();
    });

    window->setTitleBar(titleBar);
    window->setFixedSize(kFormWindowWidth, kFormWindowHeight);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Modality set on a visible window would wait for the next show, so it is set before the
    // caller shows the form.
    window->setAttribute(Qt::WA_ShowModal);
    return window;
}

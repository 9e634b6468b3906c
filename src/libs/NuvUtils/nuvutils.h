#pragma once

#include "composekey.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <tuple>

class QColor;
class QImage;
class QObject;
class QPixmap;
class QWidget;

// General helpers of the client. Widget helpers are in nuvutilswidgets.h, included at the end,
// so that callers include this header only.
namespace NuvUtils {

// Threads -----------------------------------------------------------------------------------

// Runs the function on the GUI thread, always later from its event loop (also when called on
// the GUI thread itself). Dropped when there is no application object.
void runInMainThread(std::function<void()> function);

// Runs the job on a worker of the client's pool, which has no practical limit on its threads.
// The job is skipped when the context object is gone (or null) by the time a worker starts it;
// a job that needs the context while it runs must guard it itself. The future finishes when
// the job has run or was skipped.
QFuture<void> runInNoThreadCountLimitWorkThreadPool(std::function<void()> job, QPointer<QObject> context);

// A QFuture<void> that has already finished, for steps with nothing to wait for.
QFuture<void> completedFuture();

// Texts --------------------------------------------------------------------------------------

// How localeCompare orders: by the language's collation alone, or as a person orders names,
// numbers by their value ("Algebra 2" before "Algebra 10") and letters without regard to case.
enum EnCompareOrder {
    CollationOrder,
    NaturalOrder,
};

// Compares two texts by the collation of the user-interface language: negative when a sorts
// before b, zero when they sort alike, positive otherwise.
int localeCompare(const QString &a, const QString &b, EnCompareOrder order = CollationOrder);

// The text without the emoji presentation selector U+FE0F, which fonts often draw as a box.
QString removeEmojiVariantSelector(const QString &text);

// Whether the user-interface language is Chinese ("zh" or a regional "zh-..." such as "zh-tw").
bool isChineseLan();
// Whether the user-interface language is written like Chinese (no blanks between words); the
// same set of languages as isChineseLan.
bool isChineseLikeLan();

// True for a non-empty text of decimal digits only.
bool isNumber(const QString &text);

// Whether the account is a virtual one (made by the service, with no person's own login behind
// it). Which accounts are virtual is the sign-in's knowledge: the host names them.
bool isVirtualAccount(const QString &account);
void setVirtualAccounts(const QStringList &accounts);
// Whether the account behind the telephone number was cancelled (closed by its owner): the
// forms leave such members out. Which accounts are cancelled is the account service's
// knowledge: the host names them.
bool isAccountCancellation(const QString &telephone);
void setCancelledAccounts(const QStringList &telephones);

// Parts of a date-time format; the bits may be combined (7 a date, 31 a date and a time).
enum DateTimeFlag {
    EnYear = 0x01,
    EnMonth = 0x02,
    EnDay = 0x04,
    EnHour = 0x08,
    EnMinute = 0x10,
    EnSecond = 0x20,
    EnWeekday = 0x40,
};
Q_DECLARE_FLAGS(DateTimeFlags, DateTimeFlag)

// A QLocale::toString format with the parts the flags name: the date as "yyyy-MM-dd", the short
// weekday "ddd", then the time as "HH:mm:ss", each with only the parts asked for (31 gives
// "yyyy-MM-dd HH:mm"). With spelledMonth, a year and month without a day name the month, as a
// month heading reads: "MMMM yyyy" ("December 2026"); other flags are not changed by it.
QString dateTimeFormat(DateTimeFlags flags, bool spelledMonth = false);
QString dateTimeFormat(int flags, bool spelledMonth = false);

// A date or time as text in the given format, with the user-interface locale's names.
QString toString(const QDate &date, const QString &format);
QString toString(const QDateTime &dateTime, const QString &format);

// JSON text ----------------------------------------------------------------------------------

// Parse JSON text; text that is not JSON, or not of the asked kind, gives an empty value.
QJsonArray stringToJsonArray(const QString &text);
QJsonObject stringToJsonObject(const QString &text);
// Compact JSON text, keys in sorted order, by the rules of NuvJson::toJson: integers keep all
// their digits, also those beyond 2^53 that a parsed QJsonValue holds exactly.
QString jsonArrayToString(const QJsonArray &array);
QString jsonObjectToString(const QJsonObject &object);
QString variantMapToString(const QVariantMap &map);

// A JSON number or decimal text as int (a number is cut towards zero); 0 for anything else.
int getIntValue(const QJsonValue &value);
// The one reader of a 64-bit id of a reply: decimal text (exact, as servers send large ids) or a
// whole JSON number above 0. Anything else (a fraction, a negative number, a bool, null, text that
// is no number) is no id: 0.
quint64 getIdValue(const QJsonValue &value);

// Addresses ----------------------------------------------------------------------------------

// Joins address parts with exactly one "/" between each two, whether the parts end or begin
// with one or not; empty parts are skipped.
QString urlSplicing(const QStringList &parts);

// Whether the address's query has the key, and its value (fully decoded).
std::tuple<bool, QString> getQueryValueFromUrl(const QUrl &url, const QString &key);

// The platform's debug rewriting of front-end page addresses; this build rewrites nothing.
void handleToDebugUrlForFrontEnd(QString &pagePath, QString &url);

// Files --------------------------------------------------------------------------------------

// A path that names no existing file or folder: the path itself when it is free, else the
// first free "<name> (N).<suffix>" beside it (for a folder, or when isDirectory is true, the
// whole name takes the number). Empty when no free name was found.
QString handleSameFileName(const QString &path, bool isDirectory);

// Whether the folder holds any file, at any depth below it.
bool doesDirContainAnyFile(const QString &path);

// The local recording area of a user: "<root>/<uid>" for class id 0, else the class's folder
// "<root>/<uid>/<classId>". The root is the one set with setLocalRecordRoot, else "LocalRecord"
// in NUVCOURSE_CONFIG_DIR when that is set, else in the platform's application data folder.
QString getFixLocalRecordPath(quint64 uid, quint64 classId);
// Where the recorder writes (the host and tests set it); an empty root restores the default.
void setLocalRecordRoot(const QString &root);

// Opens a local file or folder with the desktop's handler; false when that failed.
bool openLocalFileUrl(const QString &path);

// Pictures -----------------------------------------------------------------------------------

// The tag shown beside a class group's name for the signed-in user's role in it: 1 the owner,
// 0 a teacher; a null picture for any other tag. Drawn for the screen of the widget.
QPixmap getClusterRoleTag(int tag, QWidget *widget);

// The size a course cover is uploaded at, at most: a larger picture is scaled down to fit it,
// keeping its shape; a smaller one stays as it is.
constexpr int kCourseCoverMaxSide = 400;
// Scales the picture in place to the course-cover size (see kCourseCoverMaxSide).
void scaledCourseCover(QPixmap &pixmap);
// The picture scaled to the course-cover size, as the PNG bytes an upload carries; empty for a
// null picture. Uses no pixmap: it may run on a worker thread (a 4000x3000 cover takes ~100 ms).
QByteArray courseCoverPng(const QImage &picture);

// The text as a QR code (UTF-8 bytes, error correction M), PNG bytes: every module a square of
// kQrModulePixels pixels, `margin` modules of background around it. Empty when the text does not
// fit a code. Shown shrunk to 120 pixels, a reader still takes a link of about 220 characters,
// not one of about 320.
constexpr int kQrModulePixels = 4;
QByteArray genQrCode(const QString &text, int margin, const QColor &foreground, const QString &background);

// The most bytes a QR code holds (version 40, error correction L): a longer text is no code.
constexpr int kQrMaxBytes = 2953;
// The smallest module a screen code is drawn with: a phone's camera does not take single pixels.
constexpr int kQrMinModulePixels = 2;
// The text as a QR code (UTF-8 bytes) that fills a square of `side` pixels without being
// scaled: every module the same whole number of pixels, at least kQrMinModulePixels, `margin`
// modules of background around the code, centred, the rest of the square background too. The
// largest module that fits wins; among those, the strongest error correction. A null image when
// the text does not fit so (a long link): show it as text instead.
QImage fittedQrCode(const QString &text, int side, int margin, const QColor &foreground, const QColor &background);

// Keys ---------------------------------------------------------------------------------------

// A fresh RSA-2048 key pair as PEM text: the public key as SubjectPublicKeyInfo ("BEGIN PUBLIC
// KEY"), the private key as PKCS#8 ("BEGIN PRIVATE KEY"). Both are emptied and false is answered
// when the pair could not be made. Takes about 150 ms: call it off the GUI thread.
bool generalRSAPair(QByteArray &publicKey, QByteArray &privateKey);

// Logging ------------------------------------------------------------------------------------

// True when the key was not let through within the last periodSeconds, and then remembers
// it: callers log only when it answers true. A period of 0 or less always lets through.
bool logDistinctForPeriod(const ComposeKey &key, int periodSeconds);
bool logDistinctForPeriod(const QString &text, int periodSeconds);

} // namespace NuvUtils

Q_DECLARE_OPERATORS_FOR_FLAGS(NuvUtils::DateTimeFlags)

#include "nuvutilswidgets.h"

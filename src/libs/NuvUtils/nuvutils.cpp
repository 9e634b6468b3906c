/*
 * Free helper functions for threads, text, JSON, addresses, files, pictures, QR codes, keys and
 * logging, where most calls turn their arguments into a result and keep nothing. The account sets,
 * the recording root and the quiet-period table do persist: they sit in function-local statics,
 * each reached under a mutex. Comparison and date text ask NuvSettings for the language or locale
 * on each call, so a change of language takes effect without a restart. Unusable input is answered
 * with an empty value, zero or false, so callers test the result instead of catching errors.
 */
#include "nuvutils.h"
#include "nuvutilslog.h"

#include "imageop.h"
#include "nuvjson.h"
#include "nuvsettings.h"
#include "qfuturepromise.h"

#include <QBuffer>
#include <QCollator>
#include <QColor>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QMetaObject>
#include <QMutex>
#include <QSet>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrlQuery>
#include <QtConcurrent>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <qrencode.h>

#include <cmath>
#include <iterator>
#include <memory>

namespace {

// The client's worker pool: jobs wait on the network or the disk, so the pool grows rather
// than queueing them.
class WorkPool : public QThreadPool
{
public:
    // Runs at the first use of the pool, because Q_GLOBAL_STATIC builds its object lazily; a run
    // that submits no job registers no exit routine.
    WorkPool()
    {
        // QThreadPool queues a job once this many threads are busy. Its default limit is about the
        // number of processor cores, which a few blocked jobs would use up.
        setMaxThreadCount(1024);
        // The jobs end with the application, not after it: at the program's exit the libraries
        // they use (the key library's locks, say) are being torn down.
        qAddPostRoutine(&WorkPool::waitForJobs);
    }

private:
    // Static because qAddPostRoutine takes a plain function pointer and cannot carry an object.
    static void waitForJobs();
};

Q_GLOBAL_STATIC(WorkPool, s_workPool)

void WorkPool::waitForJobs()
{
    // Called while the application object is being destroyed. The test keeps it from reaching a
    // pool that static destruction has already removed. The wait has no time limit, so a job that
    // does not end holds up the exit.
    if (!s_workPool.isDestroyed())
        s_workPool()->waitForDone();
}

// State behind logDistinctForPeriod; the mutex covers both the clock and the table.
struct DistinctLog
{
    QMutex mutex;
    // Started by the first call that needs it, so the times below count from that call and have no
    // meaning outside this run.
    QElapsedTimer clock;
    QHash<ComposeKey, qint64> until; // key -> end of its quiet period, in clock milliseconds
};

DistinctLog &distinctLog()
{
    static DistinctLog log;
    return log;
}

} // namespace

namespace NuvUtils {

// Without an application object there is no event loop to post to, so the call is logged and lost;
// an empty function is dropped silently.
void runInMainThread(std::function<void()> function)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!function)
        return;
    if (!app) {
        qCWarning(nuvUtilsLog, "NuvUtils::runInMainThread without an application object; dropped");
        return;
    }
    // The application object serves as the context, so the function runs in that object's thread.
    // Because it is queued, the caller's code has usually moved on by then: capture values, not
    // references to locals.
    QMetaObject::invokeMethod(app, std::move(function), Qt::QueuedConnection);
}

QFuture<void> runInNoThreadCountLimitWorkThreadPool(std::function<void()> job, QPointer<QObject> context)
{
    // An empty job still gives a finished future, so a caller that waits on the result does not
    // hang.
    if (!job)
        return completedFuture();
    return QtConcurrent::run(s_workPool(), [job = std::move(job), context]() {
        // Tested on the worker when the job starts, not when it is queued. Returning here ends the
        // task normally, so the future finishes just as it does after a job that ran.
        if (context.isNull())
            return;
        job();
    });
}

QFuture<void> completedFuture()
{
    QFuturePromise<void> promise;
    promise.finish();
    return promise.future();
}

int localeCompare(const QString &a, const QString &b, EnCompareOrder order)
{
    // A collator is costly to make and not to be shared between threads: one per thread and
    // order, made again when the language changes.
    thread_local QString collatorLang[2];
    thread_local std::unique_ptr<QCollator> collators[2];
    // Each order keeps its own collator, so alternating between the two orders does not rebuild
    // one every time.
    const int slot = order == NaturalOrder ? 1 : 0;
    std::unique_ptr<QCollator> &collator = collators[slot];
    NuvSettings *settings = NuvSettings::instance();
    const QString lang = settings->getUiLang();
    // Each thread and slot notices a language change by itself at its next comparison; until then
    // an old collator just stays unused.
    if (!collator || collatorLang[slot] != lang) {
        collator = std::make_unique<QCollator>(settings->getUiLocaleLang());
        if (order == NaturalOrder) {
            // Digit runs compare by value, so "Room 9" sorts before "Room 10", where plain
            // collation would put "1" before "9".
            collator->setNumericMode(true);
            collator->setCaseSensitivity(Qt::CaseInsensitive);
        }
        collatorLang[slot] = lang;
    }
    const int result = collator->compare(a, b);
    // Reduces the collator's answer to exactly -1, 0 or 1, of which callers may rely on more than
    // the sign.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

QString removeEmojiVariantSelector(const QString &text)
{
    QString result = text;
    // A heart written as U+2764 U+FE0F keeps only U+2764. The selector is a single UTF-16 unit, so
    // removing it cannot split a surrogate pair.
    result.remove(QChar(0xFE0F));
    return result;
}

bool isChineseLan()
{
    const QString lang = NuvSettings::instance()->getUiLang();
    // The hyphen in the prefix keeps out longer codes that merely begin with the same two letters.
    // The match is case-sensitive.
    return lang == QLatin1String("zh") || lang.startsWith(QLatin1String("zh-"));
}

bool isChineseLikeLan()
{
    return isChineseLan();
}

namespace {
// Guards both account sets below; hold it for as long as a reference from either accessor is in
// use.
QMutex &virtualAccountsMutex()
{
    static QMutex mutex;
    return mutex;
}
QSet<QString> &virtualAccounts()
{
    static QSet<QString> accounts;
    return accounts;
}
// Telephone numbers of cancelled accounts; guarded by the same mutex.
QSet<QString> &cancelledAccounts()
{
    static QSet<QString> accounts;
    return accounts;
}
} // namespace

bool isVirtualAccount(const QString &account)
{
    QMutexLocker lock(&virtualAccountsMutex());
    // An empty account is never virtual, even if the list that was set contains an empty entry.
    return !account.isEmpty() && virtualAccounts().contains(account);
}

void setVirtualAccounts(const QStringList &accounts)
{
    QMutexLocker lock(&virtualAccountsMutex());
    // Replaces the whole set instead of adding to it, so an empty list clears it; duplicates
    // collapse.
    virtualAccounts() = QSet<QString>(accounts.cbegin(), accounts.cend());
}

bool isAccountCancellation(const QString &telephone)
{
    QMutexLocker lock(&virtualAccountsMutex());
    // The same rule as for virtual accounts: an empty number does not count as cancelled, whatever
    // the list holds.
    return !telephone.isEmpty() && cancelledAccounts().contains(telephone);
}

void setCancelledAccounts(const QStringList &telephones)
{
    QMutexLocker lock(&virtualAccountsMutex());
    cancelledAccounts() = QSet<QString>(telephones.cbegin(), telephones.cend());
}

bool isNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // Accepts only ASCII digits, so signs, blanks and the digits of other scripts fail. Length
        // is not limited: "99999999999" passes here although it does not fit an int.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString dateTimeFormat(DateTimeFlags flags, bool spelledMonth)
{
    // An exact match, so a day, a time or a weekday among the flags leads to the numeric form
    // below even when spelledMonth is true.
    if (spelledMonth && flags == (EnYear | EnMonth))
        return QStringLiteral("MMMM yyyy");
    QStringList dateParts;
    if (flags & EnYear)
        dateParts << QStringLiteral("yyyy");
    if (flags & EnMonth)
        dateParts << QStringLiteral("MM");
    if (flags & EnDay)
        dateParts << QStringLiteral("dd");
    QStringList timeParts;
    if (flags & EnHour)
        timeParts << QStringLiteral("HH");
    if (flags & EnMinute)
        timeParts << QStringLiteral("mm");
    if (flags & EnSecond)
        timeParts << QStringLiteral("ss");
    // Groups are joined by blanks and empty ones are left out, so no stray separator appears.
    // Flags 94 (month, day, weekday, hour, minute) give "MM-dd ddd HH:mm"; 0 gives an empty
    // format.
    QStringList pieces;
    if (!dateParts.isEmpty())
        pieces << dateParts.join(QLatin1Char('-'));
    if (flags & EnWeekday)
        pieces << QStringLiteral("ddd");
    if (!timeParts.isEmpty())
        pieces << timeParts.join(QLatin1Char(':'));
    return pieces.join(QLatin1Char(' '));
}

QString dateTimeFormat(int flags, bool spelledMonth)
{
    return dateTimeFormat(DateTimeFlags(flags), spelledMonth);
}

QString toString(const QDate &date, const QString &format)
{
    return NuvSettings::instance()->getUiLocaleLang().toString(date, format);
}

QString toString(const QDateTime &dateTime, const QString &format)
{
    return NuvSettings::instance()->getUiLocaleLang().toString(dateTime, format);
}

QJsonArray stringToJsonArray(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Empty text is a parse error too. The caller cannot tell a failure from a valid "[]", since
    // both give an empty array.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return QJsonArray();
    return document.array();
}

QJsonObject stringToJsonObject(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // As with arrays, bad text and a valid "{}" both come out as an empty object.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QJsonObject();
    return document.object();
}

QString jsonArrayToString(const QJsonArray &array)
{
    return QString::fromUtf8(NuvJson::toJson(array));
}

QString jsonObjectToString(const QJsonObject &object)
{
    return QString::fromUtf8(NuvJson::toJson(object));
}

QString variantMapToString(const QVariantMap &map)
{
    return QString::fromUtf8(NuvJson::toJson(QVariant(map)));
}

int getIntValue(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Converting a double outside the range of int is undefined, so the bounds admit just the
        // values whose whole part fits: 2147483647.9 becomes 2147483647 and -2147483648.5 becomes
        // -2147483648, while 2147483648.0 gives 0.
        if (std::isnan(d) || d >= 2147483648.0 || d <= -2147483649.0)
            return 0;
        return static_cast<int>(d);
    }
    if (value.isString()) {
        bool ok = false;
        // Text must be a whole number in full: " 42 " gives 42, but "12.5" gives 0 where the JSON
        // number 12.5 would give 12.
        const int result = value.toString().trimmed().toInt(&ok, 10);
        return ok ? result : 0;
    }
    return 0;
}

quint64 getIdValue(const QJsonValue &value)
{
    if (value.isString()) {
        bool ok = false;
        // Text covers the whole unsigned range up to 18446744073709551615, which neither a signed
        // integer nor a double could hold exactly.
        const quint64 id = value.toString().trimmed().toULongLong(&ok, 10);
        return ok ? id : 0;
    }
    if (!value.isDouble())
        return 0;
    // A parsed whole number keeps all its 64 bits in the variant; a double only its 53.
    const QVariant number = value.toVariant();
    if (number.type() == QVariant::LongLong) {
        const qint64 id = number.toLongLong();
        return id > 0 ? static_cast<quint64>(id) : 0;
    }
    // Reached by fractions and by numbers too large for a signed 64-bit integer: 1e19 is whole and
    // below 2^64, so it is accepted, while 1.5 is refused.
    const double d = value.toDouble();
    constexpr double kTwoTo64 = 18446744073709551616.0;
    // Written as !(d > 0) so that NaN is refused as well; the upper bound keeps the cast below
    // defined.
    if (!(d > 0) || d >= kTwoTo64 || std::floor(d) != d)
        return 0;
    return static_cast<quint64>(d);
}

QString urlSplicing(const QStringList &parts)
{
    QString result;
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        // The first non-empty part is taken as it stands, so a leading "/" or a scheme survives.
        if (result.isEmpty()) {
            result = part;
            continue;
        }
        // Only the joint is looked at: "a/" with "/b", "a" with "/b", and "a" with "b" all give
        // "a/b", while slashes inside a part are left alone.
        const bool endsWithSlash = result.endsWith(QLatin1Char('/'));
        const bool startsWithSlash = part.startsWith(QLatin1Char('/'));
        if (endsWithSlash && startsWithSlash)
            result += part.midRef(1);
        else if (endsWithSlash || startsWithSlash)
            result += part;
        else
            result += QLatin1Char('/') + part;
    }
    return result;
}

std::tuple<bool, QString> getQueryValueFromUrl(const QUrl &url, const QString &key)
{
    const QUrlQuery query(url);
    // Presence is reported apart from the value, because a key may be there with an empty value.
    // If the key occurs several times, the first value is returned.
    if (!query.hasQueryItem(key))
        return std::make_tuple(false, QString());
    return std::make_tuple(true, query.queryItemValue(key, QUrl::FullyDecoded));
}

void handleToDebugUrlForFrontEnd(QString &pagePath, QString &url)
{
    Q_UNUSED(pagePath)
    Q_UNUSED(url)
}

// Only looks for a name and creates nothing, so the answer holds only until something else takes
// that path.
QString handleSameFileName(const QString &path, bool isDirectory)
{
    const QFileInfo info(path);
    // exists() follows links and answers false for a link whose target is gone, yet that link
    // still occupies the name.
    if (!info.exists() && !info.isSymLink())
        return path;
    // A folder on disk is treated as one even when isDirectory is false, so "v1.2" becomes "v1.2
    // (1)" and not "v1 (1).2".
    const bool wholeName = isDirectory || info.isDir();
    const QString folder = info.path();
    // Only the last suffix is split off: "a.tar.gz" becomes "a.tar (1).gz".
    const QString base = wholeName ? info.fileName() : info.completeBaseName();
    const QString suffix = wholeName || info.suffix().isEmpty() ? QString()
                                                                : QLatin1Char('.') + info.suffix();
    for (int n = 1; n < 10000; ++n) {
        const QString candidate = QDir(folder).filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        const QFileInfo candidateInfo(candidate);
        if (!candidateInfo.exists() && !candidateInfo.isSymLink())
            return candidate;
    }
    // All numbers from 1 to 9999 are taken; callers must check for this empty path before writing.
    return QString();
}

bool doesDirContainAnyFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    // Hidden and system entries count as files too, while subfolders alone do not make the folder
    // count as filled.
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // Stops at the first match, so only a tree without files is walked to its end.
    return it.hasNext();
}

namespace {

// Read by the worker jobs that scan the area, so guarded.
struct LocalRecordRoot
{
    QMutex mutex;
    QString root;
};

LocalRecordRoot &localRecordRoot()
{
    static LocalRecordRoot root;
    return root;
}

} // namespace

void setLocalRecordRoot(const QString &root)
{
    LocalRecordRoot &slot = localRecordRoot();
    QMutexLocker lock(&slot.mutex);
    slot.root = root;
}

QString getFixLocalRecordPath(quint64 uid, quint64 classId)
{
    QString root;
    {
        // The root is copied inside this block so that the lock is released before the environment
        // and path work below.
        LocalRecordRoot &slot = localRecordRoot();
        QMutexLocker lock(&slot.mutex);
        root = slot.root;
    }
    if (root.isEmpty()) {
        const QString configFolder = qEnvironmentVariable("NUVCOURSE_CONFIG_DIR");
        const QString dataFolder = configFolder.isEmpty()
                                       ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                                       : configFolder;
        root = QDir(dataFolder).filePath(QStringLiteral("LocalRecord"));
    }
    // Only builds the path; no folder is created. User 7 and class 42 under root "/r" give
    // "/r/7/42".
    QString result = QDir(root).filePath(QString::number(uid));
    if (classId != 0)
        result += QLatin1Char('/') + QString::number(classId);
    return QDir::cleanPath(result);
}

bool openLocalFileUrl(const QString &path)
{
    if (path.isEmpty())
        return false;
    // fromLocalFile keeps characters such as "#" and "%" as part of the file name, where parsing
    // the text as an address would give them a meaning.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QPixmap getClusterRoleTag(int tag, QWidget *widget)
{
    enum { TagTeacher = 0, TagOwner = 1 };
    const QColor accent(0x00, 0x92, 0x65);
    if (tag == TagOwner)
        return ImageOp::textTagPixmap(qtTrId("ID_clusterRoleTag_owner"), accent, true, screenDeviceRatio(widget));
    if (tag == TagTeacher)
        return ImageOp::textTagPixmap(qtTrId("ID_clusterRoleTag_teacher"), accent, false, screenDeviceRatio(widget));
    return QPixmap();
}

void scaledCourseCover(QPixmap &pixmap)
{
    // The size test is needed because scaled() also enlarges: a 100x50 picture would grow to
    // 400x200.
    if (pixmap.isNull() || (pixmap.width() <= kCourseCoverMaxSide && pixmap.height() <= kCourseCoverMaxSide))
        return;
    // The longer side becomes 400 and the other follows: 800x600 gives 400x300.
    pixmap = pixmap.scaled(kCourseCoverMaxSide, kCourseCoverMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QByteArray courseCoverPng(const QImage &picture)
{
    QByteArray bytes;
    if (picture.isNull())
        return bytes;
    // Must keep the same size rule as scaledCourseCover, so that a preview and the uploaded
    // picture agree.
    const QImage cover = picture.width() <= kCourseCoverMaxSide && picture.height() <= kCourseCoverMaxSide
                             ? picture
                             : picture.scaled(kCourseCoverMaxSide, kCourseCoverMaxSide, Qt::KeepAspectRatio,
                                              Qt::SmoothTransformation);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    cover.save(&buffer, "PNG");
    return bytes;
}

QImage fittedQrCode(const QString &text, int side, int margin, const QColor &foreground, const QColor &background)
{
    const QByteArray bytes = text.toUtf8();
    // The limit counts UTF-8 bytes, not characters, so a Chinese character usually takes three of
    // them.
    if (bytes.isEmpty() || bytes.size() > kQrMaxBytes || side <= 0)
        return QImage();
    margin = std::max(0, margin);
    using Code = std::unique_ptr<QRcode, decltype(&QRcode_free)>;
    Code best(nullptr, &QRcode_free);
    int bestPixels = 0;
    // From the weakest correction (the smallest code) up: a stronger one is kept only while the
    // modules stay as large.
    for (QRecLevel level : {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H}) {
        Code code(QRcode_encodeData(bytes.size(), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                                    level),
                  &QRcode_free);
        // The text does not fit at this level, so it cannot fit at a stronger one either; the code
        // kept from a weaker level, if there is one, is used.
        if (!code)
            break;
        // Whole pixels per module, margin included. With side 200 and margin 4, a code 25 modules
        // wide gives 200 / 33 = 6; a stronger level that needs 29 modules gives 200 / 37 = 5 and
        // is dropped.
        const int pixels = side / (code->width + 2 * margin);
        // Stronger levels never need fewer modules, so once one fails the later ones cannot do
        // better. In the first round bestPixels is 0 and only the minimum size counts.
        if (pixels < kQrMinModulePixels || pixels < bestPixels)
            break;
        bestPixels = pixels;
        best = std::move(code);
    }
    if (!best)
        return QImage();
    const int modules = best->width;
    // Half of what the code leaves over, which includes the margin: (200 - 25 * 6) / 2 = 25
    // pixels, no less than the 4 * 6 = 24 asked for.
    const int offset = (side - modules * bestPixels) / 2;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // The low bit of each byte is the module's colour.
            if (best->data[y * modules + x] & 1)
                painter.fillRect(offset + x * bestPixels, offset + y * bestPixels, bestPixels, bestPixels, foreground);
        }
    }
    painter.end();
    return image;
}

QByteArray genQrCode(const QString &text, int margin, const QColor &foreground, const QString &background)
{
    const QByteArray bytes = text.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(bytes.size(), reinterpret_cast<const unsigned char *>(bytes.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code) {
        qCWarning(nuvUtilsLog) << "genQrCode: the text does not fit a code, length" << bytes.size();
        return QByteArray();
    }
    margin = std::max(0, margin);
    const int modules = code->width;
    // Here the picture grows with the text instead of filling a given square: 25 modules with
    // margin 2 give (25 + 4) * 4 = 116 pixels a side.
    const int side = (modules + 2 * margin) * kQrModulePixels;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(background));
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // The low bit of each byte is the module's colour.
            if (code->data[y * modules + x] & 1)
                painter.fillRect((x + margin) * kQrModulePixels, (y + margin) * kQrModulePixels, kQrModulePixels,
                                 kQrModulePixels, foreground);
        }
    }
    // Painting has to be finished before the image is encoded below.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

namespace {

// The PEM text a writer puts into a memory BIO; empty when the writer failed.
template<typename Writer>
QByteArray pemOf(Writer write)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    // The OpenSSL PEM writers answer 1 on success.
    if (!bio || write(bio.get()) != 1)
        return QByteArray();
    char *data = nullptr;
    // The pointer leads into the BIO's own memory, so the bytes are copied into the QByteArray
    // before the BIO is freed on return.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return size > 0 ? QByteArray(data, int(size)) : QByteArray();
}

} // namespace

bool generalRSAPair(QByteArray &publicKey, QByteArray &privateKey)
{
    constexpr unsigned RsaBits = 2048;
    // Cleared first, so that a failure cannot leave the caller with keys from an earlier call.
    publicKey.clear();
    privateKey.clear();
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(RsaBits), &EVP_PKEY_free);
    if (!key) {
        qCWarning(nuvUtilsLog) << "generalRSAPair: no key pair made";
        return false;
    }
    // SubjectPublicKeyInfo and PKCS#8, the forms the stream service reads.
    publicKey = pemOf([&key](BIO *bio) { return PEM_write_bio_PUBKEY(bio, key.get()); });
    // With no cipher and no passphrase given, the private key is written unencrypted: the returned
    // text is itself the secret.
    privateKey = pemOf([&key](BIO *bio) {
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    // Both texts or neither: half a pair would be of no use to the caller.
    if (publicKey.isEmpty() || privateKey.isEmpty()) {
        qCWarning(nuvUtilsLog) << "generalRSAPair: the key pair could not be written";
        publicKey.clear();
        privateKey.clear();
        return false;
    }
    return true;
}

bool logDistinctForPeriod(const ComposeKey &key, int periodSeconds)
{
    // Answered before the table is touched, so such a key is not remembered and does not silence
    // later calls that give a period.
    if (periodSeconds <= 0)
        return true;
    DistinctLog &log = distinctLog();
    QMutexLocker lock(&log.mutex);
    if (!log.clock.isValid())
        log.clock.start();
    const qint64 now = log.clock.elapsed();
    auto it = log.until.find(key);
    // A refused call does not extend the period. With 10 seconds and a first pass at 0 ms, calls
    // at 3000 and 9999 are refused and the one at 10000 passes.
    if (it != log.until.end() && now < it.value())
        return false;
    // Keep the table small: drop keys whose quiet period is over.
    if (log.until.size() >= 4096) {
        // Only expired keys go, so the table can still grow past this size while many periods are
        // running.
        for (auto old = log.until.begin(); old != log.until.end();)
            old = old.value() <= now ? log.until.erase(old) : std::next(old);
    }
    // Inserts by key instead of writing through the iterator found above, which the clean-up may
    // have erased. The qint64 product avoids an int overflow for periods beyond 2147483 seconds.
    log.until.insert(key, now + qint64(periodSeconds) * 1000);
    return true;
}

bool logDistinctForPeriod(const QString &text, int periodSeconds)
{
    return logDistinctForPeriod(ComposeKey(text), periodSeconds);
}

} // namespace NuvUtils

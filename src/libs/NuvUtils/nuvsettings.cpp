/*
 * Keeps settings in one INI file per store name, with the language code and the feature flags held
 * in memory beside it. instance() creates a store on first use and returns the same pointer
 * afterwards. Reads and writes of a store take its mutex and open a short-lived QSettings on the
 * file. The language is loaded once in the constructor, and later only setUiLang() changes the
 * copy that the language getters use.
 */
#include "nuvsettings.h"
#include "nuvutilslog.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <map>
#include <memory>

namespace {

const char kUiLangKey[] = "UiLang";
const char kSaveAsFilesPathKey[] = "SaveAsFilesPath";

struct Registry
{
    // Guards the map alone; each store has its own mutex for its values.
    QMutex mutex;
    std::map<QString, std::unique_ptr<NuvSettings>> stores;
};

Registry &registry()
{
    static Registry r;
    return r;
}

// Brings spellings of a code to one form, so " zh_TW " becomes "zh-tw".
QString normalizedLang(const QString &lang)
{
    return lang.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
}

QString systemUiLang()
{
    const QLocale locale = QLocale::system();
    switch (locale.language()) {
    // Script or country alone is enough for "zh-tw": Hong Kong gives it even with the simplified
    // script, while mainland China and Singapore give "zh".
    case QLocale::Chinese:
        if (locale.script() == QLocale::TraditionalChineseScript
            || locale.country() == QLocale::Taiwan || locale.country() == QLocale::HongKong
            || locale.country() == QLocale::Macau)
            return QStringLiteral("zh-tw");
        return QStringLiteral("zh");
    case QLocale::Spanish:
        return QStringLiteral("es");
    case QLocale::Russian:
        return QStringLiteral("ru");
    default:
        return QStringLiteral("en");
    }
}

} // namespace

// The lock is held across lookup and creation, so two threads asking for a new name get the same
// store. Entries are never erased, which keeps the returned pointers valid until the process's
// statics are destroyed.
NuvSettings *NuvSettings::instance(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    auto it = r.stores.find(name);
    if (it == r.stores.end())
        it = r.stores.emplace(name, std::unique_ptr<NuvSettings>(new NuvSettings(name))).first;
    return it->second.get();
}

NuvSettings::NuvSettings(const QString &name)
    : m_name(name)
    , m_fileName(fileNameFor(name))
{
    // The folder may not exist on a first start, and it has to be there before a write can create
    // the file.
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    const QSettings settings(m_fileName, QSettings::IniFormat);
    m_uiLang = normalizedLang(settings.value(QLatin1String(kUiLangKey)).toString());
}

QString NuvSettings::configFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("NUVCOURSE_CONFIG_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString NuvSettings::fileNameFor(const QString &name)
{
    // Percent-encoding turns a separator into plain text: "a/b" becomes "nuvcourse-a%2Fb.ini".
    const QString file = name.isEmpty()
                             ? QStringLiteral("nuvcourse.ini")
                             : QStringLiteral("nuvcourse-%1.ini")
                                   .arg(QString::fromLatin1(QUrl::toPercentEncoding(name)));
    return QDir(configFolder()).filePath(file);
}

QVariant NuvSettings::getSetting(const QString &key, const QVariant &defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    // A QSettings per call: QSettings is not to be shared between threads, and Qt caches the
    // parsed file for the process anyway.
    const QSettings settings(m_fileName, QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

void NuvSettings::setSetting(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    writeValue(key, value);
}

// The caller must already hold m_mutex. It is not taken here because it is not recursive, and
// setUiLang() needs it held over both the memory copy and the file.
void NuvSettings::writeValue(const QString &key, const QVariant &value)
{
    QSettings settings(m_fileName, QSettings::IniFormat);
    if (value.isValid())
        settings.setValue(key, value);
    else
        settings.remove(key);
    // Flushes now, so that status() below reports a failed write. The failure is only logged;
    // callers get no result.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(nuvUtilsLog).noquote() << "NuvSettings could not write" << key << "to" << m_fileName;
}

QVariant NuvSettings::getBackgroundConfig(const QString &key, const QVariant &defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    return m_backgroundConfig.value(key, defaultValue);
}

void NuvSettings::setBackgroundConfig(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    if (value.isValid())
        m_backgroundConfig.insert(key, value);
    else
        m_backgroundConfig.remove(key);
}

QString NuvSettings::getUiLang() const
{
    QMutexLocker lock(&m_mutex);
    // The system locale is asked on each call while no code is set, and it is never stored as a
    // choice.
    return m_uiLang.isEmpty() ? systemUiLang() : m_uiLang;
}

QLocale NuvSettings::getUiLocaleLang() const
{
    // "zh-tw" is the locale name "zh_TW"; QLocale fills in the script and country.
    const QStringList parts = getUiLang().split(QLatin1Char('-'));
    // "es" has no second part and stays "es"; "zh-tw" becomes "zh_TW".
    QString name = parts.value(0);
    if (parts.size() > 1)
        name += QLatin1Char('_') + parts.at(1).toUpper();
    return QLocale(name);
}

QString NuvSettings::getWebUseLang() const
{
    // Web pages take the same language codes as the client.
    return getUiLang();
}

void NuvSettings::setUiLang(const QString &lang)
{
    QMutexLocker lock(&m_mutex);
    m_uiLang = normalizedLang(lang);
    // An empty code removes the key, so after a restart the system locale is followed again.
    writeValue(QLatin1String(kUiLangKey), m_uiLang.isEmpty() ? QVariant() : QVariant(m_uiLang));
}

QString NuvSettings::getSaveAsFilesPath() const
{
    // getSetting() takes the lock itself, so this method must not hold it.
    const QString stored = getSetting(QLatin1String(kSaveAsFilesPathKey)).toString();
    if (!stored.isEmpty())
        return stored;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return downloads.isEmpty() ? QDir::homePath() : downloads;
}

void NuvSettings::setSaveAsFilesPath(const QString &path)
{
    // An empty path leaves the stored folder as it was.
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // Only an existing folder counts as one. For "/home/u/a.pdf" the parent "/home/u" is kept, and
    // so is the parent of a path that doesn't exist yet.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    setSetting(QLatin1String(kSaveAsFilesPathKey), QDir::cleanPath(folder));
}

#pragma once

#include <QLocale>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QVariant>

// The client's settings store. Each instance name has one store that lives for the process
// (`NuvSettings::instance(name)`); the empty name is the default store.
//
// Persistence: one INI file per instance name (QSettings::IniFormat) in the folder named by the
// environment variable NUVCOURSE_CONFIG_DIR, else in the platform's application config folder
// (QStandardPaths::AppConfigLocation). The default store is "nuvcourse.ini"; a named store is
// "nuvcourse-<name>.ini" with the name percent-encoded (so that it never leaves the folder).
// The folder is taken when the store is first asked for. Every write is flushed to the file at
// once, so a fresh QSettings on that file reads it back.
//
// The server's feature configuration (`getBackgroundConfig`) is kept in memory only: the host
// (or a test) fills it with `setBackgroundConfig` after it has fetched it.
//
// The user-interface language is a code such as "zh", "zh-tw", "en", "es", "ru", stored in the
// store under "UiLang"; unset, it follows the system locale ("en" for anything not listed).
//
// All members may be called from any thread.
class NuvSettings
{
public:
    static NuvSettings *instance(const QString &name = QString());

    QString name() const { return m_name; }
    // The INI file behind this store.
    QString fileName() const { return m_fileName; }
    // The folder where the stores are kept (NUVCOURSE_CONFIG_DIR, else the platform's folder).
    static QString configFolder();
    static QString fileNameFor(const QString &name);

    // The stored value of the key, or the default when the key was never written. A value read
    // back from the file after a restart is text for numbers and bools (INI keeps no types).
    QVariant getSetting(const QString &key, const QVariant &defaultValue = QVariant()) const;
    // Writes the value and flushes it to the file; an invalid QVariant removes the key.
    void setSetting(const QString &key, const QVariant &value);

    // A flag of the server's feature configuration, or the default when the server gave none.
    QVariant getBackgroundConfig(const QString &key, const QVariant &defaultValue = QVariant()) const;
    // Sets one flag of the feature configuration (host and tests); an invalid QVariant removes it.
    void setBackgroundConfig(const QString &key, const QVariant &value);

    // The user-interface language code, the QLocale for it, and the code web pages are given.
    QString getUiLang() const;
    QLocale getUiLocaleLang() const;
    QString getWebUseLang() const;
    // Sets (and stores) the user-interface language code; the host does this at start-up.
    void setUiLang(const QString &lang);

    // The folder proposed when the user saves a file; the Downloads folder until one was chosen.
    QString getSaveAsFilesPath() const;
    // Keeps the folder of the chosen path (a file path or a folder) for the next proposal.
    void setSaveAsFilesPath(const QString &path);

private:
    explicit NuvSettings(const QString &name);

    void writeValue(const QString &key, const QVariant &value);

    const QString m_name;
    const QString m_fileName;
    mutable QMutex m_mutex;
    // Read once and then kept: sorting asks for the language on every comparison.
    QString m_uiLang;
    QMap<QString, QVariant> m_backgroundConfig;
};

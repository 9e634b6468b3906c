/*
 * Checks NuvSettings as a set of named stores, each backed by its own INI file in the
 * configuration folder. The tests write through a store and read back through it, through a second
 * QSettings on the same file and, in one case, from the raw file. Stores are shared objects that
 * outlive a single test, so values left in the default store are seen by later tests; several
 * tests use a store name or key of their own for that reason. Background flags are kept apart from
 * the file.
 */
#include "NuvUtils/nuvsettings.h"
#include "support/nuvtest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

#include <atomic>
#include <vector>

// The settings store as a caller sees it: what it writes lands in the INI file of its name, in
// the test's own folder, and reads back through a fresh QSettings.
class TestNuvSettings : public QObject
{
    Q_OBJECT

private slots:
    void filesLiveInTheConfigFolder()
    {
        // The variable has to name a folder before the run, or the test stops at the next line.
        // cleanPath() removes doubled and trailing slashes, so the paths below can be compared as
        // text.
        const QString folder = QDir::cleanPath(qEnvironmentVariable("NUVCOURSE_CONFIG_DIR"));
        QVERIFY(!folder.isEmpty());
        QCOMPARE(NuvSettings::configFolder(), folder);
        QCOMPARE(NuvSettings::instance()->fileName(), QDir(folder).filePath("nuvcourse.ini"));
        // An empty name means the default store and adds no "-" suffix to the file name.
        QCOMPARE(NuvSettings::instance("")->fileName(), NuvSettings::instance()->fileName());
        QCOMPARE(NuvSettings::instance("classroom")->fileName(),
                 QDir(folder).filePath("nuvcourse-classroom.ini"));
        // A name never leads out of the folder.
        const QFileInfo odd(NuvSettings::instance("../a/b")->fileName());
        // Put into the path unchanged, "../a/b" would add directory levels, and absolutePath()
        // would then differ from the folder.
        QCOMPARE(odd.absolutePath(), folder);
        QVERIFY(!odd.fileName().contains('/'));
    }

    void sameNameSameStore()
    {
        // Compares pointers: callers that ask for one name must share one object, and with it the
        // same state.
        QCOMPARE(NuvSettings::instance("x"), NuvSettings::instance("x"));
        QVERIFY(NuvSettings::instance("x") != NuvSettings::instance());
    }

    void roundTripThroughFreshQSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("readBack");
        // The expected value is text because an INI file stores numbers as text: the int 1 is read
        // back as "1".
        QTest::newRow("text") << "lastSchool" << QVariant("Nord school") << "Nord school";
        QTest::newRow("int") << "displaySeats" << QVariant(1) << "1";
        QTest::newRow("64-bit id") << "lastId" << QVariant(quint64(18446744073709551615ULL))
                                   << "18446744073709551615";
        // In an INI file commas separate list items and quotes group them. Unless both are escaped
        // on writing, this one text would come back changed or as a list.
        QTest::newRow("json text") << "KeJianBanShuNotShowBubbleTipAgain" << QVariant("[\"12\",\"13\"]")
                                   << "[\"12\",\"13\"]";
        QTest::newRow("chinese") << "tab" << QVariant(QString::fromUtf8("备课")) << QString::fromUtf8("备课");
        // QSettings treats the slash as a group separator, so this ends up as the key "inner"
        // under a [group] section.
        QTest::newRow("grouped key") << "group/inner" << QVariant("v") << "v";
    }

    void roundTripThroughFreshQSettings()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, readBack);
        NuvSettings *store = NuvSettings::instance();
        store->setSetting(key, value);
        QCOMPARE(store->getSetting(key).toString(), readBack);

        // QSettings objects on one file share their data within a process, so this reader may see
        // a value that has not reached the disk yet. That is why the file itself is read
        // afterwards as well.
        const QSettings fresh(store->fileName(), QSettings::IniFormat);
        QCOMPARE(fresh.value(key).toString(), readBack);
        // And it is really on disk, not only in memory.
        QFile file(store->fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // For "group/inner" this gives "inner", since the group stands in its own section header
        // and not on the line with the value.
        const QString lastPart = key.section('/', -1);
        QVERIFY2(QString::fromUtf8(file.readAll()).contains(lastPart + "="), qPrintable(lastPart));
    }

    void defaultsAndRemoval()
    {
        NuvSettings *store = NuvSettings::instance();
        QCOMPARE(store->getSetting("neverWritten", 7).toInt(), 7);
        QVERIFY(!store->getSetting("neverWritten").isValid());

        // The key is written first so that there is something to remove. Storing an invalid
        // QVariant then deletes the entry, and the next read falls back to its default instead of
        // returning an empty value.
        store->setSetting("temporary", "here");
        store->setSetting("temporary", QVariant());
        QCOMPARE(store->getSetting("temporary", "default").toString(), QString("default"));
        const QSettings fresh(store->fileName(), QSettings::IniFormat);
        QVERIFY(!fresh.contains("temporary"));
    }

    void twoNamesAreApart()
    {
        NuvSettings *a = NuvSettings::instance("storeA");
        NuvSettings *b = NuvSettings::instance("storeB");
        a->setSetting("shared", "from a");
        b->setSetting("shared", "from b");
        QCOMPARE(a->getSetting("shared").toString(), QString("from a"));
        QCOMPARE(b->getSetting("shared").toString(), QString("from b"));
        // The key was written to two named stores, so the default store must know nothing of it.
        QVERIFY(!NuvSettings::instance()->getSetting("shared").isValid());

        const QSettings freshA(a->fileName(), QSettings::IniFormat);
        const QSettings freshB(b->fileName(), QSettings::IniFormat);
        QCOMPARE(freshA.value("shared").toString(), QString("from a"));
        QCOMPARE(freshB.value("shared").toString(), QString("from b"));
    }

    void writesFromSeveralThreads()
    {
        NuvSettings *store = NuvSettings::instance("threads");
        std::vector<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            // The store pointer and t are captured by value. A reference to t would follow the
            // loop variable, and threads could write under the wrong prefix.
            threads.push_back(QThread::create([store, t] {
                // Four threads write 25 keys each, from t0/k0 to t3/k24. No key is shared, so all
                // 100 must survive whatever the interleaving.
                for (int i = 0; i < 25; ++i)
                    store->setSetting(QString("t%1/k%2").arg(t).arg(i), i);
            }));
            threads.back()->start();
        }
        for (QThread *thread : threads) {
            // wait() returns false if the thread is still running after 30 seconds. It must have
            // finished before the delete, because destroying a running QThread aborts the program.
            QVERIFY(thread->wait(30000));
            delete thread;
        }
        // Opened after the threads have been joined, so no write can still be under way.
        const QSettings fresh(store->fileName(), QSettings::IniFormat);
        for (int t = 0; t < 4; ++t)
            for (int i = 0; i < 25; ++i)
                QCOMPARE(fresh.value(QString("t%1/k%2").arg(t).arg(i)).toInt(), i);
    }

    void backgroundConfig()
    {
        NuvSettings *store = NuvSettings::instance();
        // No flag has been set yet, so the default passed in is returned. This relies on earlier
        // tests leaving this flag alone.
        QCOMPARE(store->getBackgroundConfig("showClassEvaluation", true).toBool(), true);
        store->setBackgroundConfig("showClassEvaluation", false);
        QCOMPARE(store->getBackgroundConfig("showClassEvaluation", true).toBool(), false);
        // Another store has its own flags.
        QCOMPARE(NuvSettings::instance("other")->getBackgroundConfig("showClassEvaluation", true).toBool(), true);
        // Flags are the server's: they are not written to the user's settings file.
        const QSettings fresh(store->fileName(), QSettings::IniFormat);
        QVERIFY(!fresh.contains("showClassEvaluation"));
        // An invalid value clears the flag, after which the caller's default counts again. It also
        // leaves the shared default store as it was found.
        store->setBackgroundConfig("showClassEvaluation", QVariant());
        QCOMPARE(store->getBackgroundConfig("showClassEvaluation", true).toBool(), true);
    }

    void uiLanguage_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("script");
        QTest::addColumn<int>("country");
        QTest::newRow("zh") << "zh" << "zh" << int(QLocale::Chinese) << int(QLocale::SimplifiedChineseScript)
                            << int(QLocale::China);
        QTest::newRow("zh-tw") << "zh-tw" << "zh-tw" << int(QLocale::Chinese)
                               << int(QLocale::TraditionalChineseScript) << int(QLocale::Taiwan);
        // The spaces are trimmed, the letters lowered and the underscore turned into a hyphen, so
        // " zh_TW " is reported as "zh-tw".
        QTest::newRow("zh_TW spelled otherwise") << " zh_TW " << "zh-tw" << int(QLocale::Chinese)
                                                 << int(QLocale::TraditionalChineseScript) << int(QLocale::Taiwan);
        QTest::newRow("en") << "en" << "en" << int(QLocale::English) << int(QLocale::LatinScript)
                            << int(QLocale::UnitedStates);
        QTest::newRow("es") << "es" << "es" << int(QLocale::Spanish) << int(QLocale::LatinScript)
                            << int(QLocale::Spain);
        QTest::newRow("ru") << "ru" << "ru" << int(QLocale::Russian) << int(QLocale::CyrillicScript)
                            << int(QLocale::Russia);
    }

    void uiLanguage()
    {
        QFETCH(QString, set);
        QFETCH(QString, lang);
        QFETCH(int, language);
        QFETCH(int, script);
        QFETCH(int, country);
        NuvSettings *store = NuvSettings::instance();
        store->setUiLang(set);
        QCOMPARE(store->getUiLang(), lang);
        QCOMPARE(store->getWebUseLang(), lang);
        // Script and country matter beyond the language: "zh" and "zh-tw" are both Chinese and
        // differ just in these two.
        const QLocale locale = store->getUiLocaleLang();
        QCOMPARE(int(locale.language()), language);
        QCOMPARE(int(locale.script()), script);
        QCOMPARE(int(locale.country()), country);
        // Kept in the store for the next start.
        const QSettings fresh(store->fileName(), QSettings::IniFormat);
        // The file holds the normalized form, so for " zh_TW " it contains "zh-tw" and not the
        // text passed in.
        QCOMPARE(fresh.value("UiLang").toString(), lang);
    }

    void uiLanguageUnsetFollowsSystem()
    {
        NuvSettings *store = NuvSettings::instance("fresh-language");
        // An empty language clears the choice. The test uses a store of its own because
        // uiLanguage() leaves a language set in the default one.
        store->setUiLang(QString());
        const QString lang = store->getUiLang();
        // The system language depends on the machine, so the test accepts any of the five
        // supported codes. A fallback must not be saved as if the user had chosen it, which the
        // check on the file below makes sure of.
        QVERIFY2(QStringList({"zh", "zh-tw", "en", "es", "ru"}).contains(lang), qPrintable(lang));
        const QSettings fresh(store->fileName(), QSettings::IniFormat);
        QVERIFY(!fresh.contains("UiLang"));
    }

    void saveAsFolder()
    {
        NuvSettings *store = NuvSettings::instance("save-as");
        // Before anything is chosen there must already be a usable fallback path.
        QVERIFY(!store->getSaveAsFilesPath().isEmpty());
        const QString folder = QDir(NuvSettings::configFolder()).filePath("downloads");
        // The folder is created but report.pdf is not, so the path set next names a file that
        // doesn't exist yet, as in a save dialog.
        QVERIFY(QDir().mkpath(folder));
        // A chosen file keeps its folder; a chosen folder is kept as it is.
        store->setSaveAsFilesPath(QDir(folder).filePath("report.pdf"));
        QCOMPARE(store->getSaveAsFilesPath(), folder);
        store->setSaveAsFilesPath(NuvSettings::configFolder());
        QCOMPARE(store->getSaveAsFilesPath(), NuvSettings::configFolder());
        // Nothing chosen changes nothing.
        store->setSaveAsFilesPath(QString());
        QCOMPARE(store->getSaveAsFilesPath(), NuvSettings::configFolder());
    }
};

NUV_TEST_MAIN(TestNuvSettings)
#include "tst_nuvsettings.moc"

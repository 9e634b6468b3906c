/*
 * Tests that the last chosen school, class mode and lesson length are remembered per user, as JSON
 * arrays of records kept as text under three settings keys. A test signs a user in, plants text in
 * the store or lets a helper write it, then reads back through a helper or straight from the ini
 * file. A helper that outlives a change of user works for the user signed in at the moment of the
 * call. The settings and the engine are shared by the whole process, so init clears the keys and
 * signs in user 1001 before each test. The last test turns to the school list a user is offered,
 * which comes from the engine.
 */
#include "support/nuvtest.h"

#include "NuvCoreEngine/coreengine.h"
#include "lessoneditbase/lastclassmodeselecthelper.h"
#include "lessoneditbase/lastlessonlengthselecthelper.h"
#include "lessoneditbase/lastschoolinfoselecthelper.h"
#include "NuvUtils/nuvsettings.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QThread>
#include <QThreadPool>

namespace {

// The school helper has to be told this key with setSettingName before use. The other two helpers
// are given no key here and work on ClassMode and lessonLength2Version by themselves.
const char kSchoolKey[] = "PublicLessonAndCreateCourseLastSelectSchool";

// Replaces the whole user, so a plain signIn(id) also sets the account back to "user" and clears
// the school account flag.
void signIn(quint64 uid, const QString &account = QStringLiteral("user"), bool schoolAccount = false)
{
    NuvEngine::CurrentUserPod user;
    user.uid = uid;
    user.account = account;
    user.isSchoolAccount = schoolAccount;
    NuvEngine::CoreEngine::instance()->setCurrentUser(user);
}

// What another program reading the settings file would see.
QString storedText(const QString &key)
{
    // Goes to the ini file by name instead of through the settings object that store() writes to,
    // so the check does not lean on that object's own answer. A missing key reads as an empty
    // string.
    QSettings settings(NuvSettings::fileNameFor(QString()), QSettings::IniFormat);
    return settings.value(key).toString();
}

// Text that is no JSON, or whose top level is not an array, gives an empty array and no error, so
// a size or whole-array comparison also catches a badly written store.
QJsonArray storedArray(const QString &key)
{
    return QJsonDocument::fromJson(storedText(key).toUtf8()).array();
}

// The id travels as quint64 item data and the text is only a label. Adding to an empty box selects
// its first item, so index 0 is where each filled box starts unless the test moves it.
void fillSchools(QComboBox &box, const QList<quint64> &ids)
{
    box.clear();
    for (quint64 id : ids)
        box.addItem(QStringLiteral("school %1").arg(id), QVariant::fromValue<quint64>(id));
}

// Writes past the helpers, so a test can plant records of other users or text that a helper would
// not produce.
void store(const QString &key, const QString &text)
{
    NuvSettings::instance(QString())->setSetting(key, text);
}

} // namespace

class TestLastChoices : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The invalid QVariant takes the place of whatever the previous test stored. Without this,
        // firstUseRestoresNothing would find records of 1001 left by others.
        for (const char *key : {kSchoolKey, "ClassMode", "lessonLength2Version"})
            NuvSettings::instance(QString())->setSetting(QLatin1String(key), QVariant());
        signIn(1001);
    }

    void firstUseRestoresNothing()
    {
        QComboBox box;
        fillSchools(box, {11, 22, 33});
        // Index 1 is neither the first item nor "no selection", so a helper that reset the box
        // when it found no record would be noticed.
        box.setCurrentIndex(1);
        LastSchoolInfoSelectHelper schools;
        schools.setComboBox(&box);
        schools.setSettingName(QLatin1String(kSchoolKey));
        schools.selectLastSchool();
        QCOMPARE(box.currentIndex(), 1);
        QCOMPARE(schools.getLastSchoolId(), quint64(0));

        LastLessonLengthSelectHelper lengths;
        lengths.load();
        // -1 is the answer for "nothing remembered".
        QCOMPARE(lengths.getLastTimeLength(), -1);

        LastClassModeSelectHelper modes;
        modes.load();
        // A false return must leave true here, so a caller's default survives when there is no
        // record.
        bool normal = true;
        QVERIFY(!modes.getLastIsNormalClass(normal));
        QVERIFY(normal);
    }

    // Saves from one box and restores into another, with the stored text checked in between.
    void schoolChoiceRoundTrip()
    {
        QComboBox box;
        fillSchools(box, {11, 22, 33});
        box.setCurrentIndex(2);
        {
            // This helper is gone before the store is read. What the second half restores can then
            // come only from the settings, not from the helper's members.
            LastSchoolInfoSelectHelper schools;
            schools.setComboBox(&box);
            schools.setSettingName(QLatin1String(kSchoolKey));
            // Id 0 and an empty list leave both to the box: the current item gives 33, and all
            // items together give "11,22,33".
            schools.saveSelectedSchool(0, {});
        }
        const QJsonArray stored = storedArray(QLatin1String(kSchoolKey));
        QCOMPARE(stored.size(), 1);
        const QJsonObject record = stored.first().toObject();
        // Ids are stored as strings. A JSON number is commonly read as a double, which cannot hold
        // every 64-bit id exactly.
        QCOMPARE(record.value("uid").toString(), QStringLiteral("1001"));
        QCOMPARE(record.value("schoolId").toString(), QStringLiteral("33"));
        QCOMPARE(record.value("schoolIds").toString(), QStringLiteral("11,22,33"));
        // The value depends on the clock, so only its format is checked.
        QVERIFY(QDateTime::fromString(record.value("editTime").toString(), "yyyy-MM-dd hh:mm:ss").isValid());
        // Indented JSON, as other versions of the client write and read it.
        QVERIFY(storedText(QLatin1String(kSchoolKey)).contains(QLatin1String("\n    {")));

        QComboBox reopened;
        // Filling leaves the box at index 0, so index 2 below proves that the choice was restored.
        fillSchools(reopened, {11, 22, 33});
        LastSchoolInfoSelectHelper fresh;
        fresh.setComboBox(&reopened);
        fresh.setSettingName(QLatin1String(kSchoolKey));
        fresh.selectLastSchool();
        QCOMPARE(reopened.currentIndex(), 2);
        QCOMPARE(fresh.getLastSchoolId(), quint64(33));
    }

    // The stored choice is school 22 in each row, and the box starts at index 0. An expected 1
    // therefore means the choice was restored.
    void restoreDependsOnOfferedSchools_data()
    {
        QTest::addColumn<QString>("storedIds");
        QTest::addColumn<QList<quint64>>("offered");
        QTest::addColumn<int>("expectedIndex");

        QTest::newRow("same schools") << "11,22,33" << QList<quint64>{11, 22, 33} << 1;
        // 33 is offered but was not among the stored "11,22", so the old choice no longer counts:
        // the box stays at 0 although 22 stands at index 1.
        QTest::newRow("a school is new") << "11,22" << QList<quint64>{11, 22, 33} << 0;
        // The other direction does no harm: 11 and 22 are both among the stored ids, and the
        // missing 33 and 44 are not held against the choice.
        QTest::newRow("a school went away") << "11,22,33,44" << QList<quint64>{11, 22} << 1;
        // A record without ids gives nothing to compare with, so the choice is restored on its
        // school id alone.
        QTest::newRow("stored without ids") << "" << QList<quint64>{11, 22, 33} << 1;
        QTest::newRow("one item only") << "11,22" << QList<quint64>{22} << 0;
        // With no ids to compare, the lookup is tried, but 22 is not in the box and the selection
        // must stay as it was.
        QTest::newRow("chosen school not offered") << "" << QList<quint64>{11, 33} << 0;
    }

    void restoreDependsOnOfferedSchools()
    {
        QFETCH(QString, storedIds);
        QFETCH(QList<quint64>, offered);
        QFETCH(int, expectedIndex);

        // The record carries uid 1001, the user init signed in. The line break inside the raw
        // string is plain white space to JSON.
        store(QLatin1String(kSchoolKey), QStringLiteral(R"([{"uid": "1001", "schoolId": "22",
            "editTime": "2026-01-01 10:00:00", "schoolIds": "%1"}])").arg(storedIds));
        QComboBox box;
        fillSchools(box, offered);
        LastSchoolInfoSelectHelper schools;
        schools.setComboBox(&box);
        schools.setSettingName(QLatin1String(kSchoolKey));
        schools.selectLastSchool();
        QCOMPARE(box.currentIndex(), expectedIndex);
    }

    // With five users' records stored, a sixth user's save keeps the count at five by dropping the
    // one with the oldest editTime.
    void sixthUserEvictsTheOldestChoice()
    {
        QJsonArray five;
        // Deliberately out of order. The oldest time is at index 1, so dropping the first array
        // element instead (2001, the newest of the five) would show up in the uid list.
        const QStringList times = {"2026-03-05 10:00:00", "2026-03-01 10:00:00", "2026-03-04 10:00:00",
                                   "2026-03-02 10:00:00", "2026-03-03 10:00:00"};
        for (int i = 0; i < 5; ++i) {
            five.append(QJsonObject{{"uid", QString::number(2001 + i)}, {"schoolId", "11"},
                                    {"editTime", times.at(i)}, {"schoolIds", "11"}});
        }
        store(QLatin1String(kSchoolKey), QString::fromUtf8(QJsonDocument(five).toJson()));

        // 3001 has no record yet, so this save has to add one and cannot just replace.
        signIn(3001);
        LastSchoolInfoSelectHelper schools;
        // No combo box is set, so the id and the id list must be passed to saveSelectedSchool
        // explicitly.
        schools.setSettingName(QLatin1String(kSchoolKey));
        // No load before: the stored choices of the other users must survive.
        schools.saveSelectedSchool(22, {"11", "22"});

        const QJsonArray stored = storedArray(QLatin1String(kSchoolKey));
        QCOMPARE(stored.size(), 5);
        // The four survivors are expected in order of time, not in their stored order: 03-02,
        // 03-03, 03-04 and 03-05 belong to 2004, 2005, 2003 and 2001.
        QStringList uids;
        for (const QJsonValue &v : stored)
            uids.append(v.toObject().value("uid").toString());
        // 2002 chose first (2026-03-01) and goes; the newest choice comes last.
        QCOMPARE(uids, (QStringList{"2004", "2005", "2003", "2001", "3001"}));
        QCOMPARE(stored.last().toObject().value("schoolIds").toString(), QStringLiteral("11,22"));
    }

    void sameUserChoosingAgainKeepsOneRecord()
    {
        // One helper serves both users, so it must look up the signed-in user at each save and not
        // remember the one it started with.
        LastSchoolInfoSelectHelper schools;
        schools.setSettingName(QLatin1String(kSchoolKey));
        schools.saveSelectedSchool(11, {"11", "22"});
        signIn(1002);
        schools.saveSelectedSchool(22, {"11", "22"});
        signIn(1001);
        schools.saveSelectedSchool(22, {"11", "22"});

        const QJsonArray stored = storedArray(QLatin1String(kSchoolKey));
        QCOMPARE(stored.size(), 2);
        // 1001 chose last but still stands first: below the limit of five, a repeated choice
        // changes the record where it is.
        QCOMPARE(stored.at(0).toObject().value("uid").toString(), QStringLiteral("1001"));
        QCOMPARE(stored.at(0).toObject().value("schoolId").toString(), QStringLiteral("22"));
        QCOMPARE(stored.at(1).toObject().value("uid").toString(), QStringLiteral("1002"));
    }

    // A new helper is made for each step, so a length can pass from one step to the next only
    // through the store.
    void twoUsersKeepTheirOwnChoices()
    {
        LastLessonLengthSelectHelper lengths;
        lengths.load();
        lengths.setLastTimeLength(45);
        lengths.save();
        signIn(1002);
        LastLessonLengthSelectHelper other;
        other.load();
        // The record of 1001 is already stored, but a length is never borrowed from another user.
        // The class mode behaves differently, see classModeOfOtherUsers.
        QCOMPARE(other.getLastTimeLength(), -1);
        other.setLastTimeLength(90);
        other.save();

        signIn(1001);
        LastLessonLengthSelectHelper again;
        again.load();
        QCOMPARE(again.getLastTimeLength(), 45);
        const QJsonArray stored = storedArray(QStringLiteral("lessonLength2Version"));
        QCOMPARE(stored.size(), 2);
        // The record of 1002 was appended after that of 1001, and its length is stored as a
        // string.
        QCOMPARE(stored.at(1).toObject(), (QJsonObject{{"uid", "1002"}, {"timeLength", "90"}}));
    }

    // Lengths outside the range of int are held at its nearest end, with a warning. Lengths inside
    // it pass unchanged and silently.
    void lessonLengthOf64BitDurations_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("warned");

        QTest::newRow("an hour") << qint64(3600) << 3600 << false;
        QTest::newRow("largest int") << qint64(2147483647) << 2147483647 << false;
        // One more than the largest int: cut to 32 bits it would turn into -2147483648.
        QTest::newRow("beyond int") << qint64(2147483648LL) << 2147483647 << true;
        // This is 2^32 + 3600. Cut to 32 bits it would leave 3600, a believable hour that nobody
        // would question.
        QTest::newRow("huge") << qint64(0x100000E10LL) << 2147483647 << true;
        // The lowest int is written as a subtraction because 2147483648 on its own does not fit an
        // int.
        QTest::newRow("huge negative") << qint64(-0x100000E10LL) << int(-2147483647 - 1) << true;
    }

    // A form passes its duration as 64 bits: a huge one must not wrap into a small stored length.
    void lessonLengthOf64BitDurations()
    {
        QFETCH(qint64, length);
        QFETCH(int, kept);
        QFETCH(bool, warned);
        // Has to be announced before the helper is called, since the message is matched when it is
        // logged.
        if (warned)
            NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression("^lesson length -?\\d+ out of range"));

        LastLessonLengthSelectHelper lengths;
        lengths.load();
        lengths.setLastTimeLength(length);
        lengths.save();
        // The helper's own value and the stored text must both be the limited length, so that a
        // later load gives the same answer.
        QCOMPARE(lengths.getLastTimeLength(), kept);
        QCOMPARE(storedArray(QStringLiteral("lessonLength2Version")),
                 (QJsonArray{QJsonObject{{"uid", "1001"}, {"timeLength", QString::number(kept)}}}));
    }

    // Forms load and save the last choices on the worker pool.
    void choicesLoadAndSaveOnTheWorkerPool()
    {
        // Both records belong to 1001, so the values found on the worker must differ from the
        // starting values of the variables below.
        store(QStringLiteral("lessonLength2Version"), R"([{"uid": "1001", "timeLength": "45"}])");
        store(QStringLiteral("ClassMode"), R"([{"uid": "1001", "isNormalClass": "1"}])");
        int length = 0;
        bool normal = false;
        bool found = false;
        QThread *worker = nullptr;
        // Declared after the variables the job captures by reference. If a check returns early,
        // the pool is destroyed first, and its destructor waits for the job, so the job cannot
        // write to variables that are gone.
        QThreadPool pool;
        // The job only collects values. The checks stay on the test's own thread, because a
        // failing check inside the lambda would leave just the lambda.
        pool.start([&] {
            worker = QThread::currentThread();
            LastLessonLengthSelectHelper lengths;
            lengths.load();
            length = lengths.getLastTimeLength();
            lengths.setLastTimeLength(qint64(90));
            lengths.save();
            LastClassModeSelectHelper modes;
            modes.load();
            found = modes.getLastIsNormalClass(normal);
        });
        QVERIFY(pool.waitForDone(5000));
        // Proves that the job really ran on another thread.
        QVERIFY(worker && worker != QThread::currentThread());
        QCOMPARE(length, 45);
        QVERIFY(found);
        QVERIFY(normal);
        QCOMPARE(storedArray(QStringLiteral("lessonLength2Version")),
                 (QJsonArray{QJsonObject{{"uid", "1001"}, {"timeLength", "90"}}}));
    }

    // A helper that was not loaded holds no records of its own, so save has to merge with what is
    // stored. Writing only its own record would wipe out user 7.
    void saveWithoutLoadKeepsOtherUsers()
    {
        store(QStringLiteral("lessonLength2Version"), R"([{"uid": "7", "timeLength": "30"}])");
        store(QStringLiteral("ClassMode"), R"([{"uid": "7", "isNormalClass": "1"}])");

        LastLessonLengthSelectHelper lengths;
        lengths.setLastTimeLength(60);
        lengths.save();
        LastClassModeSelectHelper modes;
        modes.setLastIsNormalClass(false);
        modes.save();

        // The record of user 7 is untouched, and the new one goes behind it.
        QCOMPARE(storedArray(QStringLiteral("lessonLength2Version")),
                 (QJsonArray{QJsonObject{{"uid", "7"}, {"timeLength", "30"}},
                             QJsonObject{{"uid", "1001"}, {"timeLength", "60"}}}));
        QCOMPARE(storedArray(QStringLiteral("ClassMode")),
                 (QJsonArray{QJsonObject{{"uid", "7"}, {"isNormalClass", "1"}},
                             QJsonObject{{"uid", "1001"}, {"isNormalClass", "0"}}}));
    }

    void classModeOfOtherUsers()
    {
        store(QStringLiteral("ClassMode"),
              R"([{"uid": "7", "isNormalClass": "0"}, {"uid": "8", "isNormalClass": "1"}])");
        LastClassModeSelectHelper modes;
        modes.load();
        bool normal = true;
        // No record of 1001: the first stored record answers.
        QVERIFY(modes.getLastIsNormalClass(normal));
        // The variable started as true, so false was taken from the record of user 7, the first in
        // the array.
        QVERIFY(!normal);

        // Only the signed-in user's own record changes.
        signIn(8);
        modes.setLastIsNormalClass(false);
        modes.save();
        QCOMPARE(storedArray(QStringLiteral("ClassMode")),
                 (QJsonArray{QJsonObject{{"uid", "7"}, {"isNormalClass", "0"}},
                             QJsonObject{{"uid", "8"}, {"isNormalClass", "0"}}}));
        // There is no load after this change of user: the helper keeps the records of all users it
        // loaded and picks by uid.
        signIn(7);
        modes.setLastIsNormalClass(true);
        // Nothing was saved since the set, so the answer comes from the helper's memory.
        QVERIFY(modes.getLastIsNormalClass(normal));
        QVERIFY(normal);
        signIn(8);
        QVERIFY(modes.getLastIsNormalClass(normal));
        // Setting the mode for user 7 must not have touched the record of user 8.
        QVERIFY(!normal);
    }

    // Text that cannot be used counts as no record, so the length is -1 just as on first use.
    void malformedStoreGivesNoRecords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not json") << "{[";
        // Valid JSON, but the records are expected inside an array.
        QTest::newRow("object") << R"({"uid": "1001"})";
        // The right shape with the wrong value types: were numbers accepted, the answer would be
        // 45.
        QTest::newRow("numbers, not strings") << R"([{"uid": 1001, "timeLength": 45}])";
    }

    void malformedStoreGivesNoRecords()
    {
        QFETCH(QString, text);
        store(QStringLiteral("lessonLength2Version"), text);
        LastLessonLengthSelectHelper lengths;
        lengths.load();
        QCOMPARE(lengths.getLastTimeLength(), -1);
    }

    // In rows with an empty list firstId is not compared, so its 0 has no meaning there.
    void schoolListItems_data()
    {
        QTest::addColumn<bool>("schoolAccount");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("ownIdIsSchool");
        QTest::addColumn<bool>("withSchools");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<quint64>("firstId");

        const QString personal = QStringLiteral("ID_lessoneditbase_PersonalAccount");
        // The personal entry comes first and carries the user's own uid, 1001. The schools follow
        // by id, Alpha with 20 and then Beta with 30.
        QTest::newRow("teacher with schools") << false << "teacher" << false << true << true
                                              << QStringList{personal, "Alpha", "Beta"} << quint64(1001);
        // The user's own entry is offered in school-id order, under the personal text.
        QTest::newRow("own id is a school") << false << "teacher" << true << true << true
                                            << QStringList{"Alpha", "Beta", personal} << quint64(20);
        // A school account gets its schools without a personal entry.
        QTest::newRow("school account") << true << "teacher" << false << true << true
                                        << QStringList{"Alpha", "Beta"} << quint64(20);
        // Returns false and still empties the list.
        QTest::newRow("no schools") << false << "teacher" << false << false << false << QStringList{}
                                    << quint64(0);
        // A school account gets true even with nothing to offer, so the result alone does not say
        // that there are items.
        QTest::newRow("school account without schools") << true << "teacher" << false << false << true
                                                        << QStringList{} << quint64(0);
    }

    void schoolListItems()
    {
        QFETCH(bool, schoolAccount);
        QFETCH(QString, account);
        QFETCH(bool, ownIdIsSchool);
        QFETCH(bool, withSchools);
        QFETCH(bool, result);
        QFETCH(QStringList, texts);
        QFETCH(quint64, firstId);

        signIn(1001, account, schoolAccount);
        QVector<NuvEngine::UserSchoolPod> list;
        if (withSchools) {
            NuvEngine::UserSchoolPod beta;
            beta.schoolId = 30;
            beta.name = QStringLiteral("Beta");
            NuvEngine::UserSchoolPod alpha;
            alpha.schoolId = 20;
            alpha.name = QStringLiteral("Alpha");
            // Beta is handed over first although its id is the higher one, so the expected order
            // has to come from sorting.
            list << beta << alpha;
            if (ownIdIsSchool) {
                NuvEngine::UserSchoolPod own;
                own.schoolId = 1001;
                // This name must not appear: the entry is shown under the personal text instead.
                own.name = QStringLiteral("stored name");
                own.kind = 1;
                list << own;
            }
        }
        NuvEngine::CoreEngine::instance()->setSchoolList(list);

        LastSchoolInfoSelectHelper schools;
        // The old entry must be gone afterwards, which shows that the list is refilled and not
        // appended to.
        QList<QPair<QString, quint64>> items = {{"stale", 1}};
        QCOMPARE(schools.getSchoolListItems(items), result);
        QStringList shown;
        for (const auto &item : items)
            shown.append(item.first);
        QCOMPARE(shown, texts);
        // first() may not be called on an empty list.
        if (!items.isEmpty())
            QCOMPARE(items.first().second, firstId);
        // init does not reset the engine's school list, so it is emptied here for the next test.
        NuvEngine::CoreEngine::instance()->setSchoolList({});
    }
};

// The class with Q_OBJECT is declared in this source file, so the generated moc code has to be
// included after it.
NUV_TEST_MAIN(TestLastChoices)
#include "tst_lastchoices.moc"

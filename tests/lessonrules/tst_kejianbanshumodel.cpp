/*
 * Checks when a bubble tip is offered, how its dismissal is stored for each user, when an icon is
 * shown and when a user is told of lost access. The tip depends on the signed-in user and on one
 * settings key, both shared by the process, so they are reset before each test row. Tests write
 * the key, build a model and read the stored list back from the settings file. The icon and access
 * checks are static and work on lesson, course and cluster objects built for each row.
 */
#include "support/nuvtest.h"

#include "NuvCommonEngine/clusterinfo.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseinfo.h"
#include "Model/WithServiceTypeModel/kejianbanshumodel.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvCourseEngine/snapshotlesson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

namespace {

// One key serves all users: its value is a string holding a JSON array of user ids.
const char kKey[] = "KeJianBanShuNotShowBubbleTipAgain";

// Replaces the current user for the whole process, including models that are already open.
void signIn(quint64 uid)
{
    NuvEngine::CurrentUserPod user;
    user.uid = uid;
    NuvEngine::CoreEngine::instance()->setCurrentUser(user);
}

// Reads the file through its own QSettings object, so a test sees what was stored and not what a
// model remembers. A missing key or text that is not a JSON array gives an empty array.
QJsonArray storedIds()
{
    QSettings settings(NuvSettings::fileNameFor(QString()), QSettings::IniFormat);
    return QJsonDocument::fromJson(settings.value(QLatin1String(kKey)).toString().toUtf8()).array();
}

} // namespace

class TestKeJianBanShuModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and each data row, so no row inherits dismissals or a
    // user from the one before.
    void init()
    {
        NuvSettings::instance(QString())->setSetting(QLatin1String(kKey), QVariant());
        signIn(1001);
    }

    void storedDismissals_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<quint64>("user");
        QTest::addColumn<bool>("showTip");

        QTest::newRow("dismissed, as strings") << R"(["1001", "1002"])" << quint64(1002) << false;
        QTest::newRow("another user") << R"(["1001", "1002"])" << quint64(1003) << true;
        // Ids written as JSON numbers are accepted as well as strings.
        QTest::newRow("dismissed, as numbers") << "[1001, 1002]" << quint64(1001) << false;
        QTest::newRow("nothing stored") << "" << quint64(1001) << true;
        // The missing bracket makes the parse fail, which counts as nothing dismissed.
        QTest::newRow("not JSON") << "[1001" << quint64(1001) << true;
        // This is the largest quint64. A JSON number read as a double is exact only up to 2^53, so
        // an id this large has to be stored as a string.
        QTest::newRow("large id") << R"(["18446744073709551615"])" << quint64(18446744073709551615ULL) << false;
    }

    void storedDismissals()
    {
        QFETCH(QString, stored);
        QFETCH(quint64, user);
        QFETCH(bool, showTip);
        NuvSettings::instance(QString())->setSetting(QLatin1String(kKey), stored);
        signIn(user);
        // The model is built last, when both the stored list and the user are in place.
        KeJianBanShuModel model;
        QCOMPARE(model.shouldShowBubbleTip(), showTip);
    }

    void dismissalPersistsPerUser()
    {
        KeJianBanShuModel first;
        QVERIFY(first.shouldShowBubbleTip());
        first.onClickedNotShowBubbleTip();
        QVERIFY(!first.shouldShowBubbleTip());
        // The id is written as a string, although numbers can be read too.
        QCOMPARE(storedIds(), QJsonArray{QStringLiteral("1001")});

        // Dismissing again writes nothing: change the store behind the model's back to see it.
        NuvSettings::instance(QString())->setSetting(QLatin1String(kKey), QStringLiteral("[]"));
        first.onClickedNotShowBubbleTip();
        QCOMPARE(storedIds(), QJsonArray());
        // Puts the first dismissal back, so that the next step shows a second user being added to
        // an existing list.
        NuvSettings::instance(QString())->setSetting(QLatin1String(kKey), QStringLiteral(R"(["1001"])"));

        signIn(1002);
        KeJianBanShuModel second;
        QVERIFY(second.shouldShowBubbleTip());
        second.onClickedNotShowBubbleTip();
        QStringList ids;
        for (const QJsonValue &v : storedIds())
            ids.append(v.toString());
        // The order of the stored ids is not part of the expectation, so they are sorted before
        // comparing.
        ids.sort();
        QCOMPARE(ids, (QStringList{"1001", "1002"}));

        signIn(1001);
        QVERIFY(!KeJianBanShuModel().shouldShowBubbleTip());
    }

    void dismissalsOfTwoOpenModelsAreBothKept_data()
    {
        QTest::addColumn<QString>("storedBefore");
        QTest::addColumn<QStringList>("kept");

        QTest::newRow("nothing stored") << QString() << QStringList{"1001", "1002"};
        // The ids are sorted as text, which puts "7" after "1002".
        QTest::newRow("a third user stored") << R"(["7"])" << QStringList{"1001", "1002", "7"};
    }

    // Two forms open at once, each with its own model: one user dismisses the tip in the first, then
    // another user in the second. The second write must not drop the first dismissal.
    void dismissalsOfTwoOpenModelsAreBothKept()
    {
        QFETCH(QString, storedBefore);
        QFETCH(QStringList, kept);
        NuvSettings::instance(QString())->setSetting(QLatin1String(kKey), storedBefore);

        KeJianBanShuModel first;
        // Both models are built before anything is dismissed, so a list read at this point would
        // not contain 1001.
        KeJianBanShuModel second;
        first.onClickedNotShowBubbleTip();
        signIn(1002);
        QVERIFY(second.shouldShowBubbleTip());
        // The id stored must be 1002, although this model was built while 1001 was signed in, so
        // the user has to be looked up when the tip is dismissed. The list has to be current as
        // well, or writing it would lose 1001.
        second.onClickedNotShowBubbleTip();
        QVERIFY(!second.shouldShowBubbleTip());

        QStringList ids;
        for (const QJsonValue &v : storedIds())
            ids.append(v.toString());
        ids.sort();
        QCOMPARE(ids, kept);

        // New models have only the stored list to go by, so this shows that both dismissals
        // outlast the models that made them.
        signIn(1001);
        QVERIFY(!KeJianBanShuModel().shouldShowBubbleTip());
        signIn(1002);
        QVERIFY(!KeJianBanShuModel().shouldShowBubbleTip());
    }

    void showIcon_data()
    {
        QTest::addColumn<bool>("withInfo");
        QTest::addColumn<bool>("bit47");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("shown");

        QTest::newRow("student") << true << true << 1 << true;
        QTest::newRow("teacher") << true << true << 3 << true;
        QTest::newRow("assistant") << true << true << 4 << true;
        QTest::newRow("auditor") << true << true << 2 << false;
        QTest::newRow("no entry bit") << true << false << 3 << false;
        QTest::newRow("no detail record") << false << true << 3 << false;
    }

    void showIcon()
    {
        QFETCH(bool, withInfo);
        QFETCH(bool, bit47);
        QFETCH(int, role);
        QFETCH(bool, shown);
        // Stays null in the row without a detail record, where no icon is expected.
        QSharedPointer<NuvEngine::LessonInfo> info;
        if (withInfo) {
            info = QSharedPointer<NuvEngine::LessonInfo>::create();
            // The 1 is widened to quint64 first, because shifting a 32-bit int by 47 is undefined.
            // Bit 0 is set either way, so the row without bit 47 still has a nonzero attribute.
            info->attribute = bit47 ? (quint64(1) << 47) | 1 : 1;
        }
        auto lesson = QSharedPointer<NuvEngine::SnapshotLesson>::create();
        lesson->role = static_cast<NuvEngine::LessonRole>(role);
        QCOMPARE(KeJianBanShuModel::shouldShowIcon(info, lesson), shown);
        // Without a lesson there is no icon, even in rows where the detail record would allow it.
        QVERIFY(!KeJianBanShuModel::shouldShowIcon(info, {}));
    }

    void tipLostAccess_data()
    {
        QTest::addColumn<bool>("withCluster");
        QTest::addColumn<bool>("stillValid");
        QTest::addColumn<bool>("courseFlag");
        QTest::addColumn<bool>("withMember");
        QTest::addColumn<int>("identity");
        QTest::addColumn<bool>("told");

        // The first four rows are told and differ only in identity. Each later row changes one
        // condition of the first, which is enough to silence the message.
        QTest::newRow("left, student 129") << true << false << true << true << 129 << true;
        QTest::newRow("left, student 1") << true << false << true << true << 1 << true;
        QTest::newRow("left, auditor 2") << true << false << true << true << 2 << true;
        QTest::newRow("left, 130") << true << false << true << true << 130 << true;
        QTest::newRow("left, teacher 3") << true << false << true << true << 3 << false;
        QTest::newRow("still valid") << true << true << true << true << 129 << false;
        QTest::newRow("course without flag") << true << false << false << true << 129 << false;
        QTest::newRow("no member record") << true << false << true << false << 129 << false;
        QTest::newRow("no cluster") << false << false << true << true << 129 << false;
    }

    void tipLostAccess()
    {
        QFETCH(bool, withCluster);
        QFETCH(bool, stillValid);
        QFETCH(bool, courseFlag);
        QFETCH(bool, withMember);
        QFETCH(int, identity);
        QFETCH(bool, told);

        // Clusters stay in the shared contacts engine from row to row. A new course id each time,
        // starting at 5001, keeps the row without a cluster from finding an earlier one.
        static quint64 nextCourse = 5000;
        const quint64 courseId = ++nextCourse;
        if (withCluster) {
            auto cluster = QSharedPointer<NuvEngine::ClusterInfo>::create(NuvEngine::ClusterID(courseId, 0),
                                                                        QStringLiteral("class"), 1);
            if (withMember) {
                // The member id must match the user signed in by init(), since it is that user's
                // own record that decides.
                auto member = NuvEngine::ClusterMemberInfoPtr::create(
                    1001, QStringLiteral("me"), NuvEngine::ClusterMemberInfo::IdentityNone,
                    static_cast<NuvEngine::ClusterMemberInfo::LessonIdentity>(identity));
                // A member who has left keeps a record that is marked invalid. That differs from
                // having no record at all, which gives no message.
                member->setValid(stillValid);
                cluster->addMember(member);
            }
            NuvEngine::ContactsEngine::instance()->addCluster(cluster);
        }
        auto lesson = QSharedPointer<NuvEngine::SnapshotLesson>::create();
        lesson->courseId = courseId;
        auto course = QSharedPointer<NuvEngine::CourseInfo>::create();
        // The flag under test is 0x400. 0x1 is set in both cases, so the values are 0x401 and 0x1,
        // and a check for nonzero flags would not pass.
        course->flags = courseFlag ? 0x400 | 0x1 : 0x1;
        QCOMPARE(KeJianBanShuModel::shouldTipYiChuStuCannotWatch(lesson, course), told);
        // A missing lesson or course gives no message, whatever the rest of the row says.
        QVERIFY(!KeJianBanShuModel::shouldTipYiChuStuCannotWatch({}, course));
        QVERIFY(!KeJianBanShuModel::shouldTipYiChuStuCannotWatch(lesson, {}));
    }
};

NUV_TEST_MAIN(TestKeJianBanShuModel)
#include "tst_kejianbanshumodel.moc"

/*
 * Tests the model behind the create, copy and edit forms of a class, without a view. openForm()
 * builds the model from a page address and loads it through routes of a test web service; a test
 * then changes fields, calls publish(), saveDraft() or onClose(), and inspects the recorded
 * requests, the signals, the message boxes and the stored settings. Routes, settings and group
 * membership are put in place before the form is opened, because it reads them while loading.
 * Warnings and closing partly run through the event loop, so results are waited for.
 */
#include "Model/LMSCreateClassModel/lmscreateclassservicemodel.h"
#include "createclass/createclassfixture.h"

#include "NuvContactsEngine/schoolsettingresultcodeinfo.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvUtils/nuvnetworkresult.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "WebProxyEngine/webproxyerror.h"
#include "lessoneditbase/lastclassmodeselecthelper.h"
#include "lessoneditbase/lastlessonlengthselecthelper.h"
#include "support/nuvtest.h"

#include <QNetworkReply>
#include <QSignalSpy>

#include <memory>

using namespace CreateClassTest;

namespace {

// The forms the page opens, by their page address's query.
enum class Form {
    // The address carries a unit name encoded twice, which decodes to "Unit 1".
    Add,
    // Counts as a new class when saving, but always asks before it closes, even if nothing was
    // typed.
    Copy,
    // Published and not started: processFlag 0, publishFlag 1. Saving needs a change first.
    EditNotStarted,
    // Differs from the one above only by publishFlag 0, and may be saved unchanged.
    EditDraft,
    // processFlag 1; from here on the OK button gets its own text.
    EditOngoing,
    // processFlag 2; publishing without a change sends nothing.
    EditEnded,
};

// The query goes in as the argument, so percent signs inside it, as in %2520, aren't taken for
// place markers.
QString pageUrl(const QString &query)
{
    return QStringLiteral("https://web.example/client/lms/class/edit?%1").arg(query);
}

QString queryOf(Form form)
{
    // In the cases below arg() binds to the added piece alone. Applied to the joined text it could
    // mistake an encoded percent sequence for a place marker.
    const QString course = QStringLiteral("courseId=%1").arg(kCourse);
    switch (form) {
    case Form::Add: return course + QStringLiteral("&unitName=Unit%25201");
    case Form::Copy: return course + QStringLiteral("&copiedFromActivityId=%1").arg(kCopiedActivity);
    case Form::EditNotStarted: return course + QStringLiteral("&activityId=7&processFlag=0&publishFlag=1");
    case Form::EditDraft: return course + QStringLiteral("&activityId=7&processFlag=0&publishFlag=0");
    case Form::EditOngoing: return course + QStringLiteral("&activityId=7&processFlag=1&publishFlag=1");
    case Form::EditEnded: return course + QStringLiteral("&activityId=7&processFlag=2&publishFlag=1");
    }
    // No enumerator gets here. The switch has no default, so a compiler can warn when a new form
    // isn't handled.
    return course;
}

// Decides the path (update or create), the spinner's text and whether activityId is posted. A copy
// is saved as a new class and is therefore no edit.
bool isEdit(Form form)
{
    return form != Form::Add && form != Form::Copy;
}

// The fields every save sends (activityId, clusterRole and classRole only under their conditions).
QStringList baseKeys()
{
    return {"timeStamp", "courseId", "name", "teacherUid", "assistantUids", "cameraHide", "isDc", "isHd",
            "isAutoOnstage", "omoStationBroadcast", "seatNum", "liveState", "openState", "recordState",
            "recordType", "startTime", "subjectId", "isAllowCheck", "unitName", "isScore", "isAllStudent",
            "maxScore", "gradeDisplayId", "systemMethodRuleId", "systemMethod", "abilityIds", "systemGradeRuleId",
            "scoreId", "course", "publishFlag", "SID", "login_uid", "endTime"};
}

// Takes a copy and sorts it, so two lists of keys compare equal whatever their order, while a
// missing, extra or doubled key still shows.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// What a test sees of one form: the page's two signals, the dialog closing and the spinner, in order.
struct Watch
{
    // One list for all sources, so that the order between page data, spinner and closing can be
    // checked, not just their number.
    QStringList events;
    // One pair per page signal, in the order sent: for a saved class the operation data and the
    // reply come first, the callback key second.
    QList<QStringList> pageData;

    // The lambdas keep a pointer to this Watch, so it must not be copied or moved after the call.
    // Attach it once the form is open, or the events of loading would be recorded too.
    void attach(LMSCreateClassServiceModel *model)
    {
        QObject::connect(model, &LMSCreateClassServiceModel::sigSetCourseOpData, model,
                         [this](const QString &data, const QString &response) {
                             events << QStringLiteral("courseOpData");
                             pageData << QStringList {data, response};
                         });
        QObject::connect(model, &LMSCreateClassServiceModel::sigSetCbKeyData, model,
                         [this](const QString &data, const QString &cbKey) {
                             events << QStringLiteral("cbKeyData");
                             pageData << QStringList {data, cbKey};
                         });
        QObject::connect(model, &ServiceBase::signalViewClosed, model, [this] { events << QStringLiteral("closed"); });
        model->setShowLoadingFunc([this](const QString &text) { events << QStringLiteral("spinner:") + text; });
        model->setStopLoadingFunc([this] { events << QStringLiteral("spinner stopped"); });
    }
};

} // namespace

// Needed to put the type into a test table's column. The macro has to stand outside the unnamed
// namespace, as it specialises a template of Qt's.
Q_DECLARE_METATYPE(Form)
Q_DECLARE_METATYPE(WebReply)

class TestLmsCreateClass : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy stores arguments as QVariants and needs the types registered; flowGuards
        // reads this one back, createdClassReachesTheEngine the next.
        qRegisterMetaType<EnFromControl>();
        qRegisterMetaType<NuvEngine::LessonInfo>();
        QVERIFY(m_fixture.start());
    }
    void init()
    {
        // Comes first, since the settings and routes that follow would otherwise be cleared again.
        m_fixture.reset();
        // An invalid QVariant stands for "nothing stored". Without it a length remembered by one
        // test would become the next form's duration.
        NuvSettings::instance()->setSetting(QStringLiteral("lessonLength"), QVariant());
        // The default routes for loading a class and its students; a test that needs another
        // answer sets its own before opening the form.
        m_fixture.routeClass(WebReply::ok(classRecord()));
        m_fixture.routeStudents(WebReply::ok(studentsReply({kStudentA})));
    }
    // Leaves the network layer with a timeout of 30 seconds (30000 ms) after the last test.
    void cleanupTestCase() { NuvNetworkUtil::setTimeoutMs(30000); }

    void unitNameFromPageAddress_data();
    void unitNameFromPageAddress();
    void parameterKeysAndIdsAtTheWire_data();
    void parameterKeysAndIdsAtTheWire();
    void parameterValuesAtTheWire_data();
    void parameterValuesAtTheWire();
    void repliesOfEveryKind_data();
    void repliesOfEveryKind();
    void createdClassReachesTheEngine_data();
    void createdClassReachesTheEngine();
    void flowGuards_data();
    void flowGuards();
    void secondSubmitWhileInFlight_data();
    void secondSubmitWhileInFlight();
    void choicesRemembered_data();
    void choicesRemembered();
    void warningOutlivedByTheForm_data();
    void warningOutlivedByTheForm();
    void okButtonRule_data();
    void okButtonRule();
    void closeMatrix_data();
    void closeMatrix();
    void secondCloseDoesNothing();

private:
    // The form as the presenter leaves it: loaded, its fields set, the view filled.
    std::unique_ptr<LMSCreateClassServiceModel> openForm(Form form);
    // Lists creates before updates, whatever their order in time. The tests use its size and first
    // entry, and a single form posts to one of the two paths.
    QList<WebRequestRecord> saves() const
    {
        return m_fixture.requests(WebRoutes::lmsClassCreatePath()) + m_fixture.requests(WebRoutes::lmsClassUpdatePath());
    }

    // Shared by the tests of this class: started once in initTestCase() and reset before each row.
    Fixture m_fixture;
};

// Returns null when a stage doesn't finish, so callers check the pointer before using it. The
// caller owns the model, which has no parent.
std::unique_ptr<LMSCreateClassServiceModel> TestLmsCreateClass::openForm(Form form)
{
    const QString url = pageUrl(queryOf(form));
    auto model = std::make_unique<LMSCreateClassServiceModel>(kSchool, kCourse, 0, url, nullptr);
    model->init(kSchool, url);
    // The order matters: fields are set from the loaded data, and the || makes sure
    // initializeFields() isn't even called when loading failed.
    if (!finishes(model->getDataReadyFuture()) || !finishes(model->initializeFields()))
        return nullptr;
    // Plays the presenter's part; with no view in this test nobody else would report the form as
    // filled.
    model->setViewFilled(true);
    return model;
}

void TestLmsCreateClass::unitNameFromPageAddress_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("unitName");

    // The first decoding turns %25 into %, giving Unit%201, and the second turns %20 into the
    // blank.
    QTest::newRow("encoded twice: a blank") << "unitName=Unit%25201" << "Unit 1";
    // 100%2525 becomes 100%25 and then 100%. A third decoding would find a lone percent sign, so
    // the number of passes matters.
    QTest::newRow("encoded twice: a percent sign") << "unitName=100%2525" << "100%";
    // The first pass gives %E5%8D%95, the UTF-8 bytes of one character; only the second can build
    // that character.
    QTest::newRow("encoded twice: non-ASCII") << "unitName=%25E5%258D%2595" << QString::fromUtf8("\u5355");
    QTest::newRow("no unit") << "courseId=3" << QString();
}

void TestLmsCreateClass::unitNameFromPageAddress()
{
    QFETCH(QString, query);
    QFETCH(QString, unitName);

    // Not loaded on purpose: the unit name and the class type are known right after construction,
    // from the address alone.
    const LMSCreateClassServiceModel model(kSchool, kCourse, 0, pageUrl(query), nullptr);
    QCOMPARE(model.getUnitName(), unitName);
    QCOMPARE(model.classType(), EnClassTypeKeTang);
}

void TestLmsCreateClass::parameterKeysAndIdsAtTheWire_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<bool>("member");
    QTest::addColumn<QString>("path");

    // Membership in the class group decides whether clusterRole and classRole are posted; an edit
    // adds activityId.
    QTest::newRow("add by a member") << Form::Add << true << WebRoutes::lmsClassCreatePath();
    QTest::newRow("add by a user outside the group") << Form::Add << false << WebRoutes::lmsClassCreatePath();
    QTest::newRow("edit a class not started") << Form::EditNotStarted << true << WebRoutes::lmsClassUpdatePath();
    QTest::newRow("edit a class in progress") << Form::EditOngoing << true << WebRoutes::lmsClassUpdatePath();
    QTest::newRow("edit an ended class") << Form::EditEnded << true << WebRoutes::lmsClassUpdatePath();
}

void TestLmsCreateClass::parameterKeysAndIdsAtTheWire()
{
    QFETCH(Form, form);
    QFETCH(bool, member);
    QFETCH(QString, path);

    // A stopped clock: the time stamp and the start of a new class come from it.
    const qint64 now = QDateTime::currentSecsSinceEpoch() - 7;
    // Set before the form opens, because the start time of a new class is derived from it during
    // loading.
    NuvEngine::CoreEngine::instance()->setServerDateTime(QDateTime::fromSecsSinceEpoch(now));
    auto model = openForm(form);
    QVERIFY(model);
    // Another user signs in after loading, one outside the class group. The request then carries
    // this user as login_uid, while teacherUid is still the teacher the form was opened with.
    if (!member)
        NuvTest::EngineFixture::signIn(kStudentA + 1000);
    // An ended class sends only when something changed.
    model->setName(QStringLiteral("Algebra II"));
    NuvModalTestResponder responder;
    QVERIFY(finishes(model->publish()));

    QCOMPARE(saves().size(), 1);
    const WebRequestRecord post = saves().first();
    QCOMPARE(post.path, path);
    QCOMPARE(post.method, QStringLiteral("POST"));
    QStringList keys = baseKeys();
    if (member)
        keys << "clusterRole" << "classRole";
    if (isEdit(form))
        keys << "activityId";
    QCOMPARE(sorted(post.fields.keys()), sorted(keys));

    const QMap<QString, QString> &f = post.fields;
    QCOMPARE(f.value("courseId"), QString::number(kCourse));
    QCOMPARE(f.value("SID"), QString::number(kSchool));
    QCOMPARE(f.value("login_uid"), QString::number(member ? kMe : kStudentA + 1000));
    QCOMPARE(f.value("timeStamp"), QString::number(now));
    QCOMPARE(f.value("name"), QStringLiteral("Algebra II"));
    QCOMPARE(f.value("teacherUid"), QString::number(kMe));
    // The duration isn't posted by itself; it shows only as the distance between start and end.
    QCOMPARE(f.value("endTime").toLongLong() - f.value("startTime").toLongLong(), model->getLessonDuration());
    QVERIFY(model->getLessonDuration() > 0);
    if (form == Form::Add) {
        // A new class starts two minutes (120 seconds) after the server's clock.
        QCOMPARE(f.value("startTime"), QString::number(now + 120));
        QCOMPARE(f.value("unitName"), QStringLiteral("Unit 1"));
    }
    if (isEdit(form)) {
        QCOMPARE(f.value("activityId"), QString::number(kClass));
        QCOMPARE(f.value("assistantUids"), QStringLiteral("[%1]").arg(kAssistant));
    }
    if (member) {
        QCOMPARE(f.value("clusterRole"), QStringLiteral("255"));
        QCOMPARE(f.value("classRole"), QStringLiteral("3"));
    }
    // The students part: integers exactly, a double or a 32-bit cut would change the digits.
    const QString course = f.value("course");
    QVERIFY2(course.contains(QStringLiteral("\"courseId\":%1").arg(kCourse)), qPrintable(course));
    const QJsonArray parts = QJsonDocument::fromJson(course.toUtf8()).array();
    QCOMPARE(parts.size(), 1);
    // The -1 makes a missing groupId fail here; toInt() without it would return 0 and look like a
    // match.
    QCOMPARE(parts.first().toObject().value("groupId").toInt(-1), 0);
}

void TestLmsCreateClass::parameterValuesAtTheWire_data()
{
    // Options set on the filled add form; "tag" is the button (0 save as draft, 2 publish).
    QTest::addColumn<QVariantMap>("options");
    QTest::addColumn<QVariantMap>("expected");

    // Fixes the argument types, so the braced lists below convert to maps; streamed into newRow()
    // directly they wouldn't compile.
    const auto row = [](const char *name, const QVariantMap &options, const QVariantMap &expected) {
        QTest::newRow(name) << options << expected;
    };
    // seatNum counts the teacher as well: 1V6 gives 6 + 1 = 7, 1V1 gives 2 and 1V0 gives 1. The
    // quality goes out separately in isHd, and isDc is 3 just for the dual form.
    row("1V6(FHD)", {{"seat", "1V6(FHD)"}}, {{"isHd", "2"}, {"isDc", "0"}, {"seatNum", "7"}});
    row("1V1(Dual)", {{"seat", "1V1(Dual)"}}, {{"isHd", "2"}, {"isDc", "3"}, {"seatNum", "2"}});
    row("1V0", {{"seat", "1V0"}}, {{"isHd", "0"}, {"isDc", "0"}, {"seatNum", "1"}});
    row("1V1(HD)", {{"seat", "1V1(HD)"}}, {{"isHd", "1"}, {"isDc", "0"}});
    // Two switches become two fields: recordState is 1 as soon as either is on, and recordType
    // tells which, 0 for the classroom window, 1 for the scene and 2 for both.
    row("both recordings", {{"recordClassroom", 1}, {"recordScene", 1}}, {{"recordState", "1"}, {"recordType", "2"}});
    row("classroom window only", {{"recordClassroom", 1}, {"recordScene", 0}},
        {{"recordState", "1"}, {"recordType", "0"}});
    row("scene only", {{"recordClassroom", 0}, {"recordScene", 1}}, {{"recordState", "1"}, {"recordType", "1"}});
    // With recordState 0 the recordType falls back to 0, the same value as "classroom window
    // only", so recordType means something only together with recordState.
    row("no recording", {{"recordClassroom", 0}, {"recordScene", 0}},
        {{"recordState", "0"}, {"recordType", "0"}, {"liveState", "0"}, {"openState", "0"}});
    row("live and playback", {{"recordClassroom", 1}, {"live", 1}, {"playback", 1}},
        {{"liveState", "1"}, {"openState", "1"}});
    // The form asks whether seats are shown while the wire says whether they are hidden, so the
    // value is turned round: 1 becomes 0.
    row("seats shown", {{"displaySeats", 1}}, {{"cameraHide", "0"}});
    row("seats hidden", {{"displaySeats", 0}}, {{"cameraHide", "1"}});
    // Posted as 2 for on and 1 for off, not as 1 and 0.
    row("auto on stage", {{"autoOnstage", 1}}, {{"isAutoOnstage", "2"}});
    row("no auto on stage", {{"autoOnstage", 0}}, {{"isAutoOnstage", "1"}});
    row("publish", {{"tag", 2}}, {{"publishFlag", "2"}});
    row("save as draft", {{"tag", 0}}, {{"publishFlag", "0"}});
    // Fields the form offers no choice for in this test, but which are still part of each save.
    row("fixed values", {},
        {{"subjectId", ""}, {"isScore", "0"}, {"maxScore", "99"}, {"gradeDisplayId", "0"},
         {"systemMethodRuleId", "0"}, {"systemMethod", "0"}, {"abilityIds", "[]"}, {"systemGradeRuleId", "0"},
         {"scoreId", "0"}, {"isAllStudent", "1"}, {"assistantUids", "[]"}});
    // 3000 seconds. The key "duration" isn't a posted field; the test compares it with endTime
    // minus startTime.
    row("a duration of 50 minutes", {{"duration", 3000}}, {{"duration", 3000}});
}

void TestLmsCreateClass::parameterValuesAtTheWire()
{
    QFETCH(QVariantMap, options);
    QFETCH(QVariantMap, expected);

    auto model = openForm(Form::Add);
    QVERIFY(model);
    if (options.contains("seat")) {
        const QString code = options.value("seat").toString();
        // Reading the code back shows that the raw text was understood before anything is posted.
        model->setSeatNumFromRawTxt(code, false);
        QCOMPARE(model->getSeatNumCode(), code);
    }
    // The setter names are crossed with the options: setRecordType() takes the classroom switch
    // and setRecordState() below the scene switch. Each takes 0 or 1, and the posted pair is
    // worked out from both.
    if (options.contains("recordClassroom"))
        model->setRecordType(options.value("recordClassroom").toInt());
    if (options.contains("recordScene"))
        model->setRecordState(options.value("recordScene").toInt());
    if (options.contains("live"))
        model->setLiveState(options.value("live").toInt());
    if (options.contains("playback"))
        model->setOpenState(options.value("playback").toInt());
    // Takes 1 for shown seats in spite of its name; the inversion happens when the request is
    // built.
    if (options.contains("displaySeats"))
        model->setCameraHide(options.value("displaySeats").toInt());
    if (options.contains("autoOnstage"))
        model->setIsAutoOnstage(options.value("autoOnstage").toInt());
    if (options.contains("duration"))
        model->setLessonDuration(options.value("duration").toLongLong());
    // Rows without a tag publish. The tag picks the method to call, and that method determines
    // publishFlag.
    const int tag = options.value("tag", 2).toInt();
    QVERIFY(finishes(tag == 0 ? model->saveDraft() : model->publish()));

    const auto posts = m_fixture.requests(WebRoutes::lmsClassCreatePath());
    QCOMPARE(posts.size(), 1);
    const QMap<QString, QString> &fields = posts.first().fields;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Handled apart because there is no such field in the request.
        if (it.key() == "duration") {
            QCOMPARE(fields.value("endTime").toLongLong() - fields.value("startTime").toLongLong(),
                     it.value().toLongLong());
            continue;
        }
        // Checked before the value, since value() returns an empty string for a missing key and
        // would satisfy a row that expects one, such as subjectId.
        QVERIFY2(fields.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(fields.value(it.key()), it.value().toString());
    }
}

void TestLmsCreateClass::repliesOfEveryKind_data()
{
    // The expected warnings come from the same conversion the product uses, fed with a network
    // error, the service's error number and an empty message. Exactly one of the two numbers is
    // set in each failing row.
    QTest::addColumn<Form>("form");
    QTest::addColumn<WebReply>("reply");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("warning");

    const QJsonObject created {{"classId", QString::number(kClass)}};
    QTest::newRow("create: success") << Form::Add << WebReply::ok(created) << true << QString();
    // A reply without a class id still counts as saved.
    QTest::newRow("create: success without data") << Form::Add << WebReply::ok(QJsonObject()) << true << QString();
    // The service's own message holds markup. The expected text is built without that message,
    // from error number 2 alone.
    QTest::newRow("create: refused") << Form::Add << WebReply::error(2, "<b>taken</b>") << false
                                     << WebProxyError::convertAddCourseClassError(0, 2, QString());
    // An HTTP error is reported as a network error, with 0 as the service's number.
    QTest::newRow("create: HTTP 500") << Form::Add << WebReply::raw("{}", 500) << false
                                      << WebProxyError::convertAddCourseClassError(
                                             QNetworkReply::InternalServerError, 0, QString());
    QTest::newRow("create: not JSON") << Form::Add << WebReply::raw("<html>") << false
                                      << WebProxyError::convertAddCourseClassError(0, NuvNetworkResult::ErrnoNotJson,
                                                                                   QString());
    // The service drops the connection before it replies, so there is neither a status nor a body
    // to judge by.
    QTest::newRow("create: connection closed")
        << Form::Add << WebReply::ok(created).withFault(WebReply::CloseBeforeReply) << false
        << WebProxyError::convertAddCourseClassError(QNetworkReply::RemoteHostClosedError, 0, QString());
    QTest::newRow("update: success") << Form::EditNotStarted << WebReply::ok(QJsonObject {{"done", true}}) << true
                                     << QString();
    QTest::newRow("update: refused") << Form::EditNotStarted << WebReply::error(5, "locked") << false
                                     << WebProxyError::convertEditCourseClassError(0, 5, QString());
    // Valid JSON, but without the error information. It must count as a failure with a number of
    // its own, not as a success.
    QTest::newRow("update of an ended class: missing error info")
        << Form::EditEnded << WebReply::json(QJsonObject {{"data", QJsonObject()}}) << false
        << WebProxyError::convertEditCourseClassError(0, NuvNetworkResult::ErrnoMissingErrorInfo, QString());
}

void TestLmsCreateClass::repliesOfEveryKind()
{
    QFETCH(Form, form);
    QFETCH(WebReply, reply);
    QFETCH(bool, saved);
    QFETCH(QString, warning);

    const QString path = isEdit(form) ? WebRoutes::lmsClassUpdatePath() : WebRoutes::lmsClassCreatePath();
    // Replaces the reply for the path this form will post to; loading uses other routes and isn't
    // touched.
    m_fixture.service().setRoute(path, QString(), reply);
    auto model = openForm(form);
    QVERIFY(model);
    model->setName(QStringLiteral("Geometry"));
    // The page's callback key. The model has to hand it back unchanged after a successful save,
    // see the last check of this test.
    model->setCourseOpData(QStringLiteral("{\"op\":\"add\",\"key\":42}"));
    Watch watch;
    watch.attach(model.get());
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(NuvMessageBox::Ok);

    const QFuture<QVariant> result = model->publish();
    QVERIFY(finishes(result));
    // A refused save is an ordinary result, false, and not a cancelled future.
    QVERIFY(!result.isCanceled());
    QCOMPARE(result.result().toBool(), saved);
    // A connection closed before the answer may be tried again by the HTTP layer.
    if (reply.fault == WebReply::NoFault)
        QCOMPARE(saves().size(), 1);
    else
        QVERIFY(!saves().isEmpty());
    const QString spinner = qtTrId(isEdit(form) ? "ID_lmsCreateCourse_EditLessonLoadingTitle"
                                                : "ID_lmsCreateCourse_AddLessonLoadingTitle");

    if (!saved) {
        QCOMPARE(responder.count(), 1);
        QCOMPARE(responder.last().m_text, warning);
        QCOMPARE(responder.last().m_title, NuvUtils::getMessageBoxTitle(QMessageBox::Warning));
        QCOMPARE(responder.last().m_buttons, QList<int> {NuvMessageBox::Ok});
        // On failure neither page data nor "closed" may appear: the form stays open and the page
        // learns nothing.
        QCOMPARE(watch.events, (QStringList {"spinner:" + spinner, "spinner stopped"}));
        // The input stays for another try, and the buttons come back (the box's answer may still
        // be on its way through the event loop).
        QCOMPARE(model->getName(), QStringLiteral("Geometry"));
        QTRY_VERIFY(model->isOkBtnEnabled());
        QVERIFY(!model->isSubmitting());
        return;
    }

    QCOMPARE(responder.count(), 0);
    // The page must get its data before the dialog closes, and the spinner has stopped by then.
    QCOMPARE(watch.events,
             (QStringList {"spinner:" + spinner, "spinner stopped", "courseOpData", "cbKeyData", "closed"}));
    // The page gets what was posted, the three reply fields and nothing else.
    const WebRequestRecord post = saves().first();
    const QJsonObject data = QJsonDocument::fromJson(watch.pageData.at(0).at(0).toUtf8()).object();
    // Three keys are added to the posted ones, so a field added to the request reaches the page as
    // well.
    QCOMPARE(sorted(data.keys()),
             sorted(post.fields.keys() + QStringList {"statusCode", "errorString", "rawResponse"}));
    for (auto it = post.fields.cbegin(); it != post.fields.cend(); ++it)
        QCOMPARE(data.value(it.key()).toString(), it.value());
    QCOMPARE(data.value("statusCode").toInt(), 200);
    QCOMPARE(data.value("rawResponse").toString(), QString::fromUtf8(reply.body));
    // Just the "data" object of the reply is passed on as the second argument; the full body
    // travels as rawResponse in the first.
    const QJsonObject replyData = QJsonDocument::fromJson(reply.body).object().value("data").toObject();
    QCOMPARE(QJsonDocument::fromJson(watch.pageData.at(0).at(1).toUtf8()).object(), replyData);
    QCOMPARE(watch.pageData.at(1), (QStringList {QString(), QStringLiteral("{\"op\":\"add\",\"key\":42}")}));
}

void TestLmsCreateClass::createdClassReachesTheEngine_data()
{
    // The engine hears of a new class only if the reply names it, live or playback is on, and the
    // school allows web replay. The last three rows break one of these conditions each.
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<int>("live");
    QTest::addColumn<int>("playback");
    QTest::addColumn<bool>("schoolAllows");
    QTest::addColumn<bool>("announced");

    const QJsonObject created {{"classId", QString::number(kClass)}};
    QTest::newRow("live on") << created << 1 << 0 << true << true;
    QTest::newRow("playback on") << created << 0 << 1 << true << true;
    QTest::newRow("both off") << created << 0 << 0 << true << false;
    QTest::newRow("school without web replay") << created << 1 << 1 << false << false;
    QTest::newRow("class id 0") << QJsonObject() << 1 << 1 << true << false;
}

void TestLmsCreateClass::createdClassReachesTheEngine()
{
    QFETCH(QJsonObject, data);
    QFETCH(int, live);
    QFETCH(int, playback);
    QFETCH(bool, schoolAllows);
    QFETCH(bool, announced);

    // Has to be known before the form opens.
    m_fixture.setSchoolSetting(QJsonObject {{"allowWebLiveReplay", schoolAllows}});
    m_fixture.service().setRoute(WebRoutes::lmsClassCreatePath(), QString(), WebReply::ok(data));
    auto model = openForm(Form::Add);
    QVERIFY(model);
    model->setName(QStringLiteral("Geometry"));
    // Switches the classroom recording on, so the rows differ only in live, playback, school
    // setting and reply.
    model->setRecordType(1);
    model->setLiveState(live);
    model->setOpenState(playback);
    QSignalSpy engine(NuvEngine::CourseEngine::instance(), &NuvEngine::CourseEngine::signalCreateClassAndKejieOk);
    QSignalSpy closed(model.get(), &ServiceBase::signalViewClosed);

    const QFuture<QVariant> result = model->publish();
    QVERIFY(finishes(result));
    QCOMPARE(result.result().toBool(), true);
    // Saving and closing succeed in each row; what varies is the announcement alone.
    QCOMPARE(closed.count(), 1);
    QCOMPARE(engine.count(), announced ? 1 : 0);
    // Without a signal there are no arguments to read, and first() on an empty spy isn't allowed.
    if (!announced)
        return;
    const QList<QVariant> args = engine.first();
    QCOMPARE(args.at(0).toULongLong(), kSchool);
    QCOMPARE(args.at(1).toULongLong(), kCourse);
    const auto lesson = qvariant_cast<NuvEngine::LessonInfo>(args.at(2));
    QCOMPARE(lesson.lessonId, kClass);
    QCOMPARE(lesson.name, QStringLiteral("Geometry"));
    QCOMPARE(lesson.teacherUid, kMe);
    QCOMPARE(lesson.length, model->getLessonDuration());
    // Compared with the posted text, so engine and service are told the same start to the second.
    QCOMPARE(lesson.startTime, m_fixture.requests(WebRoutes::lmsClassCreatePath()).first().fields.value("startTime")
                                   .toLongLong());
    QCOMPARE(args.at(3).toBool(), true);
    QCOMPARE(args.at(4).toBool(), true);
}

void TestLmsCreateClass::flowGuards_data()
{
    // Cases in which publish() ends without a request. "value" is its result, "warning" the id of
    // the text shown, if any, and "closes" tells whether the form goes away.
    QTest::addColumn<QString>("guard");
    QTest::addColumn<bool>("value");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("closes");

    QTest::newRow("invalid start") << "invalid start" << false << QString() << false;
    // True although nothing is sent: with no change there is nothing to save, which counts as
    // success.
    QTest::newRow("ended and unchanged") << "ended unchanged" << true << QString() << false;
    QTest::newRow("course id 0") << "course 0" << false << QString() << false;
    QTest::newRow("class id 0 when editing") << "class 0" << false << QString() << false;
    // The one guard that also closes the form; the education bureau's warning leaves it open.
    QTest::newRow("no permission flag") << "no permission" << false
                                        << "ID_lmsCreateCourse_NoPermissionToAddLesson" << true;
    QTest::newRow("education bureau") << "bureau" << false << "ID_lmsCreateCourse_EduAccountCannotCreateClass"
                                      << false;
}

void TestLmsCreateClass::flowGuards()
{
    QFETCH(QString, guard);
    QFETCH(bool, value);
    QFETCH(QString, warning);
    QFETCH(bool, closes);

    std::unique_ptr<LMSCreateClassServiceModel> model;
    if (guard == "invalid start") {
        model = openForm(Form::Add);
        QVERIFY(model);
        model->setStartTimeFromView(QDateTime::currentDateTime().addDays(-2), false);
    } else if (guard == "ended unchanged") {
        model = openForm(Form::EditEnded);
    } else if (guard == "course 0") {
        // Never loaded: a page address without a course.
        model = std::make_unique<LMSCreateClassServiceModel>(kSchool, 0, 0, pageUrl("unitName=U"), nullptr);
        model->setName(QStringLiteral("Geometry"));
    } else if (guard == "class 0") {
        // The address still says activityId=7, so the class id that counts is the one in the
        // loaded record.
        m_fixture.routeClass(WebReply::ok(classRecord({{"bizId", "0"}})));
        model = openForm(Form::EditNotStarted);
        QVERIFY(model);
        model->setName(QStringLiteral("Geometry"));
    } else if (guard == "no permission") {
        // Set before the form opens, so that the user's role in the group is already known to it.
        m_fixture.addClassGroup(ClusterMemberInfo::IdentityTeacherCandidate);
        model = openForm(Form::Add);
    } else if (guard == "bureau") {
        Org::SchoolSettingManager::getInstance()->setSchoolSettingResultCodeInfo(
            kSchool, std::make_shared<Org::SchoolSettingResultCodeInfo>(1, true));
        model = openForm(Form::Add);
    }
    QVERIFY(model);
    QSignalSpy invalid(model.get(), &CreateClassServiceModel::signalInputInvalid);
    QSignalSpy closed(model.get(), &ServiceBase::signalViewClosed);
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(NuvMessageBox::Ok);

    const QFuture<QVariant> result = model->publish();
    QVERIFY(finishes(result));
    QCOMPARE(result.result().toBool(), value);
    // Holds for each guard: whatever the user is told, nothing may have reached the service.
    QCOMPARE(saves().size(), 0);
    QCOMPARE(responder.count(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty())
        QCOMPARE(responder.last().m_text, qtTrId(warning.toLatin1().constData()));
    QCOMPARE(closed.count(), closes ? 1 : 0);
    // Two days back: both the date and the time are refused.
    QCOMPARE(invalid.count(), guard == "invalid start" ? 2 : 0);
    if (guard == "invalid start") {
        QCOMPARE(invalid.at(0).first().value<EnFromControl>(), EnFromStartDate);
        QCOMPARE(invalid.at(1).first().value<EnFromControl>(), EnFromStartTime);
    }
}

void TestLmsCreateClass::secondSubmitWhileInFlight_data()
{
    // The second press comes while the first reply is still under way, by the same button or by
    // the other one.
    QTest::addColumn<Form>("form");
    QTest::addColumn<bool>("secondIsDraft");

    QTest::newRow("add: publish twice") << Form::Add << false;
    QTest::newRow("add: publish, then save as draft") << Form::Add << true;
    QTest::newRow("edit: publish twice") << Form::EditDraft << false;
}

void TestLmsCreateClass::secondSubmitWhileInFlight()
{
    QFETCH(Form, form);
    QFETCH(bool, secondIsDraft);

    const QString path = isEdit(form) ? WebRoutes::lmsClassUpdatePath() : WebRoutes::lmsClassCreatePath();
    // A refusal: the dialog stays open, so the buttons' way back can be seen.
    m_fixture.service().setRoute(path, QString(), WebReply::error(3, "busy").delayed(200));
    auto model = openForm(form);
    QVERIFY(model);
    model->setName(QStringLiteral("Geometry"));
    QVERIFY(model->isOkBtnEnabled());
    QSignalSpy okButton(model.get(), &LMSCreateClassServiceModel::signalOkBtnStatusChanged);
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(NuvMessageBox::Ok);

    const QFuture<QVariant> first = model->publish();
    // The button is switched off inside the call, before control returns to the event loop, so no
    // second click can slip in between.
    QCOMPARE(okButton.count(), 1);
    QCOMPARE(okButton.last().first().toBool(), false);
    const QFuture<QVariant> second = secondIsDraft ? model->saveDraft() : model->publish();
    // The second call returns at once with a finished future and the result false. It doesn't join
    // the first save.
    QVERIFY(second.isFinished());
    QCOMPARE(second.result().toBool(), false);
    // An edit meanwhile keeps the buttons off.
    model->setName(QStringLiteral("Geometry 2"));
    QCOMPARE(okButton.last().first().toBool(), false);

    QVERIFY(finishes(first));
    QCOMPARE(first.result().toBool(), false);
    // One request and one warning for two presses: the second left no trace.
    QCOMPARE(m_fixture.requests(path).size(), 1);
    QCOMPARE(responder.count(), 1);
    QCOMPARE(okButton.last().first().toBool(), true);
    QVERIFY(!model->isSubmitting());

    // Once the reply is in, the next press saves again.
    QVERIFY(finishes(model->publish()));
    QCOMPARE(m_fixture.requests(path).size(), 2);
}

void TestLmsCreateClass::choicesRemembered_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<WebReply>("reply");
    QTest::addColumn<bool>("remembered");

    // The choices of a new class are remembered whatever the reply is, even without one. Editing
    // leaves the stored values alone, as they serve as defaults for new classes.
    QTest::newRow("add, saved") << Form::Add << WebReply::ok(QJsonObject {{"classId", "5"}}) << true;
    QTest::newRow("add, refused") << Form::Add << WebReply::error(2, "no") << true;
    QTest::newRow("add, connection closed") << Form::Add << WebReply::ok().withFault(WebReply::CloseBeforeReply)
                                            << true;
    QTest::newRow("edit") << Form::EditNotStarted << WebReply::ok(QJsonObject()) << false;
}

void TestLmsCreateClass::choicesRemembered()
{
    QFETCH(Form, form);
    QFETCH(WebReply, reply);
    QFETCH(bool, remembered);

    m_fixture.service().setRoute(WebRoutes::lmsClassCreatePath(), QString(), reply);
    auto model = openForm(form);
    QVERIFY(model);
    // Every field that may be stored gets a known value first. 3300 seconds are 55 minutes.
    model->setTeachMode(CreateClassModel::EnTeachModeSmart);
    model->setLessonDuration(3300);
    model->setSeatNumFromRawTxt(QStringLiteral("1V6(FHD)"), false);
    model->setCameraHide(0);
    model->setIsAutoOnstage(0);
    model->setIsAllowCheck(1);
    model->setOmoStationBroadcast(1);
    model->setUnitName(QString::fromUtf8("Unit \u4e00"));
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(NuvMessageBox::Ok);
    QVERIFY(finishes(model->publish()));
    QVERIFY(!saves().isEmpty());

    // The unit name is kept per course, in a cookie whose name ends in the course id, and not with
    // the other settings.
    const std::string cookie =
        CookieManager::instance()->get(QStringLiteral("selectUnitName-%1").arg(kCourse).toStdString());
    // Fresh helpers load from the store, as the next form would, so the test sees what was written
    // and not what a model still holds.
    LastLessonLengthSelectHelper length;
    length.load();
    LastClassModeSelectHelper mode;
    mode.load();
    // Starts as true, the opposite of what the smart mode should give, so the false checked at the
    // end must have been read from the store.
    bool normalClass = true;
    if (!remembered) {
        for (const char *key : {"lessonLength", "displaySeats", "studentsAutoStage", "allowStudentsViewReports",
                                "omoStationBroadcast", "lessonType"})
            QVERIFY2(!storedSetting(QLatin1String(key)).isValid(), key);
        QVERIFY(cookie.empty());
        // -1 stands for no remembered length.
        QCOMPARE(length.getLastTimeLength(), -1);
        QVERIFY(!mode.getLastIsNormalClass(normalClass));
        return;
    }
    QCOMPARE(storedSetting("lessonLength").toULongLong(), quint64(3300));
    QCOMPARE(storedSetting("displaySeats").toInt(), 0);
    QCOMPARE(storedSetting("studentsAutoStage").toInt(), 0);
    QCOMPARE(storedSetting("allowStudentsViewReports").toInt(), 1);
    QCOMPARE(storedSetting("omoStationBroadcast").toInt(), 1);
    QCOMPARE(storedSetting("lessonType").toString(), QStringLiteral("1V6(FHD)"));
    QCOMPARE(QString::fromStdString(cookie), QString::fromUtf8("Unit \u4e00"));
    // The next form reads the class mode and the length back, whatever the reply said.
    QCOMPARE(length.getLastTimeLength(), 3300);
    QVERIFY(mode.getLastIsNormalClass(normalClass));
    QVERIFY(!normalClass);
}

void TestLmsCreateClass::warningOutlivedByTheForm_data()
{
    // In each row a warning box comes up; they differ in what causes it, a refused create, a
    // refused update or a missing permission before any request.
    QTest::addColumn<Form>("form");
    QTest::addColumn<bool>("permitted");

    QTest::newRow("failed create") << Form::Add << true;
    QTest::newRow("failed update") << Form::EditNotStarted << true;
    QTest::newRow("no permission") << Form::Add << false;
}

void TestLmsCreateClass::warningOutlivedByTheForm()
{
    QFETCH(Form, form);
    QFETCH(bool, permitted);

    if (!permitted)
        m_fixture.addClassGroup(ClusterMemberInfo::IdentityTeacherCandidate);
    // Both paths refuse, so the same setup serves the add form and the edit form.
    for (const QString &path : {WebRoutes::lmsClassCreatePath(), WebRoutes::lmsClassUpdatePath()})
        m_fixture.service().setRoute(path, QString(), WebReply::error(4, "no"));
    auto owned = openForm(form);
    QVERIFY(owned);
    owned->setName(QStringLiteral("Geometry"));
    // Turns null when the model is deleted, which lets the test confirm that the deletion really
    // happened under the open box.
    QPointer<LMSCreateClassServiceModel> model(owned.get());
    // The dialog is closed (and the form with its model deleted) while the warning is up.
    NuvModalTestResponder responder;
    // Deletes the model from inside its own dialog's answer. Whatever runs after the box must
    // therefore not touch the model any more.
    responder.setAnswerFunc([&owned](QDialog *) {
        owned.reset();
        return int(NuvMessageBox::Ok);
    });

    const QFuture<QVariant> result = model->publish();
    QTRY_VERIFY(responder.count() == 1);
    QVERIFY(model.isNull());
    QVERIFY(finishes(result));
    // Either outcome is fine as long as the caller gets one. isCanceled() is asked first because a
    // cancelled future may hold no result to read.
    QVERIFY(result.isCanceled() || !result.result().toBool());
}

void TestLmsCreateClass::okButtonRule_data()
{
    // Name and unit must hold more than white space. Beyond that, a new class or a draft can be
    // saved as it is, while a published class needs a change.
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("add: name and unit") << Form::Add << "name" << true;
    QTest::newRow("add: a name of blanks") << Form::Add << "blank name" << false;
    QTest::newRow("add: a unit of blanks") << Form::Add << "blank unit" << false;
    // Compare with "not-started class, unchanged" below: publishFlag is the only difference in the
    // address, and it turns the result round.
    QTest::newRow("not-started draft, unchanged") << Form::EditDraft << "" << true;
    QTest::newRow("not-started draft, blank name") << Form::EditDraft << "blank name" << false;
    QTest::newRow("not-started class, unchanged") << Form::EditNotStarted << "" << false;
    QTest::newRow("not-started class, renamed") << Form::EditNotStarted << "name" << true;
    QTest::newRow("in progress, unchanged") << Form::EditOngoing << "" << false;
    QTest::newRow("in progress, renamed") << Form::EditOngoing << "name" << true;
    QTest::newRow("ended, unchanged") << Form::EditEnded << "" << false;
    QTest::newRow("ended, playback switched off") << Form::EditEnded << "playback" << true;
}

void TestLmsCreateClass::okButtonRule()
{
    QFETCH(Form, form);
    QFETCH(QString, change);
    QFETCH(bool, enabled);

    auto model = openForm(form);
    QVERIFY(model);
    // The spies start after the form is open, so they see just what the change below sets off.
    QSignalSpy okButton(model.get(), &LMSCreateClassServiceModel::signalOkBtnStatusChanged);
    QSignalSpy okText(model.get(), &LMSCreateClassServiceModel::signalOkBtnTextChanged);
    if (change == "name")
        model->setName(QStringLiteral("Geometry"));
    else if (change == "blank name")
        model->setName(QStringLiteral("  \t "));
    else if (change == "blank unit")
        model->setUnitName(QStringLiteral("   "));
    else if (change == "playback")
        model->setOpenState(0); // the loaded class had playback on; this setter marks nothing modified
    // In these rows nothing has worked out the button's state since the form was opened, so the
    // test asks for it.
    if (change.isEmpty() || change == "playback")
        model->updateOkBtnStatus();

    QVERIFY(okButton.count() >= 1);
    QCOMPARE(okButton.last().first().toBool(), enabled);
    QCOMPARE(model->isOkBtnEnabled(), enabled);
    const bool startedClass = form == Form::EditOngoing || form == Form::EditEnded;
    // For a started class the text is sent along with each status; for the other forms it isn't
    // sent at all.
    QCOMPARE(okText.count(), startedClass ? okButton.count() : 0);
    if (startedClass)
        QCOMPARE(okText.last().first().toString(), qtTrId("ID_lmsCreateCourse_PublishBtnOk"));

    // Every call tells the button, also when nothing changed.
    const int before = okButton.count();
    model->setOkBtnEnabled(enabled);
    model->setOkBtnEnabled(enabled);
    QCOMPARE(okButton.count(), before + 2);
}

void TestLmsCreateClass::closeMatrix_data()
{
    // "ask" is the argument of onClose(), "answer" the button pressed in the box, with 0 for a box
    // closed without a button. An empty button list means that no box is expected.
    QTest::addColumn<Form>("form");
    QTest::addColumn<bool>("modify");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<bool>("closes");

    const QList<int> none;
    // In the copy form's box the Ok button is captioned Cancel and the Save button is captioned
    // OK, so Save is the answer that closes. Reading the roles by their names would turn the
    // result round.
    const QList<int> copyButtons {NuvMessageBox::Ok, NuvMessageBox::Save};
    const QList<int> okCancel {NuvMessageBox::Cancel, NuvMessageBox::Ok};
    // A copy asks although nothing was modified.
    QTest::newRow("copy: the right-hand button closes") << Form::Copy << false << true << int(NuvMessageBox::Save)
                                                         << copyButtons << true;
    QTest::newRow("copy: the other button stays") << Form::Copy << false << true << int(NuvMessageBox::Ok)
                                                  << copyButtons << false;
    QTest::newRow("copy: box closed") << Form::Copy << false << true << 0 << copyButtons << false;
    // Without asking, even a modified copy closes at once; the same holds for a modified edit
    // below.
    QTest::newRow("copy without asking") << Form::Copy << true << false << 0 << none << true;
    QTest::newRow("modified edit: Ok closes") << Form::EditNotStarted << true << true << int(NuvMessageBox::Ok)
                                              << okCancel << true;
    QTest::newRow("modified edit: Cancel stays") << Form::EditNotStarted << true << true
                                                 << int(NuvMessageBox::Cancel) << okCancel << false;
    QTest::newRow("modified ended class: box closed") << Form::EditEnded << true << true << 0 << okCancel << false;
    QTest::newRow("unchanged edit closes at once") << Form::EditOngoing << false << true << 0 << none << true;
    QTest::newRow("modified edit without asking") << Form::EditNotStarted << true << false << 0 << none << true;
    // A new class with typed input asks too: closing would drop it.
    QTest::newRow("typed new class: Ok closes") << Form::Add << true << true << int(NuvMessageBox::Ok) << okCancel
                                                << true;
    QTest::newRow("typed new class: Cancel stays") << Form::Add << true << true << int(NuvMessageBox::Cancel)
                                                   << okCancel << false;
    QTest::newRow("untouched new class closes at once") << Form::Add << false << true << 0 << none << true;
}

void TestLmsCreateClass::closeMatrix()
{
    QFETCH(Form, form);
    QFETCH(bool, modify);
    QFETCH(bool, ask);
    QFETCH(int, answer);
    QFETCH(QList<int>, buttons);
    QFETCH(bool, closes);

    m_fixture.routeClass(WebReply::ok(classRecord()));
    auto model = openForm(form);
    QVERIFY(model);
    if (modify)
        model->setName(QStringLiteral("Geometry"));
    // Connected after the name was set, so it counts just what onClose() brings about.
    QSignalSpy closed(model.get(), &ServiceBase::signalViewClosed);
    NuvModalTestResponder responder;
    responder.setDefaultAnswer(answer);

    // The return value is the same whether the form closes or a box comes up, so it says nothing
    // about the outcome; signalViewClosed does.
    QCOMPARE(model->onClose(ask), QVariant(0));
    if (buttons.isEmpty()) {
        QCOMPARE(closed.count(), 1);
        QCOMPARE(responder.count(), 0);
        return;
    }
    // The box is open and the call has returned; the answer comes from the event loop.
    QCOMPARE(closed.count(), 0);
    QTRY_COMPARE(responder.count(), 1);
    QCOMPARE(responder.last().m_buttons, buttons);
    QCOMPARE(responder.last().m_title, qtTrId("ID_Information"));
    QCOMPARE(responder.last().m_text, qtTrId(form == Form::Copy ? "ID_LMS_COURSE_TIP_EXIT_EIDT_LOSE_CONTENT"
                                                                : "ID_LMS_QUIT_WILL_DROP_MODIFIED"));
    // The captions follow the order of the buttons, Ok first and Save second, which gives Cancel
    // and OK.
    if (form == Form::Copy)
        QCOMPARE(responder.last().m_buttonTexts, (QStringList {qtTrId("ID_Cancel"), qtTrId("ID_OK")}));
    // The answer is handled in the event loop after the box has gone. The pause lets a rightful
    // close arrive, and gives a wrong one the chance to show in the rows that must stay open.
    QTest::qWait(20);
    QCOMPARE(closed.count(), closes ? 1 : 0);
}

void TestLmsCreateClass::secondCloseDoesNothing()
{
    m_fixture.service().setRoute(WebRoutes::lmsClassCreatePath(), QString(),
                                 WebReply::ok(QJsonObject {{"classId", "5"}}));
    // The test owns the model, so closing doesn't delete it and the later calls reach a live
    // object.
    auto model = openForm(Form::Add);
    QVERIFY(model);
    QSignalSpy closed(model.get(), &ServiceBase::signalViewClosed);
    // A saved class closes the dialog; the close button pressed meanwhile changes nothing.
    QVERIFY(finishes(model->publish()));
    QCOMPARE(closed.count(), 1);
    // Both ways of closing are tried after the save has closed the form. The count must stay at 1,
    // or the dialog would be told to close twice.
    model->onClose(false);
    model->onClose(true);
    QCOMPARE(closed.count(), 1);
}

NUV_TEST_MAIN(TestLmsCreateClass)

#include "tst_lmscreateclass.moc"

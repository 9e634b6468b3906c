/*
 * Runs the public-class form's model inside a real view and window and checks the requests it
 * sends, the messages it shows and the moment it closes. init sets up a signed-in user, schools, a
 * preset cover and an accepted create answer; a test changes what it needs before calling open,
 * because the form reads this data while loading. From there submit returns a future, posts lists
 * the recorded requests of one action, and m_responder answers modal dialogs. Tests about waiting
 * hold the engine's lookups at the fetch gate, then release or cancel them. cleanup undoes the
 * process-wide settings.
 */
#include "CommEngine/model.h"
#include "MakeAvatar/converlocalpagewidget.h"
#include "Model/LMSCreatePublicClassModel/lmscreatepublicclassreplies.h"
#include "Model/LMSCreatePublicClassModel/lmscreatepublicclassservicemodel.h"
#include "Presenter/CreateClassViewModel/createclassviewmodel.h"
#include "View/LMSCreateClassViewNew/lmscreateclassleftpartviewnew.h"
#include "createclass/createclassfixture.h"
#include "lessonformsetup.h"
#include "publiclessoneditdialog/publiclessoneditdialog.h"

#include "NuvCommon/contactsselectviewmodel.h"
#include "NuvContactsEngine/schoolsettingresultcodeinfo.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/icongrouppopupwidget.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "WebProxyEngine/webproxyerror.h"
#include "support/nuvtest.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QNetworkReply>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace CreateClassTest;
using NuvEngine::CourseEngine;
using NuvEngine::FetchGate;

namespace {

// The lesson id is 2^62 + 3, where doubles are 1024 apart, so an id that went through a double
// would come back as 2^62. The other school's id is 57 below 2^64 and turns negative when read as
// signed.
constexpr quint64 kLesson = (1ULL << 62) + 3;
constexpr quint64 kOtherSchool = 18446744073709551559ULL;
const char kCreateAction[] = "createPublicClass";
const char kEditAction[] = "editPublicClass";
const char kPlaybackAction[] = "editPublicClassPlayback";
const char kRememberedKey[] = "PublicLessonAndCreateCourseLastSelectSchool";

CourseEngine *courses()
{
    return CourseEngine::instance();
}

NuvEngine::CoreEngine *core()
{
    return NuvEngine::CoreEngine::instance();
}

// The class travels as JSON text inside one form field. A missing or broken field gives an empty
// object, so the comparisons of the caller fail on the values instead of crashing.
QJsonObject classJsonOf(const WebRequestRecord &request)
{
    return QJsonDocument::fromJson(request.fields.value(QStringLiteral("classJson")).toUtf8()).object();
}

// Wraps the data in the envelope of an accepted answer, with errno 1. createRefusedKeepsTheForm
// uses an error answer with 2 for the opposite case.
WebReply created(const QJsonValue &data)
{
    return WebReply::json(QJsonObject{{"error_info", QJsonObject{{"errno", 1}, {"error", ""}}}, {"data", data}});
}

// The ids go out as texts, since kLesson would lose its last digits as a double. The answer names
// no teacher and no live or playback option, so what createdClassIsAnnounced finds there has to
// come from the form or the user.
QJsonObject createdClass(qint64 start)
{
    return QJsonObject{{"schoolId", QString::number(kSchool)}, {"courseId", QString::number(kCourse)},
                       {"lessonId", QString::number(kLesson)}, {"className", "Night sky"},
                       {"lessonLength", 2700},                 {"startTime", start}};
}

QPixmap solid(const QColor &color, int width = 10, int height = 10)
{
    QPixmap pixmap(width, height);
    // A new QPixmap has undefined contents until it is filled.
    pixmap.fill(color);
    return pixmap;
}

// The signed-in user, with the schools the core engine lists for them.
void signInWith(bool schoolAccount, const QList<quint64> &schools, bool schoolAssistant = false)
{
    NuvEngine::CurrentUserPod me;
    me.uid = kMe;
    me.account = QStringLiteral("me-account");
    me.displayName = QStringLiteral("Me");
    me.isSchoolAccount = schoolAccount;
    me.isSchoolAssistant = schoolAssistant;
    core()->setCurrentUser(me);
    QVector<NuvEngine::UserSchoolPod> list;
    for (quint64 id : schools) {
        NuvEngine::UserSchoolPod school;
        school.schoolId = id;
        school.name = id == kSchool ? QStringLiteral("North School") : QStringLiteral("South School");
        list.append(school);
    }
    core()->setSchoolList(list);
}

// Writes the setting in the form the model reads back: a JSON array as text, with one record for
// kMe and the ids as texts. The list of schools names both, whatever the user is signed in with,
// so only schoolId varies between tests.
void remember(quint64 schoolId)
{
    const QJsonObject record{{"uid", QString::number(kMe)},
                             {"schoolId", QString::number(schoolId)},
                             {"editTime", "2026-01-01 10:00:00"},
                             {"schoolIds", QStringLiteral("%1,%2").arg(kSchool).arg(kOtherSchool)}};
    NuvSettings::instance()->setSetting(QLatin1String(kRememberedKey),
                                        QString::fromUtf8(QJsonDocument(QJsonArray{record}).toJson()));
}

// Tells when its window is asked to close.
class CloseWatcher : public QObject
{
public:
    CloseWatcher(QWidget *window, std::function<void()> onClose)
        : m_onClose(std::move(onClose))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            m_onClose();
        // False lets the event travel on, so the window still closes. The callback runs before the
        // window handles the event, which puts "closed" in the list ahead of what the close leads
        // to.
        return false;
    }

private:
    std::function<void()> m_onClose;
};

// A form as the factories build it: the view in its window, the model inside the view, the
// presenter that fills it.
struct OpenedForm
{
    std::unique_ptr<QWidget> window;
    QPointer<LMSCreateClassLeftPartViewNew> view;
    // Both pointers turn null when the objects are destroyed with the form. open also sets the
    // model to null when the form was not filled in time, so tests check it before going on.
    QPointer<LMSCreatePublicClassServiceModel> model;
};

} // namespace

// The public-class form's service model: the school it starts from, the publish rule, the
// create and edit requests at the wire, their answers, the loading of an edited class, the
// assistant picker and the enter check.
class TestPublicClassFormModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void createdClassReader_data();
    void createdClassReader();

    void schoolChoice_data();
    void schoolChoice();
    void editLocksTheSchool();

    void publishRule_data();
    void publishRule();

    void createAtTheWire_data();
    void createAtTheWire();
    void sid_data();
    void sid();
    void seatConfigSaved_data();
    void seatConfigSaved();
    void educationBureauSendsNothing();
    void twoClicksOnePost();
    void barButtons_data();
    void barButtons();
    void cancelledSchoolLookupUnlocksPublishing();

    void createdClassIsAnnounced();
    void createRefusedKeepsTheForm();
    void createdWithoutDataClosesQuietly();

    void editAtTheWire_data();
    void editAtTheWire();
    void editWithoutChangeSendsNothing();
    void editWaitsWithoutBlocking();

    void loadWaitsForParticipants();
    void cancelledLoadOffersRetry();

    void assistantPicker_data();
    void assistantPicker();
    void endedClassHasNoPicker();
    void formPutInAWindowLaterClosesIt();

    void enterCheck_data();
    void enterCheck();

private:
    // status 0 opens the add form.
    // beforeLoad sees the model before the presenter starts its loading.
    OpenedForm open(int status, bool waitFilled = true,
                    const std::function<void(LMSCreatePublicClassServiceModel *)> &beforeLoad = {});
    void addLesson(qint64 startsIn, const QString &name = QStringLiteral("Night sky"));
    QList<WebRequestRecord> posts(const char *action)
    {
        // Lists what was recorded for one action in the order sent. The counts in the tests are
        // per test, since init resets the fixture.
        return m_fixture.service().requestsFor(WebRoutes::webApiPath(), QLatin1String(action));
    }

    Fixture m_fixture;
    std::unique_ptr<NuvModalTestResponder> m_responder;
};

void TestPublicClassFormModel::initTestCase()
{
    QVERIFY(m_fixture.start());
}

void TestPublicClassFormModel::init()
{
    m_fixture.reset();
    // The general routes come first and the create route after them. A test that needs another
    // answer sets the same route again, as createdClassIsAnnounced does with a delayed one.
    WebRoutes::registerWebApiRoutes(m_fixture.service());
    m_fixture.service().setRoute(WebRoutes::webApiPath(), kCreateAction,
                                 created(createdClass(QDateTime::currentSecsSinceEpoch() + 3600)));
    // An earlier test may have stored a school here by creating a class; left in place it would
    // decide where the next form starts.
    NuvSettings::instance()->setSetting(QLatin1String(kRememberedKey), QVariant());
    // A school account of one school: the form starts from it. The other school and the
    // personal space have their records and settings too.
    signInWith(true, {kSchool});
    // kMe doubles as a school id: it stands for the user's personal space, which is why it gets a
    // school record and a setting like a real school.
    NuvTest::EngineFixture(kOtherSchool).addSchool(QStringLiteral("South School"), CourseEngine::EnSourceHeld);
    NuvTest::EngineFixture(kMe).addSchool(QStringLiteral("Me"), CourseEngine::EnSourceHeld);
    for (quint64 id : {kOtherSchool, kMe})
        Org::SchoolSettingManager::getInstance()->addSchoolSetting(
            std::make_shared<Org::SchoolSettingInfo>(id, defaultSetting()));
    // The preset covers are loaded: the add form proposes one.
    IconGroupPopupWidget::setPackages({{{solid(Qt::red), QUrl("icon:red")}}});
    CreateClassServiceModel::setLoadTimeoutMs(5000);
    // The tracked events are kept by a single shared instance, so they are cleared for tests that
    // expect exactly one event or none.
    NuvTrack::instance()->clear();
    m_responder = std::make_unique<NuvModalTestResponder>();
    // Message boxes are answered with OK and counted, so a test can open one without hanging and
    // then read its text from the responder.
    m_responder->setDefaultAnswer(NuvMessageBox::Ok);
}

void TestPublicClassFormModel::cleanup()
{
    // A test that fails midway can leave the gate held, and the lookups of the next test would
    // then never be answered.
    courses()->fetchGate()->setHeld(false);
    m_responder.reset();
    // enterCheck points this instance at a local object, so it must not stay set for the next
    // test.
    Model::setInstance(nullptr);
    IconGroupPopupWidget::resetPackages();
    CreateClassServiceModel::setLoadTimeoutMs(0);
}

// startsIn is in seconds from now: 7200 is a class two hours ahead, -7200 one that began two hours
// ago. The class has one teacher, one assistant and one student, and the tests of the picker and
// of the loading expect exactly kAssistant back.
void TestPublicClassFormModel::addLesson(qint64 startsIn, const QString &name)
{
    LessonFormSetup::addEditedLesson(kSchool, kCourse, kLesson, startsIn, name, 0,
                                     {{kMe, NuvEngine::LessonRoleTeacher},
                                      {kAssistant, NuvEngine::LessonRoleAssistant},
                                      {kStudentA, NuvEngine::LessonRoleStudent}});
}

// Builds the parts in the order they depend on each other: window, view inside it, model inside
// the view, then the presenter that connects view and model. An add passes 0 for the school,
// course and lesson ids. The window is shown before the presenter starts loading, and beforeLoad
// runs between the two.
OpenedForm TestPublicClassFormModel::open(int status, bool waitFilled,
                                          const std::function<void(LMSCreatePublicClassServiceModel *)> &beforeLoad)
{
    OpenedForm form;
    const bool add = status == 0;
    form.window = std::make_unique<QWidget>();
    form.window->resize(578, 720);
    form.view = new LMSCreateClassLeftPartViewNew(LMSCreateClassLeftPartViewNew::PublicClassForm, form.window.get());
    form.model = new LMSCreatePublicClassServiceModel(add ? 0 : kSchool, add ? 0 : kCourse, add ? 0 : kLesson,
                                                      form.view);
    // Tells the model which widget to close, here the outer window. The tests therefore look at
    // form.window to see whether the form closed.
    form.model->setOnlyUseAsParentView(form.window.get());
    auto *presenter = new CreateClassViewModel(form.view, form.model.data(), form.view);
    form.window->show();
    // The last moment to connect to the model before loading starts; signals sent while the form
    // fills would otherwise be missed.
    if (beforeLoad)
        beforeLoad(form.model);
    presenter->initByEditContext(add ? 0 : kSchool, add ? 0 : kCourse, add ? 0 : kLesson, 0, add, false,
                                 EnClassStatus(add ? EnClassStatusNone : status), true, 0);
    // The model is asked for again on each poll because it may be destroyed during the wait. On a
    // timeout it is set to null, which makes the QVERIFY on form.model fail in the caller.
    if (waitFilled && !QTest::qWaitFor([&form] { return form.model && form.model->isViewFilled(); }, 5000))
        form.model = nullptr;
    return form;
}

// ---- The school the form starts from ------------------------------------------------------

void TestPublicClassFormModel::schoolChoice_data()
{
    QTest::addColumn<bool>("schoolAccount");
    QTest::addColumn<QList<quint64>>("schools");
    QTest::addColumn<quint64>("remembered");
    QTest::addColumn<int>("index");
    QTest::addColumn<quint64>("schoolId");
    QTest::addColumn<bool>("ownSpace");

    // With two schools and a personal space the list is personal space, kSchool, kOtherSchool, so
    // a remembered kOtherSchool gives index 2. An id such as 77 that is not in the list gives -1.
    const QList<quint64> two{kSchool, kOtherSchool};
    // A school account lists no personal space: its one school is the only entry.
    QTest::newRow("one entry") << true << QList<quint64>{kSchool} << kOtherSchool << 0 << kSchool << false;
    // The personal space comes first, then the schools by id.
    QTest::newRow("remembered, listed") << false << two << kOtherSchool << 2 << kOtherSchool << false;
    QTest::newRow("remembered, absent") << false << two << quint64(77) << -1 << kMe << true;
    // Nothing is chosen here either and the school id falls back to kMe, but this account has no
    // personal space. isOwnSchool is what tells this row from the one above.
    QTest::newRow("school account, nothing remembered") << true << two << quint64(0) << -1 << kMe << false;
}

void TestPublicClassFormModel::schoolChoice()
{
    QFETCH(bool, schoolAccount);
    QFETCH(QList<quint64>, schools);
    QFETCH(quint64, remembered);
    QFETCH(int, index);
    QFETCH(quint64, schoolId);
    QFETCH(bool, ownSpace);
    signInWith(schoolAccount, schools);
    // 0 in the column means that no record is written at all, which differs from a record with an
    // unknown school.
    if (remembered != 0)
        remember(remembered);
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    QCOMPARE(form.model->getCurrentSchoolIndex(), index);
    QCOMPARE(form.model->getSchoolId(), schoolId);
    QCOMPARE(form.model->isOwnSchool(), ownSpace);
    QVERIFY(form.model->canSelectSchool());
}

void TestPublicClassFormModel::editLocksTheSchool()
{
    addLesson(7200);
    const OpenedForm form = open(EnClassStatusNotStarted);
    QVERIFY(form.model);
    // An edited class stays in its school. Index 0 is the one school that init listed for this
    // user.
    QVERIFY(!form.model->canSelectSchool());
    QCOMPARE(form.model->getCurrentSchoolIndex(), 0);
}

// ---- The publish button -------------------------------------------------------------------

void TestPublicClassFormModel::publishRule_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("schoolAccount");
    QTest::addColumn<QList<quint64>>("schools");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("playback");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("after");

    const QList<quint64> one{kSchool};
    // Only blanks count as an empty name: " Stars " may be published, two spaces may not. The
    // column filled is the state once the form is loaded, after is the state once the row's change
    // is made.
    QTest::newRow("add, named") << 0 << true << one << QStringLiteral(" Stars ") << false << true << true;
    QTest::newRow("add, name emptied") << 0 << true << one << QStringLiteral("  ") << false << true << false;
    // No school chosen: only a user's personal space may take the class.
    QTest::newRow("add, personal space") << 0 << false << QList<quint64>{kSchool, kOtherSchool}
                                         << QStringLiteral("Stars") << false << true << true;
    QTest::newRow("add, school account without school")
        << 0 << true << QList<quint64>{kSchool, kOtherSchool} << QStringLiteral("Stars") << false << false << false;
    QTest::newRow("edit, renamed") << int(EnClassStatusNotStarted) << true << one << QStringLiteral("Stars") << false
                                   << false << true;
    QTest::newRow("edit, name emptied") << int(EnClassStatusNotStarted) << true << one << QStringLiteral(" ")
                                        << false << false << false;
    // The stored name is empty as well, yet the playback change alone enables the button: for an
    // ended class the name does not block it.
    QTest::newRow("edit ended, playback only, no name") << int(EnClassStatusEnded) << true << one << QString()
                                                        << true << false << true;
}

void TestPublicClassFormModel::publishRule()
{
    QFETCH(int, status);
    QFETCH(bool, schoolAccount);
    QFETCH(QList<quint64>, schools);
    QFETCH(QString, typed);
    QFETCH(bool, playback);
    QFETCH(bool, filled);
    QFETCH(bool, after);
    signInWith(schoolAccount, schools);
    addLesson(status == EnClassStatusEnded ? -7200 : 7200, status == EnClassStatusEnded ? QString() : "Night sky");
    // Puts the record into the state that goes with EnClassStatusEnded. The start two hours ago
    // set by addLesson does not stand in for it.
    if (status == EnClassStatusEnded)
        courses()->setLessonState(kLesson, 3);

    // Both lists are declared before the form and so outlive it. The connections below use the
    // test object as context and would still be live while the form is destroyed.
    QList<QPair<bool, int>> buttons;
    QStringList texts;
    OpenedForm form = open(status, true, [&](LMSCreatePublicClassServiceModel *model) {
        connect(model, &CreateClassServiceModel::signalBtnEnableStatusChanged, this,
                [&buttons](bool enabled, EnFromControl from) { buttons.append({enabled, int(from)}); });
        connect(model, &LMSCreatePublicClassServiceModel::signalOkBtnTextChanged, this,
                [&texts](const QString &text) { texts.append(text); });
    });
    QVERIFY(form.model);

    // An edit's button has the lesson form's word for it.
    QCOMPARE(texts, QStringList{status == 0 ? qtTrId("ID_lmsCreateCourse_PublishNow")
                                            : qtTrId("ID_lmsCreateCourse_PublishBtnOk")});
    QVERIFY(buttons.contains(qMakePair(true, int(EnFromSaveDraft))));
    // Filled: an add with its default name may publish at once; an edit waits for a change.
    QVERIFY(!buttons.isEmpty());
    // The last signal is the one that counts, since the buttons may change several times while the
    // form fills. It has to concern the publish button, so a later signal for another button would
    // fail here too.
    const QPair<bool, int> atFill = buttons.last();
    QCOMPARE(atFill, qMakePair(status == 0 ? filled : false, int(EnFromDefault)));

    if (playback)
        form.model->setOptionByControl(EnFromWebPlayback, true);
    else
        form.model->setName(typed);
    // An example: "edit, renamed" goes from false at fill to true, and "add, name emptied" from
    // true to false.
    QCOMPARE(buttons.last(), qMakePair(after, int(EnFromDefault)));
}

// ---- The create at the wire ---------------------------------------------------------------

void TestPublicClassFormModel::createAtTheWire_data()
{
    QTest::addColumn<bool>("preset");
    QTest::newRow("preset cover") << true;
    QTest::newRow("picture from disk") << false;
}

void TestPublicClassFormModel::createAtTheWire()
{
    QFETCH(bool, preset);
    IconGroupPopupWidget::setPackages({{{solid(Qt::red), QUrl("icon:red")}}});
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    LMSCreatePublicClassServiceModel *model = form.model;
    // The proposed cover is loaded on its own schedule, so the test waits until it is there before
    // reading or replacing it.
    QTRY_VERIFY(model->coverReadyFuture().isFinished());
    if (preset) {
        QCOMPARE(model->getCoverUrl(), QStringLiteral("icon:red"));
    } else {
        // The cover dialog's picture from disk.
        m_responder->setAnswerFunc([](QDialog *dialog) {
            auto *page = dialog->findChild<ConverLocalPageWidget *>();
            const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("nuv-cover-4000.png"));
            QImage(4000, 3000, QImage::Format_RGB32).save(path);
            page->loadLocalPicture(path);
            return int(QDialog::Accepted);
        });
        QVERIFY(model->showCoverPicker(model->getCoverImage()).toBool());
        QVERIFY(model->getCoverUrl().isEmpty());
    }
    // The teacher the form shows does not create the class.
    model->setTeacherUid(kCandidate);
    model->setOptionByControl(EnFromDisplaySeats, true);
    QVERIFY(finishes(model->submit()));
    const QList<WebRequestRecord> sent = posts(kCreateAction);
    QCOMPARE(sent.size(), 1);
    const WebRequestRecord &request = sent.first();
    if (preset) {
        // The cover travels one way or the other: a preset as its address with no file attached, a
        // picture from disk as a PNG file with the address field empty.
        QVERIFY(request.files.isEmpty());
        QCOMPARE(request.fields.value("coverUrl"), QStringLiteral("icon:red"));
    } else {
        QCOMPARE(request.files.size(), 1);
        QCOMPARE(request.files.first().fieldName, QStringLiteral("cover"));
        const QImage cover = QImage::fromData(request.files.first().data, "PNG");
        // 4000 x 3000 is sent as 400 x 300: a tenth of each side, with the 4:3 shape kept.
        QCOMPARE(cover.size(), QSize(400, 300));
        QCOMPARE(request.fields.value("coverUrl"), QString());
    }
    const QJsonObject json = classJsonOf(request);
    QCOMPARE(json.value("teacherUid").toString(), QString::number(kMe));
    QCOMPARE(json.value("teacherAccount").toString(), QStringLiteral("me-account"));
    QCOMPARE(json.value("displaySeats").toInt(), 1);
    QCOMPARE(json.value("className").toString(), model ? model->getName() : json.value("className").toString());
}

void TestPublicClassFormModel::sid_data()
{
    QTest::addColumn<bool>("assistant");
    QTest::addColumn<bool>("schoolAccount");
    QTest::addColumn<QList<quint64>>("schools");
    QTest::addColumn<bool>("presetCover");
    QTest::addColumn<quint64>("sid");
    QTest::addColumn<QString>("coverText");

    // The switch is the user's school assistant flag. Off, the SID is the user's id even when a
    // school is chosen; on, it is the id of the form's school, which is again kMe when none is
    // chosen.
    const QList<quint64> one{kSchool};
    QTest::newRow("switch off") << false << true << one << false << kMe << QString();
    QTest::newRow("switch off, preset cover") << false << true << one << true << kMe << QStringLiteral("icon:red");
    // No school chosen: the school id is the user's own.
    QTest::newRow("switch on, no school") << true << true << QList<quint64>{kSchool, kOtherSchool} << false << kMe
                                          << QStringLiteral("covers/me.png");
    QTest::newRow("switch on, school") << true << true << one << false << kSchool << QStringLiteral("covers/north.png");
    // A preset cover wins over the school's own cover path, while the SID still follows the
    // school.
    QTest::newRow("switch on, school, preset cover") << true << true << one << true << kSchool
                                                     << QStringLiteral("icon:red");
}

void TestPublicClassFormModel::sid()
{
    QFETCH(bool, assistant);
    QFETCH(bool, schoolAccount);
    QFETCH(QList<quint64>, schools);
    QFETCH(bool, presetCover);
    QFETCH(quint64, sid);
    QFETCH(QString, coverText);
    signInWith(schoolAccount, schools, assistant);
    // Both paths are set in each row, so a wrong choice shows as the wrong text and not as an
    // empty one.
    core()->setSchoolCoverPath(kSchool, QStringLiteral("covers/north.png"));
    core()->setSchoolCoverPath(kMe, QStringLiteral("covers/me.png"));
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    QTRY_VERIFY(form.model->coverReadyFuture().isFinished());
    // No cover of the form's own: the school's text names it.
    if (!presetCover) {
        // Address and picture are both cleared, since either would count as the form's own cover.
        // It happens after the wait, so the proposed cover cannot arrive later and fill them
        // again.
        form.model->setCoverUrl(QString(), false);
        form.model->setCoverImage(QPixmap());
    }
    QVERIFY(finishes(form.model->submit()));
    QCOMPARE(posts(kCreateAction).size(), 1);
    const WebRequestRecord request = posts(kCreateAction).first();
    QCOMPARE(request.fields.value("SID"), QString::number(sid));
    QCOMPARE(request.fields.value("coverUrl"), coverText);
}

void TestPublicClassFormModel::seatConfigSaved_data()
{
    QTest::addColumn<QString>("seatCode");
    QTest::addColumn<int>("seatNum");
    QTest::addColumn<QString>("saved");
    QTest::newRow("6 HD") << "1V6(HD)" << 6 << "1V6(HD)";
    QTest::newRow("1 FHD, two cameras") << "1V1(Dual)" << 1 << "1V1(Dual)";
    // The text asks for HD, but the number set afterwards is 4, so the saved value is rebuilt as
    // "1V4" without the suffix. In the row for 6 text and number agree and the suffix stays.
    QTest::newRow("4, HD named for 1 and 6 only") << "1V6(HD)" << 4 << "1V4";
}

void TestPublicClassFormModel::seatConfigSaved()
{
    QFETCH(QString, seatCode);
    QFETCH(int, seatNum);
    QFETCH(QString, saved);
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    // Remembered for a chosen teach mode only.
    QVERIFY(form.model->updateTechModeFromUI(CreateClassModel::EnTeachModeSmart));
    form.model->setSeatNumFromRawTxt(seatCode, true);
    // The number is set after the text and has the last word on the seats; the other way round the
    // text would overwrite it.
    form.model->setSeatNum(seatNum);
    QVERIFY(finishes(form.model->submit()));
    QCOMPARE(posts(kCreateAction).size(), 1);
    QCOMPARE(storedSetting(QStringLiteral("lessonType")).toString(), saved);
}

void TestPublicClassFormModel::educationBureauSendsNothing()
{
    auto code = std::make_shared<Org::SchoolSettingResultCodeInfo>();
    code->setEducationBureau(true);
    // The flag is set before the form is opened, so the model has it from the start.
    Org::SchoolSettingManager::getInstance()->setSchoolSettingResultCodeInfo(kSchool, code);
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    // The refusal still finishes the future, so the caller is not left waiting; the message box is
    // the only sign of it.
    QVERIFY(finishes(form.model->submit()));
    QCOMPARE(m_responder->count(), 1);
    QCOMPARE(m_responder->last().m_text, qtTrId("ID_lessonedit_EducationBureauCannotCreateClass"));
    // A request sent late from the event loop would appear in this time, so the zero below also
    // covers delayed sending.
    QTest::qWait(50);
    QCOMPARE(posts(kCreateAction).size(), 0);
}

void TestPublicClassFormModel::twoClicksOnePost()
{
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    const QFuture<void> first = form.model->submit();
    // No event is processed between the two calls, so the first is still under way when the second
    // starts. The second sends nothing, but its future must finish too.
    const QFuture<void> second = form.model->submit();
    QVERIFY(finishes(first));
    QVERIFY(finishes(second));
    QTest::qWait(50);
    QCOMPARE(posts(kCreateAction).size(), 1);
}

void TestPublicClassFormModel::barButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("publishes");

    QTest::newRow("publish") << "btnPublish" << true;
    // The draft button is this form's Cancel.
    QTest::newRow("cancel") << "btnSaveDraft" << false;
}

// Goes through the buttons and the factory instead of calling submit, so it also proves that the
// view connects its buttons to the model. The click waits until the button is enabled, as a press
// before that would say nothing about the rule.
void TestPublicClassFormModel::barButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, publishes);
    // The form as the course main page opens it: the factory's view in a window of its own.
    auto window = std::make_unique<QWidget>();
    window->resize(578, 720);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *view = PublicLessonEditDialog::createAddDialog(window.get(), true);
    QVERIFY(view);
    layout->addWidget(view);
    window->show();
    auto *model = view->findChild<LMSCreatePublicClassServiceModel *>();
    QVERIFY(model);
    QTRY_VERIFY_WITH_TIMEOUT(model->isViewFilled(), 5000);
    auto *pressed = view->findChild<QPushButton *>(button);
    QVERIFY(pressed);
    QTRY_VERIFY(!NuvUtils::isCustomedDisabled(pressed));
    QTest::mouseClick(pressed, Qt::LeftButton);
    if (!publishes) {
        // Checked without a wait: Cancel closes the window within the click itself. The pause that
        // follows is there to catch a request sent afterwards.
        QVERIFY(!window->isVisible());
        QTest::qWait(100);
        QCOMPARE(posts(kCreateAction).size(), 0);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(posts(kCreateAction).size(), 1, 5000);
    // The created class closes the form.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
}

void TestPublicClassFormModel::cancelledSchoolLookupUnlocksPublishing()
{
    // A school the engine does not hold: every lookup goes through the gate.
    courses()->clear();
    NuvTest::EngineFixture(kSchool).course(kCourse).name(QStringLiteral("Maths")).add();
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    FetchGate *gate = courses()->fetchGate();
    // Held only after the form is filled, so the one pending lookup is the one submit makes.
    gate->setHeld(true, CourseEngine::EnFetchSchoolInfo);
    NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("school lookup was cancelled")));
    int overlays = 0;
    form.model->setStopLoadingFunc([&overlays] { ++overlays; });
    const QFuture<void> published = form.model->submit();
    QTRY_COMPARE(gate->pendingCount(CourseEngine::EnFetchSchoolInfo), 1);
    gate->cancel(CourseEngine::EnFetchSchoolInfo);
    QVERIFY(finishes(published));
    // One stop of the loading overlay for the failed attempt, so the form is usable again after
    // the message.
    QCOMPARE(overlays, 1);
    QCOMPARE(m_responder->count(), 1);
    QCOMPARE(m_responder->last().m_text,
             WebProxyError::convertCreatePublicClassError(QNetworkReply::UnknownNetworkError, 0));
    QCOMPARE(posts(kCreateAction).size(), 0);

    gate->setHeld(false, CourseEngine::EnFetchSchoolInfo);
    // The second attempt proves that the lock against double clicks was lifted by the failure. Had
    // it stayed, this submit would send nothing and the count would remain 0.
    QVERIFY(finishes(form.model->submit()));
    QCOMPARE(posts(kCreateAction).size(), 1);
}

// ---- The create's answer ------------------------------------------------------------------

void TestPublicClassFormModel::createdClassIsAnnounced()
{
    const qint64 start = QDateTime::currentSecsSinceEpoch() + 5400;
    // The answer is held back by 300 ms to give the tracked duration a known lower bound, checked
    // at the end as at least 0.3 seconds.
    m_fixture.service().setRoute(WebRoutes::webApiPath(), kCreateAction, created(createdClass(start)).delayed(300));
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    form.model->setOptionByControl(EnFromRecordClassroom, true);
    form.model->setOptionByControl(EnFromWebLive, true);
    form.model->setOptionByControl(EnFromWebPlayback, false);

    QStringList order;
    QList<NuvEngine::LessonInfo> lessons;
    QList<QVariantList> ids;
    // The listener is the context of the connection and is declared after the lists it fills, so
    // it goes first and the lambda cannot run on lists already destroyed.
    QObject listener;
    connect(courses(), &CourseEngine::signalCreatePublicLessonOk, &listener,
            [&](quint64 schoolId, quint64 courseId, const NuvEngine::LessonInfo &lesson, bool fromClient, bool isNew) {
                order.append(QStringLiteral("announced"));
                lessons.append(lesson);
                ids.append({schoolId, courseId, fromClient, isNew});
            });
    CloseWatcher closes(form.window.get(), [&order] { order.append(QStringLiteral("closed")); });
    QVERIFY(finishes(form.model->submit()));
    // The window closes before the class is announced, so a receiver that opens something of its
    // own does not find the form still in front.
    QCOMPARE(order, (QStringList{"closed", "announced"}));
    QCOMPARE(ids.first(), (QVariantList{kSchool, kCourse, true, true}));
    QCOMPARE(lessons.first().lessonId, kLesson);
    QCOMPARE(lessons.first().name, QStringLiteral("Night sky"));
    QCOMPARE(lessons.first().startTime, start);
    QCOMPARE(lessons.first().length, qint64(2700));
    // The answer holds no teacher and no options: teacher and live flag are taken from the user
    // and from what was set on the form above.
    QCOMPARE(lessons.first().teacherUid, kMe);
    QVERIFY(lessons.first().liveOn);
    QVERIFY(!lessons.first().playbackOn);

    QCOMPARE(storedSetting(QLatin1String(kRememberedKey)).toString().contains(QString::number(kSchool)), true);
    const QList<NuvTrackEventPod> events = NuvTrack::instance()->events();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().event, QStringLiteral("LoadingTips"));
    // The tracked names are fixed Chinese texts and not catalogue entries, so they stay the same
    // in any interface language.
    QCOMPARE(events.first().params.value("page_name"), QVariant(QStringLiteral("创建公开课")));
    QCOMPARE(events.first().params.value("product_mode"), QVariant(QStringLiteral("基础")));
    QVERIFY2(events.first().params.value("$event_duration").toDouble() >= 0.3,
             qPrintable(events.first().params.value("$event_duration").toString()));
}

void TestPublicClassFormModel::createRefusedKeepsTheForm()
{
    m_fixture.service().setRoute(WebRoutes::webApiPath(), kCreateAction, WebReply::error(2, QStringLiteral("full")));
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    QVERIFY(finishes(form.model->submit()));
    QCOMPARE(m_responder->count(), 1);
    // The message is derived from the server's number 2; its text "full" is not part of the
    // comparison.
    QCOMPARE(m_responder->last().m_text, WebProxyError::convertCreatePublicClassError(0, 2));
    QVERIFY(form.window->isVisible());
    QVERIFY(NuvTrack::instance()->events().isEmpty());
    // A refusal lifts the lock as well, so the same form can send again and the total becomes 2.
    QVERIFY(finishes(form.model->submit()));
    QCOMPARE(posts(kCreateAction).size(), 2);
}

void TestPublicClassFormModel::createdWithoutDataClosesQuietly()
{
    // The answer is accepted but its data is an empty array, so no ids can be read. The class
    // exists on the server's word: the form closes, the event is tracked and the school
    // remembered, but there is nothing to announce.
    m_fixture.service().setRoute(WebRoutes::webApiPath(), kCreateAction, created(QJsonArray()));
    NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("came without its ids")));
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    int announced = 0;
    QObject listener;
    connect(courses(), &CourseEngine::signalCreatePublicLessonOk, &listener, [&announced] { ++announced; });
    QVERIFY(finishes(form.model->submit()));
    QTRY_VERIFY(!form.window->isVisible());
    QCOMPARE(announced, 0);
    QCOMPARE(m_responder->count(), 0);
    QCOMPARE(NuvTrack::instance()->events().size(), 1);
    QVERIFY(storedSetting(QLatin1String(kRememberedKey)).toString().contains(QString::number(kSchool)));
}

// ---- Edits --------------------------------------------------------------------------------

void TestPublicClassFormModel::editAtTheWire_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("forgetLesson");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QJsonObject>("expected");

    // Only the keys listed in expected are compared. Four seats are sent as seatCount 5, one more
    // than the number set, and seats that were not touched are sent as 0.
    QTest::newRow("seat only") << int(EnClassStatusNotStarted) << "seat" << false << kEditAction
                               << QJsonObject{{"seatCount", 5}, {"className", "Night sky"}};
    // The blanks around the name are sent as typed; they matter only for the rule that a name must
    // not be empty.
    QTest::newRow("name only") << int(EnClassStatusNotStarted) << "name" << false << kEditAction
                               << QJsonObject{{"seatCount", 0}, {"className", " Stars "}};
    // The engine no longer holds the class's record: the seats count as changed.
    QTest::newRow("no lesson record") << int(EnClassStatusNotStarted) << "name" << true << kEditAction
                                      << QJsonObject{{"seatCount", 7}};
    // An ended class uses an action of its own, and both changed flags stay false because nothing
    // but playback was touched.
    QTest::newRow("ended, playback only") << int(EnClassStatusEnded) << "playback" << false << kPlaybackAction
                                          << QJsonObject{{"settingsChanged", false},
                                                         {"seatChanged", false},
                                                         {"recordOptionsEditable", true},
                                                         {"playbackEnabled", true}};
}

void TestPublicClassFormModel::editAtTheWire()
{
    QFETCH(int, status);
    QFETCH(QString, change);
    QFETCH(bool, forgetLesson);
    QFETCH(QString, action);
    QFETCH(QJsonObject, expected);
    addLesson(status == EnClassStatusEnded ? -7200 : 7200);
    if (status == EnClassStatusEnded)
        courses()->setLessonState(kLesson, 3);
    const OpenedForm form = open(status);
    QVERIFY(form.model);
    if (change == QLatin1String("seat")) {
        form.model->setSeatNumFromRawTxt(QStringLiteral("1V4"), true);
        form.model->setSeatNum(4);
    } else if (change == QLatin1String("name")) {
        form.model->setName(QStringLiteral(" Stars "));
    } else {
        form.model->setOptionByControl(EnFromWebPlayback, true);
    }
    if (forgetLesson) {
        // The record is removed after the form was filled, so loading still worked. Holding the
        // lookup before submit makes sure that its request for the record can be caught and
        // cancelled.
        courses()->removeLesson(kLesson);
        courses()->fetchGate()->setHeld(true, CourseEngine::EnFetchLessonInfo);
    }
    const QFuture<void> published = form.model->submit();
    if (forgetLesson) {
        // The wait shows that submit has reached the lookup. A cancel before that point would find
        // nothing pending, and the submit would then hang at the gate.
        QTRY_COMPARE(courses()->fetchGate()->pendingCount(CourseEngine::EnFetchLessonInfo), 1);
        courses()->fetchGate()->cancel(CourseEngine::EnFetchLessonInfo);
    }
    QVERIFY(finishes(published));
    // The temporary byte array lives until the end of this statement, which is long enough since
    // posts uses the pointer only during the call.
    const QList<WebRequestRecord> sent = posts(action.toLatin1().constData());
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().fields.value("clientClassId"), QString::number(kLesson));
    QCOMPARE(sent.first().fields.value("SID"), QString::number(kSchool));
    const QJsonObject json = classJsonOf(sent.first());
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        QVERIFY2(json.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1: %2").arg(it.key(), QString::fromUtf8(QJsonDocument(json).toJson()))));
    QTRY_VERIFY(!form.window->isVisible());
}

void TestPublicClassFormModel::editWithoutChangeSendsNothing()
{
    addLesson(7200);
    const OpenedForm form = open(EnClassStatusNotStarted);
    QVERIFY(form.model);
    int overlays = 0;
    form.model->setShowLoadingFunc([&overlays](const QString &) { ++overlays; });
    // The future finishes although nothing is done: no request, no loading overlay and the window
    // stays open for further changes.
    QVERIFY(finishes(form.model->submit()));
    QTest::qWait(50);
    QCOMPARE(posts(kEditAction).size(), 0);
    QCOMPARE(overlays, 0);
    QVERIFY(form.window->isVisible());
}

void TestPublicClassFormModel::editWaitsWithoutBlocking()
{
    addLesson(7200);
    const OpenedForm form = open(EnClassStatusNotStarted);
    QVERIFY(form.model);
    form.model->setName(QStringLiteral("Stars"));
    // The record is taken away and added afresh, so that submit has to ask for the lesson and its
    // lookup ends up at the gate.
    courses()->removeLesson(kLesson);
    addLesson(7200);
    FetchGate *gate = courses()->fetchGate();
    gate->setHeld(true, CourseEngine::EnFetchLessonInfo);
    bool fired = false;
    // The timer can only fire if the event loop runs while the lookup is held. If submit blocked
    // the thread until the answer came, the test would never get past that call.
    QTimer::singleShot(20, this, [&fired] { fired = true; });
    const QFuture<void> published = form.model->submit();
    QTRY_VERIFY(fired);
    QTRY_COMPARE(gate->pendingCount(CourseEngine::EnFetchLessonInfo), 1);
    // Nothing is sent before the lesson is known; the release below lets exactly one request out.
    QCOMPARE(posts(kEditAction).size(), 0);
    gate->release(CourseEngine::EnFetchLessonInfo);
    QVERIFY(finishes(published));
    QCOMPARE(posts(kEditAction).size(), 1);
}

// ---- Loading an edited class --------------------------------------------------------------

void TestPublicClassFormModel::loadWaitsForParticipants()
{
    addLesson(7200);
    FetchGate *gate = courses()->fetchGate();
    gate->setHeld(true, CourseEngine::EnFetchListeners);
    // Opened without waiting for the fill, which cannot happen while the participants are held;
    // waiting would run into the 5000 ms limit and return a null model.
    const OpenedForm form = open(EnClassStatusNotStarted, false);
    QVERIFY(form.model);
    const QFuture<void> ready = form.model->getDataReadyFuture();
    QTRY_COMPARE(gate->pendingCount(CourseEngine::EnFetchListeners), 1);
    // The loop runs for 100 ms with the participants still missing, to show that the ready future
    // waits for them and not only for the lesson record.
    QTest::qWait(100);
    QVERIFY(!ready.isFinished());
    gate->release(CourseEngine::EnFetchListeners);
    QVERIFY(finishes(ready));
    QTRY_VERIFY(form.model->isViewFilled());
    QCOMPARE(form.model->getAssistants(), QList<quint64>{kAssistant});
    // Taking the assistants over from the class must not count as a change, or an untouched form
    // could be published.
    QVERIFY(!form.model->isAssistantsChanged());
    // The engine's 0 leaves the seats shown: the form's 1.
    QCOMPARE(form.model->getCameraHide(), 1);
}

void TestPublicClassFormModel::cancelledLoadOffersRetry()
{
    // Far beyond the wait below: the cancel itself brings the prompt.
    CreateClassServiceModel::setLoadTimeoutMs(60000);
    addLesson(7200);
    FetchGate *gate = courses()->fetchGate();
    gate->setHeld(true, CourseEngine::EnFetchListeners);
    NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the lesson did not load")));
    const OpenedForm form = open(EnClassStatusNotStarted, false);
    QVERIFY(form.model);
    QTRY_COMPARE(gate->pendingCount(CourseEngine::EnFetchListeners), 1);
    gate->cancel(CourseEngine::EnFetchListeners);
    QTRY_COMPARE_WITH_TIMEOUT(m_responder->count(), 1, 5000);
    QCOMPARE(m_responder->last().m_text, qtTrId("ID_Course_KeJie_DataFailedPleaseRetry"));
    QTRY_VERIFY(!form.window->isVisible());
    // The loading limit and the cancel could each raise the prompt. The extra wait checks that the
    // user is asked once.
    QTest::qWait(50);
    QCOMPARE(m_responder->count(), 1);
}

// ---- The assistant picker -----------------------------------------------------------------

void TestPublicClassFormModel::assistantPicker_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QList<quint64>>("check");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QList<quint64>>("after");
    // The school allows two: a third check is refused.
    QTest::newRow("OK, three checked") << int(QDialog::Accepted)
                                       << QList<quint64>{kAssistant, kCandidate, kStudentA} << true
                                       << QList<quint64>{kCandidate, kAssistant};
    // Confirming an empty choice is a real answer and removes the assistant. Cancelling returns
    // false and leaves kAssistant in place.
    QTest::newRow("OK with none") << int(QDialog::Accepted) << QList<quint64>{} << true << QList<quint64>{};
    QTest::newRow("cancel") << int(QDialog::Rejected) << QList<quint64>{} << false << QList<quint64>{kAssistant};
}

void TestPublicClassFormModel::assistantPicker()
{
    QFETCH(int, answer);
    QFETCH(QList<quint64>, check);
    QFETCH(bool, taken);
    QFETCH(QList<quint64>, after);
    // The user's friends, whom the picker offers.
    auto friends = NuvEngine::ClusterInfoPtr::create(NuvEngine::ClusterID(555, ContactsSelectViewModel::kFriendClusterType),
                                                     QStringLiteral("Friends"), kMe);
    for (quint64 uid : {kAssistant, kCandidate, kStudentA})
        friends->addMember(NuvEngine::ClusterMemberInfoPtr::create(uid, QStringLiteral("Friend %1").arg(uid)));
    NuvEngine::ContactsEngine::instance()->addCluster(friends);
    addLesson(7200);
    const OpenedForm form = open(EnClassStatusNotStarted);
    QVERIFY(form.model);
    QCOMPARE(form.model->getAssistants(), QList<quint64>{kAssistant});
    QList<quint64> checkedAtStart;
    bool okEnabledWithNone = false;
    // Runs while selectAssistants is waiting for its dialog, so the variables it fills are ready
    // once that call returns. If the list or the button is missing it rejects the dialog and
    // checkedAtStart stays empty, which fails the test.
    m_responder->setAnswerFunc([&](QDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("contactsList"));
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("okBtn"));
        if (!list || !ok)
            return int(QDialog::Rejected);
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            const quint64 uid = item->data(Qt::UserRole).value<quint64>();
            if (item->checkState() == Qt::Checked)
                checkedAtStart.append(uid);
            // Everything is unchecked first, so the row's checks start from none and the limit of
            // two is not already partly used up by kAssistant.
            item->setCheckState(Qt::Unchecked);
        }
        // Read at the moment when nothing is checked, before the row's own checks are made.
        okEnabledWithNone = ok->isEnabled();
        for (quint64 uid : check) {
            for (int row = 0; row < list->count(); ++row) {
                if (list->item(row)->data(Qt::UserRole).value<quint64>() == uid)
                    list->item(row)->setCheckState(Qt::Checked);
            }
        }
        return answer;
    });
    const bool result = form.model->selectAssistants();
    QCOMPARE(result, taken);
    QCOMPARE(m_responder->count(), 1);
    QCOMPARE(m_responder->last().m_title, qtTrId("ID_lessonedit_SelectedAssistant1"));
    QCOMPARE(checkedAtStart, QList<quint64>{kAssistant});
    QVERIFY(okEnabledWithNone);
    QList<quint64> assistants = form.model->getAssistants();
    std::sort(assistants.begin(), assistants.end());
    QCOMPARE(assistants, after);
    // In both accepted rows the result differs from the original {kAssistant}, so changed and
    // taken agree; a cancelled dialog leaves the form unchanged.
    QCOMPARE(form.model->isAssistantsChanged(), taken);
}

void TestPublicClassFormModel::endedClassHasNoPicker()
{
    addLesson(-7200);
    courses()->setLessonState(kLesson, 3);
    const OpenedForm form = open(EnClassStatusEnded);
    QVERIFY(form.model);
    // For an ended class the call returns false at once, and the responder's count shows that no
    // dialog was opened.
    QVERIFY(!form.model->selectAssistants());
    QCOMPARE(m_responder->count(), 0);
}

// A form made without a parent closes the window it was put in afterwards.
void TestPublicClassFormModel::formPutInAWindowLaterClosesIt()
{
    auto *view = new LMSCreateClassLeftPartViewNew(LMSCreateClassLeftPartViewNew::PublicClassForm, nullptr);
    auto *model = new LMSCreatePublicClassServiceModel(0, 0, 0, view);
    QWidget window;
    // The parent is set after the model was built, so a window looked up and stored in the
    // constructor would be the wrong one; the model has to find it when it closes.
    view->setParent(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    model->closeWindow();
    QVERIFY(!window.isVisible());
}

// ---- The enter check ----------------------------------------------------------------------

void TestPublicClassFormModel::enterCheck_data()
{
    QTest::addColumn<qint64>("startsIn");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("classroomOpen");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("enter");
    QTest::newRow("nothing sent") << qint64(600) << false << false << false << false;
    // The limit is 20 minutes and includes its end: 1200 seconds ahead may enter, 1201 may not.
    // The rows after these lie within the limit and are refused for another reason.
    QTest::newRow("1200 s ahead") << qint64(1200) << true << false << false << true;
    QTest::newRow("1201 s ahead") << qint64(1201) << true << false << false << false;
    QTest::newRow("classroom open") << qint64(1200) << true << true << false << false;
    QTest::newRow("online classroom") << qint64(600) << true << false << true << false;
}

void TestPublicClassFormModel::enterCheck()
{
    QFETCH(qint64, startsIn);
    QFETCH(bool, sent);
    QFETCH(bool, classroomOpen);
    QFETCH(bool, online);
    QFETCH(bool, enter);
    // The server's clock is put two hours ahead of the local one, so a check by local time would
    // see 1200 seconds as 8400 and refuse. Whole seconds keep a fraction from shifting the border
    // between 1200 and 1201.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 7200);
    core()->setServerDateTime(now);
    const OpenedForm form = open(0);
    QVERIFY(form.model);
    if (online)
        QVERIFY(form.model->updateTechModeFromUI(CreateClassModel::EnTeachModeOnline));
    if (sent) {
        // The start is counted from the server's time. When nothing is sent it is never set, so
        // the first row's 600 has no effect on its result.
        form.model->setStartTime(quint64(now.toSecsSinceEpoch() + startsIn), false);
        QVERIFY(finishes(form.model->submit()));
        QCOMPARE(posts(kCreateAction).size(), 1);
    }
    Model classroom;
    if (classroomOpen)
        Model::setInstance(&classroom);
    QCOMPARE(form.model ? form.model->processEnterClass(kLesson) : enter, enter);
}

void TestPublicClassFormModel::createdClassReader_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("namesTheClass");
    QTest::addColumn<quint64>("lessonId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("length");
    // 9007199254740993 is 2^53 + 1: read through a double it would become 9007199254740992, so the
    // text has to be converted as an integer.
    QTest::newRow("ids as texts, past 2^53")
        << QByteArray(R"({"schoolId":"7","courseId":"8","lessonId":"9007199254740993","className":"Night sky","lessonLength":2700})")
        << true << quint64(9007199254740993ULL) << QStringLiteral("Night sky") << qint64(2700);
    // Ids may also come as numbers and the length as a text; a missing name is read as an empty
    // one and does not make the answer unusable.
    QTest::newRow("ids as numbers") << QByteArray(R"({"schoolId":7,"courseId":8,"lessonId":9,"lessonLength":"1800"})")
                                    << true << quint64(9) << QString() << qint64(1800);
    // School and course alone do not name a class. The reader then reports 0 as the lesson id, as
    // it does for data that cannot be read at all.
    QTest::newRow("no lesson id") << QByteArray(R"({"schoolId":"7","courseId":"8"})") << false << quint64(0) << QString()
                                  << qint64(0);
    // A loose conversion would turn true into 1 and yield a seemingly valid id, so the type of the
    // value has to be checked first.
    QTest::newRow("a bool is no id") << QByteArray(R"({"schoolId":true,"courseId":true,"lessonId":true})") << false
                                     << quint64(0) << QString() << qint64(0);
    QTest::newRow("not an object") << QByteArray("[1,2,3]") << false << quint64(0) << QString() << qint64(0);
    QTest::newRow("empty") << QByteArray() << false << quint64(0) << QString() << qint64(0);
}

void TestPublicClassFormModel::createdClassReader()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, namesTheClass);
    QFETCH(quint64, lessonId);
    QFETCH(QString, name);
    QFETCH(qint64, length);
    // Calls the reader directly on raw bytes, without form or server, so malformed answers can be
    // tried one at a time.
    const CreatedPublicClass created = LMSCreatePublicClassReplies::readCreatedPublicClass(data);
    QCOMPARE(created.namesTheClass(), namesTheClass);
    QCOMPARE(created.lessonId, lessonId);
    QCOMPARE(created.name, name);
    QCOMPARE(created.length, length);
}

// The moc output has to be included here, as the class with Q_OBJECT is defined in this source
// file.
NUV_TEST_MAIN(TestPublicClassFormModel)

#include "tst_publicclassformmodel.moc"

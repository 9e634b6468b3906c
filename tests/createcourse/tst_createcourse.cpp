/*
 * Opens the create-course form in its dialog against a local web service, works it by key and
 * mouse events, and checks the request sent, the cover shown, and the signals and records that
 * follow. The engines, settings, preset packages and service routes are shared by all tests, so
 * init() puts them into a known state before each row. What the form should find on opening is set
 * before open(), which signs in, builds the dialog and waits until the form can be used. Held
 * gates and delayed replies fix the order in which answers arrive.
 */
#include "createcoursewidget/createcoursewidget.h"

#include "MakeAvatar/converlocalpagewidget.h"
#include "MakeAvatar/icongroupwidget.h"
#include "NuvCommon/imsignalobject.h"
#include "NuvCommonEngine/fetchgate.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvContactsEngine/courseheadmanager.h"
#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/nuvnetworkutil.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/statestore.h"
#include "NuvWidgets/icongrouppopupwidget.h"
#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "NuvWidgets/nuvprofilephotowidget.h"
#include "WebProxyEngine/webproxyerror.h"
#include "support/catalogue.h"
#include "support/nuvtest.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"

#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using NuvEngine::ClusterID;

namespace {

// Cut to 32 bits this would be 1.
constexpr quint64 kMe = 4294967297ULL;                // 2^32 + 1: a 32-bit cut shows
// This is 2^64 - 59: read as a signed 64-bit number it becomes -59, and as a double it rounds to
// 2^64.
constexpr quint64 kSchoolA = 18446744073709551557ULL; // no double holds it
constexpr quint64 kSchoolB = 9007199254740993ULL;     // 2^53 + 1
// This is 2^53 + 3, which a double rounds to 9007199254740996, so an id that passed through one on
// its way no longer compares equal.
constexpr quint64 kCourse = 9007199254740995ULL;
const QString kApi = QStringLiteral("/api/velunar.api.php");
const QString kPresetUrl = QStringLiteral("https://res.example/presets/blue.png");
const QString kOtherPresetUrl = QStringLiteral("https://res.example/presets/green.png");
const QColor kPresetColor(0x20, 0x60, 0xd0);
const QColor kOtherPresetColor(0x20, 0xa0, 0x40);

// Who is signed in and which schools the form offers.
enum EnSchools { NoSchool, OneSchool, TwoSchools, AssistantTwoSchools };

// One colour all over means that a single pixel is enough to recognise the picture later, even
// after it has been scaled.
QPixmap filled(const QColor &color, int side = 64)
{
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return pixmap;
}

QByteArray encoded(const QColor &color, const char *format, int side = 64)
{
    QByteArray bytes;
    // The buffer writes straight into the byte array, so the encoded picture is complete once
    // save() returns. JPG is lossy, and colours read back from it may be slightly off.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    filled(color, side).save(&buffer, format);
    return bytes;
}

QColor middleColour(const QPixmap &pixmap)
{
    return pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2);
}

void signIn(EnSchools schools)
{
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    NuvEngine::CurrentUserPod me;
    me.uid = kMe;
    me.account = QStringLiteral("teacher.one");
    me.nickname = QStringLiteral("Teacher One");
    me.displayName = me.nickname;
    // A school account has no personal item: its one school is the only choice.
    me.isSchoolAccount = schools == OneSchool;
    me.isSchoolAssistant = schools == AssistantTwoSchools;
    core->setCurrentUser(me);
    QVector<NuvEngine::UserSchoolPod> list;
    // TwoSchools puts only North School in the list. The second entry of the form is then the
    // personal one, which a school account does not get.
    if (schools != NoSchool)
        list.append({kSchoolA, QStringLiteral("North School"), QString(), 0, 0, 0});
    if (schools == AssistantTwoSchools)
        list.append({kSchoolB, QStringLiteral("South School"), QString(), 0, 0, 0});
    core->setSchoolList(list);
}

void holdSetting(quint64 schoolId, bool allowJoin)
{
    // The setting is in the manager before the form asks for it. Id 0 is the personal course.
    // Tests that need it to arrive during a submit use addSchoolSettingLater() and the fetch gate
    // instead.
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(std::make_shared<Org::SchoolSettingInfo>(
        schoolId, QJsonObject{{QStringLiteral("allowAnyoneJoin"), allowJoin},
                              {QStringLiteral("schoolServiceVersion"), 5}}));
}

QVector<CourseHeadGroupPod> oneUsableHead()
{
    // This group holds a usable item but is not marked usable itself, and the other group starts
    // with an item that is switched off. A draw that ignored either mark could pick a wrong
    // picture, so h7.png is the one valid result.
    CourseHeadGroupPod unusableGroup;
    unusableGroup.items = {{true, QStringLiteral("unusable-group.png"), QStringLiteral("#000000")}};
    CourseHeadGroupPod group;
    group.usable = true;
    group.items = {{false, QStringLiteral("off.png"), QStringLiteral("#111111")},
                   {true, QStringLiteral("heads/h7.png"), QStringLiteral("#FF8800")}};
    return {unusableGroup, group};
}

} // namespace

// Allows a list of groups to be a column of a data table. The macro has to stand outside any
// namespace and before the first use of the type.
Q_DECLARE_METATYPE(QVector<CourseHeadGroupPod>)

class TestCreateCourse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonRule_data();
    void buttonRule();
    void nameIsLimitedAndSimplified();
    void addCourseAtTheWire_data();
    void addCourseAtTheWire();
    void courseHeadChoice_data();
    void courseHeadChoice();
    void submitWaits_data();
    void submitWaits();
    void oneSubmitAtATime();
    void results_data();
    void results();
    void lateClusterOpensChatWithoutLoop();
    void coverRewrite_data();
    void coverRewrite();
    void schoolSwitchKeepsEachCover();
    void supersededDownloadIgnored();
    void coverPicker_data();
    void coverPicker();

private:
    void open(EnSchools schools, bool chatAfterCreate = true);
    QLineEdit *nameEdit() const { return m_wizard->findChild<QLineEdit *>(QStringLiteral("courseNameEditOfPage1")); }
    // Null when the form has no school list, which buttonRule() uses to tell whether one is
    // offered.
    QComboBox *schoolCombo() const { return m_wizard->findChild<QComboBox *>(QStringLiteral("schoolListPage1ComboBox")); }
    QPushButton *createButton() const
    {
        return m_wizard->findChild<QPushButton *>(QStringLiteral("IM_GreenBgWhiteText_Button"));
    }
    NuvProfilePhotoWidget *cover() const { return m_wizard->findChild<NuvProfilePhotoWidget *>(); }
    // Finds a school by the id stored with its entry, so the tests do not depend on the order of
    // the list. An id that is not there gives -1, and selecting that clears the choice.
    int indexOf(quint64 schoolId) const { return schoolCombo()->findData(QVariant::fromValue<quint64>(schoolId)); }
    void typeName(const QString &name);
    void clickCreate() { QTest::mouseClick(createButton(), Qt::LeftButton); }
    QList<WebRequestRecord> addCourseRequests() const { return m_service.requestsFor(kApi, QStringLiteral("addCourse")); }
    QStringList trackedEvents() const;
    // Picks a local picture in the cover picker, or its first preset, or cancels it.
    void pickCover(const QString &how);

    // One server runs for the whole class. Its routes and recorded requests are cleared before
    // each row.
    LocalWebService m_service;
    QTemporaryDir m_files;
    // Made anew for each row, so its count of answered dialogs starts at zero.
    std::unique_ptr<NuvModalTestResponder> m_responder;
    // The dialog deletes itself on closing, and this pointer then turns null. The tests take that
    // as the sign that the form has closed.
    QPointer<NuvCustomNormalDialog> m_dialog;
    QPointer<CreateCourseWidget> m_wizard;
};

void TestCreateCourse::initTestCase()
{
    // The engines' own types must be registered before a signal spy can record arguments of these
    // types.
    NuvEngine::CoreEngine::registerMetaTypes();
    NuvEngine::ContactsEngine::registerMetaTypes();
    Org::SchoolSettingManager::registerMetaTypes();
    QVERIFY(m_service.start());
    QVERIFY(m_files.isValid());
    // The slowest reply set up here is delayed by 500 ms, so this limit leaves room for it and
    // still ends a request that gets no answer.
    NuvNetworkUtil::setTimeoutMs(3000);
    QVERIFY(NuvTest::installCatalogue());
}

void TestCreateCourse::init()
{
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    core->reset();
    NuvTest::pointEnginesAt(m_service, NuvTest::WebApiBaseUrl | NuvTest::ResourceBaseUrl);
    // A fixed time down to the millisecond, because the name of the uploaded file is made from it
    // and is compared exactly.
    core->setServerDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678)));
    NuvEngine::ContactsEngine::instance()->reset();
    Org::SchoolSettingManager::getInstance()->reset();
    CourseHeadManager::instance()->reset();
    // The heads arrive later, as from a server, so open() has to wait for them. A test may replace
    // the list before it calls open().
    CourseHeadManager::instance()->setDataInfoListLater(oneUsableHead());
    StateStore::instance()->clear();
    NuvTrack::instance()->clear();
    // An invalid value empties this stored setting, so that no row starts with what an earlier one
    // left there.
    NuvSettings::instance(QString())->setSetting(QStringLiteral("PublicLessonAndCreateCourseLastSelectSchool"),
                                                 QVariant());
    // With one preset in the library, the form's random draw has one possible result, and tests
    // can expect kPresetUrl.
    IconGroupPopupWidget::setPackages({{{filled(kPresetColor), QUrl(kPresetUrl)}}});
    m_service.clearRoutes();
    m_service.clearRequests();
    // The default answer is success, and tests that need another one set the same route again. The
    // id goes out as text, since a JSON number read as a double would lose its last digit.
    m_service.setRoute(kApi, QStringLiteral("addCourse"),
                       WebReply::ok(QJsonObject{{QStringLiteral("clientCourseId"), QString::number(kCourse)}}));
    m_responder = std::make_unique<NuvModalTestResponder>();
}

void TestCreateCourse::cleanup()
{
    m_responder.reset();
    // After a successful submit the dialog is already gone and the pointer null, and deleting null
    // does nothing. After a failed one the dialog is still open and is removed here.
    delete m_dialog.data();
    // The form has to go along with its dialog, or the next row could find the old one still
    // alive.
    QTRY_VERIFY(!m_wizard);
    IconGroupPopupWidget::resetPackages();
}

void TestCreateCourse::open(EnSchools schools, bool chatAfterCreate)
{
    signIn(schools);
    m_dialog = new NuvCustomNormalDialog;
    // Without this attribute a closed dialog would stay alive, and the waits for m_dialog to
    // become null would run out.
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setTitleText(qtTrId("ID_createcourse_AddCourse"));
    m_wizard = new CreateCourseWidget(m_dialog, chatAfterCreate);
    m_dialog->setCenterWidget(m_wizard, true);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    // The course heads every request draws from have arrived.
    QTRY_VERIFY(CourseHeadManager::instance()->isLoaded());
    // The form can be disabled while it is busy, and key and mouse events sent to it then would be
    // lost.
    QTRY_VERIFY(m_wizard->isEnabled());
}

void TestCreateCourse::typeName(const QString &name)
{
    nameEdit()->setFocus();
    // Clears what an earlier call typed before entering the new name. An empty name types nothing
    // and so leaves the field empty.
    nameEdit()->selectAll();
    QTest::keyClick(nameEdit(), Qt::Key_Backspace);
    QTest::keyClicks(nameEdit(), name);
}

QStringList TestCreateCourse::trackedEvents() const
{
    QStringList names;
    for (const NuvTrackEventPod &event : NuvTrack::instance()->events())
        names << event.event;
    return names;
}

void TestCreateCourse::pickCover(const QString &how)
{
    const QString localFile = m_files.filePath(QStringLiteral("local.png"));
    QVERIFY(filled(Qt::red, 500).save(localFile, "PNG"));
    // This function answers two dialogs, one inside the other. For "local" the picker comes first,
    // and its button opens a file dialog, which returns to this function and gets the red picture.
    // After that the outer call goes on to press OK.
    m_responder->setAnswerFunc([how, localFile](QDialog *dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
            files->selectFile(localFile);
            return int(QDialog::Accepted);
        }
        auto *picker = dialog->findChild<ConverLocalPageWidget *>();
        // Any other dialog is turned down, so an unexpected one shows up in the test's result and
        // does not block it.
        if (!picker)
            return int(QDialog::Rejected);
        // Button (0, 1) is the second preset of the first package, so "preset" needs a library
        // with two. "cancel" presses neither button.
        if (how == QLatin1String("local"))
            picker->findChild<QPushButton *>(QStringLiteral("btn_localPicture"))->click();
        else if (how == QLatin1String("preset"))
            picker->getIconGroupWidget()->iconButton(0, 1)->click();
        QPushButton *button = picker->findChild<QPushButton *>(
            how == QLatin1String("cancel") ? QStringLiteral("btn_cancel") : QStringLiteral("btn_ok"));
        button->click();
        // The click has closed the picker by now, and its result says whether the cover was
        // accepted or dropped.
        return dialog->result();
    });
    // The click returns after the picker has been answered, so the cover is settled when this
    // function ends.
    QTest::mouseClick(cover(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    // Later dialogs, such as a warning after the submit, should not be answered by the picker's
    // rules.
    m_responder->setAnswerFunc({});
}

void TestCreateCourse::buttonRule_data()
{
    QTest::addColumn<int>("schools");
    QTest::addColumn<QString>("name");
    // -1 leaves the school as the form has set it; other values are positions in the list.
    QTest::addColumn<int>("choose");
    QTest::addColumn<bool>("hasCombo");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("no school: the name decides") << int(NoSchool) << "Algebra" << -1 << false << true;
    // A name of blanks counts as no name, here and in the last row, where a school has been
    // chosen.
    QTest::newRow("no school, blanks only") << int(NoSchool) << "   " << -1 << false << false;
    QTest::newRow("no school, no name") << int(NoSchool) << "" << -1 << false << false;
    QTest::newRow("one school is chosen by itself") << int(OneSchool) << "Algebra" << -1 << true << true;
    QTest::newRow("two schools, none chosen") << int(TwoSchools) << "Algebra" << -1 << true << false;
    QTest::newRow("two schools, one chosen") << int(TwoSchools) << "Algebra" << 1 << true << true;
    QTest::newRow("two schools, chosen, blanks only") << int(TwoSchools) << "  " << 1 << true << false;
}

void TestCreateCourse::buttonRule()
{
    QFETCH(int, schools);
    QFETCH(QString, name);
    QFETCH(int, choose);
    QFETCH(bool, hasCombo);
    QFETCH(bool, enabled);

    open(EnSchools(schools));
    QCOMPARE(schoolCombo() != nullptr, hasCombo);
    if (schools == OneSchool)
        QCOMPARE(schoolCombo()->currentIndex(), 0);
    if (schools == TwoSchools) {
        // With a real choice to make, the form selects nothing itself and shows a hint in the
        // list's edit field.
        QCOMPARE(schoolCombo()->currentIndex(), -1);
        QCOMPARE(schoolCombo()->lineEdit()->placeholderText(), qtTrId("ID_createcourse_SelectSchool"));
    }
    if (choose >= 0)
        schoolCombo()->setCurrentIndex(choose);
    typeName(name);
    // Checked without waiting, so the button has to follow the last key press directly.
    QCOMPARE(createButton()->isEnabled(), enabled);
    if (schools == TwoSchools && choose >= 0 && enabled)
        NuvTest::saveScreenshot(m_dialog, QStringLiteral("createcourse-two-schools"));
}

void TestCreateCourse::nameIsLimitedAndSimplified()
{
    // The submit needs the setting of school 0. Held in advance, it does not delay the request.
    holdSetting(0, false);
    open(NoSchool);
    // Well over 40 characters are typed, and the field drops what goes beyond 40.
    typeName(QStringLiteral("  Algebra \t  one ") + QString(40, QLatin1Char('x')));
    QCOMPARE(nameEdit()->text().size(), 40);
    typeName(QStringLiteral("  Algebra \t  one  "));
    clickCreate();
    QTRY_COMPARE(addCourseRequests().size(), 1);
    // Blanks at both ends are removed and runs of blanks inside become one, but only in the
    // request: the field itself keeps what was typed.
    QCOMPARE(addCourseRequests().first().fields.value(QStringLiteral("courseName")), QStringLiteral("Algebra one"));
}

void TestCreateCourse::addCourseAtTheWire_data()
{
    QTest::addColumn<QString>("cover");
    QTest::addColumn<bool>("allowJoin");
    QTest::addColumn<QString>("coverUrl");
    QTest::addColumn<bool>("pngBytes");
    QTest::addColumn<QString>("sid");

    const QString me = QString::number(kMe);
    // A preset travels as its address with an empty file part, a local picture as bytes with an
    // empty address. A personal course carries the user's own id as SID.
    QTest::newRow("preset, joining allowed") << "preset" << true << kPresetUrl << false << me;
    QTest::newRow("preset, joining not allowed") << "preset" << false << kPresetUrl << false << me;
    QTest::newRow("local picture") << "local" << true << "" << true << me;
    // When the school's picture cannot be read, the request names the stored path and sends no
    // bytes. The path is the plain one, without the _100 of the download, and SID is the school's
    // id.
    QTest::newRow("assistant, school cover that does not decode")
        << "assistant" << false << "covers/north.png" << false << QString::number(kSchoolA);
}

void TestCreateCourse::addCourseAtTheWire()
{
    QFETCH(QString, cover);
    QFETCH(bool, allowJoin);
    QFETCH(QString, coverUrl);
    QFETCH(bool, pngBytes);
    QFETCH(QString, sid);

    const bool assistant = cover == QLatin1String("assistant");
    if (assistant) {
        // The path, the route and the setting have to be in place before the school is selected,
        // since selecting it starts the download.
        NuvEngine::CoreEngine::instance()->setSchoolCoverPath(kSchoolA, QStringLiteral("covers/north.png"));
        m_service.setRoute(QStringLiteral("/covers/north_100.png"), QString(),
                           WebReply::raw("not a picture", 200, "image/png"));
        holdSetting(kSchoolA, allowJoin);
        // The warning is expected: QtTest fails the test if it does not come.
        NuvTest::ignoreMessage(QtWarningMsg, "coverUrl image is null");
    } else {
        holdSetting(0, allowJoin);
    }
    open(assistant ? AssistantTwoSchools : NoSchool);
    if (assistant) {
        schoolCombo()->setCurrentIndex(indexOf(kSchoolA));
        QTRY_COMPARE(m_service.requestsFor(QStringLiteral("/covers/north_100.png")).size(), 1);
        // The request count shows that the download has started. This pause gives the form time to
        // take the reply before the submit.
        QTest::qWait(50);
    }
    if (cover == QLatin1String("local"))
        pickCover(QStringLiteral("local"));
    typeName(QStringLiteral("Algebra"));
    clickCreate();
    QTRY_COMPARE(addCourseRequests().size(), 1);
    const WebRequestRecord request = addCourseRequests().first();

    QCOMPARE(request.method, QStringLiteral("POST"));
    QCOMPARE(request.fields.value(QStringLiteral("SID")), sid);
    QCOMPARE(request.fields.value(QStringLiteral("courseName")), QStringLiteral("Algebra"));
    // value() gives an empty text for a missing field too, so this line makes sure that the
    // introduction is sent, though empty.
    QVERIFY(request.fields.contains(QStringLiteral("courseIntroduce")));
    QCOMPARE(request.fields.value(QStringLiteral("courseIntroduce")), QString());
    QCOMPARE(request.fields.value(QStringLiteral("teacherUid")), QString::number(kMe));
    QCOMPARE(request.fields.value(QStringLiteral("cloudFolder")), QStringLiteral("0"));
    QCOMPARE(request.fields.value(QStringLiteral("coverUrl")), coverUrl);
    // Text that is not valid JSON gives an empty document, which is no object, so this covers both
    // its form and its kind.
    QVERIFY(QJsonDocument::fromJson(request.fields.value(QStringLiteral("statistics")).toUtf8()).isObject());
    QCOMPARE(request.fields.value(QStringLiteral("allowEditCoCreate")), QStringLiteral("1"));
    // When joining is not allowed the field is left out altogether and not sent as 0.
    QCOMPARE(request.fields.contains(QStringLiteral("allowInitiativeJoin")), allowJoin);
    if (allowJoin)
        QCOMPARE(request.fields.value(QStringLiteral("allowInitiativeJoin")), QStringLiteral("1"));
    // The only usable head of the only usable group, whatever the draw.
    QCOMPARE(request.fields.value(QStringLiteral("headImgSrc")), QStringLiteral("heads/h7.png"));
    QCOMPARE(request.fields.value(QStringLiteral("headImgTextColor")), QStringLiteral("#FF8800"));

    // The file part is there in every row, with no data when the cover is named by its address.
    QCOMPARE(request.files.size(), 1);
    const WebUploadedFile part = request.files.first();
    QCOMPARE(part.fieldName, QStringLiteral("coverImg"));
    // The digits before the ending are hours, minutes, seconds and milliseconds of the server time
    // set in init().
    QCOMPARE(part.fileName, QStringLiteral("IMG_20260102_030405_678.png"));
    QCOMPARE(part.contentType, QStringLiteral("image/jpeg"));
    // These four bytes open every PNG file, so the check looks at the real content and not at the
    // part's name or type.
    QCOMPARE(part.data.startsWith("\x89PNG"), pngBytes);
    if (pngBytes) {
        // A 500-pixel picture travels at the course-cover size.
        const QImage sent = QImage::fromData(part.data, "PNG");
        QCOMPARE(sent.width(), NuvUtils::kCourseCoverMaxSide);
        QCOMPARE(middleColour(QPixmap::fromImage(sent)), QColor(Qt::red));
    } else {
        QVERIFY(part.data.isEmpty());
    }
}

void TestCreateCourse::courseHeadChoice_data()
{
    QTest::addColumn<QVector<CourseHeadGroupPod>>("groups");
    QTest::addColumn<QString>("head");

    CourseHeadGroupPod unusable;
    unusable.items = {{true, QStringLiteral("u.png"), QStringLiteral("#000000")}};
    // A usable group without items: the draw finds a group but has nothing to choose from in it.
    CourseHeadGroupPod empty;
    empty.usable = true;
    QTest::newRow("one usable item") << oneUsableHead() << "heads/h7.png";
    QTest::newRow("no usable group") << QVector<CourseHeadGroupPod>{unusable} << "";
    QTest::newRow("the one group is empty") << QVector<CourseHeadGroupPod>{empty} << "";
    QTest::newRow("no heads at all") << QVector<CourseHeadGroupPod>{} << "";
}

void TestCreateCourse::courseHeadChoice()
{
    QFETCH(QVector<CourseHeadGroupPod>, groups);
    QFETCH(QString, head);

    // Replaces the list from init() before open() waits for it, so the form works with this row's
    // groups.
    CourseHeadManager::instance()->setDataInfoListLater(groups);
    holdSetting(0, true);
    open(NoSchool);
    typeName(QStringLiteral("Algebra"));
    clickCreate();
    QTRY_COMPARE(addCourseRequests().size(), 1);
    const WebRequestRecord request = addCourseRequests().first();
    QCOMPARE(request.fields.value(QStringLiteral("headImgSrc")), head);
    // Without a head both fields are missing from the request. A blank value would pass the line
    // above but not this one.
    QCOMPARE(request.fields.contains(QStringLiteral("headImgSrc")), !head.isEmpty());
    QCOMPARE(request.fields.contains(QStringLiteral("headImgTextColor")), !head.isEmpty());
}

void TestCreateCourse::submitWaits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("personal course waits for school 0") << "setting arrives";
    QTest::newRow("a notice for another school changes nothing") << "other school";
    QTest::newRow("a failed fetch sends nothing") << "fetch fails";
    QTest::newRow("waits for the preset covers") << "presets later";
}

void TestCreateCourse::submitWaits()
{
    QFETCH(QString, kind);
    Org::SchoolSettingManager *settings = Org::SchoolSettingManager::getInstance();
    if (kind == QLatin1String("presets later")) {
        // Removes the preset that init() set, so the form has no cover to send. The setting is
        // already held, which leaves the cover as the one thing the submit waits for.
        IconGroupPopupWidget::resetPackages();
        holdSetting(0, true);
    } else if (kind == QLatin1String("fetch fails")) {
        settings->setSchoolSettingFetchError(0, 0, 5, QStringLiteral("no setting"));
    } else {
        settings->addSchoolSettingLater(std::make_shared<Org::SchoolSettingInfo>(
            0, QJsonObject{{QStringLiteral("allowAnyoneJoin"), true}}));
    }
    open(NoSchool);
    typeName(QStringLiteral("Algebra"));
    // Held before the click, so a setting that the submit asks for cannot arrive until the gate
    // opens.
    settings->fetchGate()->setHeld(true);
    const bool otherSchool = kind == QLatin1String("other school");
    if (otherSchool) {
        // Another school's setting arrives first, while the submit waits.
        settings->addSchoolSettingLater(std::make_shared<Org::SchoolSettingInfo>(kSchoolB, QJsonObject()));
        // Asked for before the click, so its notice comes ahead of the one for school 0.
        settings->getShoolSettingInfo(kSchoolB, true);
    }
    clickCreate();
    // The form locks itself during the click, before any answer arrives.
    QVERIFY(!m_wizard->isEnabled());

    if (kind == QLatin1String("presets later")) {
        QTest::qWait(100);
        QVERIFY(addCourseRequests().isEmpty());
        // The arrival of presets has to resume the waiting submit. The address of the other colour
        // shows that the cover comes from this late package.
        IconGroupPopupWidget::setPackages({{{filled(kOtherPresetColor), QUrl(kOtherPresetUrl)}}});
        QTRY_COMPARE(addCourseRequests().size(), 1);
        QCOMPARE(addCourseRequests().first().fields.value(QStringLiteral("coverUrl")), kOtherPresetUrl);
        return;
    }
    QTest::qWait(100);
    QVERIFY(addCourseRequests().isEmpty());
    // Set up before the gate opens, so that no notice is missed.
    QSignalSpy finished(settings, &Org::SchoolSettingManager::getSchoolSettingFinished);
    settings->fetchGate()->setHeld(false);
    QTRY_COMPARE(finished.size(), otherSchool ? 2 : 1);
    // With another school involved there are two notices, first for school B and then for school
    // 0. Otherwise first and last are the same one.
    QCOMPARE(finished.first().first().value<quint64>(), otherSchool ? kSchoolB : 0ULL);
    QCOMPARE(finished.last().first().value<quint64>(), 0ULL);

    if (kind == QLatin1String("fetch fails")) {
        QTRY_COMPARE(m_responder->count(), 1);
        QCOMPARE(m_responder->last().m_text, qtTrId("ID_CreateCourse_ServiceErrorBetterRetry"));
        QTest::qWait(100);
        // After the failure nothing is sent, and the checks that follow want the form unlocked
        // with its name kept, so the user can try again.
        QVERIFY(addCourseRequests().isEmpty());
        QVERIFY(m_wizard->isEnabled());
        QCOMPARE(nameEdit()->text(), QStringLiteral("Algebra"));
        QVERIFY(createButton()->isEnabled());
        NuvTest::saveScreenshot(m_dialog, QStringLiteral("createcourse-after-failure"));
        return;
    }
    QTRY_COMPARE(addCourseRequests().size(), 1);
    // The join rule of the school the course is for.
    QCOMPARE(addCourseRequests().first().fields.value(QStringLiteral("allowInitiativeJoin")), QStringLiteral("1"));
    // A second notice or a leftover connection could submit again, which this pause would bring to
    // light.
    QTest::qWait(100);
    QCOMPARE(addCourseRequests().size(), 1);
}

void TestCreateCourse::oneSubmitAtATime()
{
    // The school setting is on its way while the course heads finish loading.
    Org::SchoolSettingManager *settings = Org::SchoolSettingManager::getInstance();
    settings->addSchoolSettingLater(std::make_shared<Org::SchoolSettingInfo>(0, QJsonObject()));
    // Held before open(), unlike in submitWaits(), so the setting cannot arrive while the form is
    // being opened either.
    settings->fetchGate()->setHeld(true);
    open(NoSchool);
    typeName(QStringLiteral("Algebra"));
    CourseHeadManager::instance()->fetchGate()->setHeld(true);
    clickCreate();
    // Loads the heads a second time while the submit waits for the setting. The form listens for
    // such arrivals when it opens, and this one comes at the wrong moment.
    CourseHeadManager::instance()->request();
    QSignalSpy over(CourseHeadManager::instance(), &CourseHeadManager::signalOver);
    CourseHeadManager::instance()->fetchGate()->setHeld(false);
    QTRY_COMPARE(over.size(), 1);
    // The heads have finished loading, but the submit is still waiting, so their arrival must not
    // unlock the form.
    QVERIFY(!m_wizard->isEnabled());
    // A disabled widget drops mouse events, so this click must not start a second submit.
    clickCreate();

    // The slow reply keeps the first request open for a while, which leaves time for a second one
    // to slip out.
    m_service.setRoute(kApi, QStringLiteral("addCourse"),
                       WebReply::ok(QJsonObject{{QStringLiteral("clientCourseId"), QString::number(kCourse)}})
                           .delayed(300));
    settings->fetchGate()->setHeld(false);
    QTRY_COMPARE(addCourseRequests().size(), 1);
    // 400 ms lasts beyond the reply's delay of 300, so a second request would be seen whether it
    // came before or after the answer.
    QTest::qWait(400);
    QCOMPARE(addCourseRequests().size(), 1);
}

void TestCreateCourse::results_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("clusterKnown");
    QTest::addColumn<bool>("session");
    QTest::addColumn<bool>("chatAfterCreate");
    QTest::addColumn<bool>("created");
    QTest::addColumn<QString>("warning");

    // Success needs both an errno of 1 and a course id. The replies below each change one part of
    // a copy and leave this one as it is.
    const QJsonObject created{{QStringLiteral("error_info"), QJsonObject{{QStringLiteral("errno"), 1}}},
                              {QStringLiteral("data"), QJsonObject{{QStringLiteral("clientCourseId"),
                                                                    QString::number(kCourse)}}}};
    QJsonObject refused = created;
    // The server's own text has markup in it, but the warning expected for this row comes from the
    // error number.
    refused[QStringLiteral("error_info")] = QJsonObject{{QStringLiteral("errno"), 7},
                                                        {QStringLiteral("error"), QStringLiteral("<b>no</b>")}};
    QJsonObject zero = created;
    zero[QStringLiteral("error_info")] = QJsonObject{{QStringLiteral("errno"), 0}};
    QJsonObject noId = created;
    noId[QStringLiteral("data")] = QJsonObject();

    QTest::newRow("created, chat known, with a session") << created << 200 << true << true << true << true << "";
    QTest::newRow("created, chat known, new session") << created << 200 << true << false << true << true << "";
    QTest::newRow("created, no chat asked") << created << 200 << true << false << false << true << "";
    QTest::newRow("refused") << refused << 200 << true << false << true << false
                             << WebProxyError::convertAddCourseError(0, 7);
    QTest::newRow("errno 0 is no success") << zero << 200 << true << false << true << false
                                           << WebProxyError::convertAddCourseError(0, 0);
    // The errno is 1 here, yet the missing id makes it a failure, reported with that same number.
    QTest::newRow("no course id") << noId << 200 << true << false << true << false
                                  << WebProxyError::convertAddCourseError(0, 1);
    // The body has no errno, so the warning is formed from the network error and an errno of 0.
    QTest::newRow("server failure") << QJsonObject() << 500 << true << false << true << false
                                    << WebProxyError::convertAddCourseError(QNetworkReply::InternalServerError, 0);
}

void TestCreateCourse::results()
{
    QFETCH(QJsonObject, reply);
    QFETCH(int, status);
    QFETCH(bool, clusterKnown);
    QFETCH(bool, session);
    QFETCH(bool, chatAfterCreate);
    QFETCH(bool, created);
    QFETCH(QString, warning);

    const ClusterID chat(kCourse, 0);
    if (clusterKnown) {
        auto info = QSharedPointer<NuvEngine::ClusterInfo>::create();
        info->setId(chat);
        // With the cluster known beforehand the chat can open at once.
        // lateClusterOpensChatWithoutLoop() covers the case in which it is not.
        NuvEngine::ContactsEngine::instance()->addCluster(info);
    }
    NuvEngine::ContactsEngine::instance()->setClusterSession(chat, session);
    m_service.setRoute(kApi, QStringLiteral("addCourse"), WebReply::json(reply, status));
    holdSetting(0, true);
    open(NoSchool, chatAfterCreate);
    typeName(QStringLiteral("Algebra"));
    // The spies have to exist before the click, since the signals come before the dialog has gone.
    QSignalSpy createdInfo(ImSignalObject::instance(), &ImSignalObject::setCreatedCourseInfo);
    QSignalSpy chatWith(ImSignalObject::instance(), &ImSignalObject::chatWith);
    QSignalSpy chatActive(ImSignalObject::instance(), &ImSignalObject::chatWithAndActive);
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    clickCreate();

    if (created) {
        QTRY_VERIFY(!m_dialog);
        // No waiting here: the signals must have been sent by the time the dialog is deleted.
        QCOMPARE(createdInfo.size(), 1);
        // The first argument is a time in milliseconds, taken no earlier than the click.
        QVERIFY(createdInfo.first().at(0).value<quint64>() >= quint64(before));
        QCOMPARE(createdInfo.first().at(1).value<ClusterID>(), chat);
        QCOMPARE(chatWith.size(), chatAfterCreate ? 1 : 0);
        QCOMPARE(chatActive.size(), chatAfterCreate ? 1 : 0);
        if (chatAfterCreate) {
            QCOMPARE(chatWith.first().at(0).value<ClusterID>(), chat);
            QCOMPARE(chatWith.first().mid(1), (QVariantList{true, false, false, false}));
            QCOMPARE(chatActive.first().at(0).value<ClusterID>(), chat);
            // An existing session changes the second argument from 0 to 4; the third is the same
            // in both cases.
            QCOMPARE(chatActive.first().mid(1), (QVariantList{session ? 4 : 0, false}));
        }
        // A personal course is stored under the user's own id, the same one that goes out as SID.
        // After a refusal the store gives 0 for the course.
        QCOMPARE(StateStore::instance()->courseSchoolId(kCourse), kMe);
        QVERIFY(trackedEvents().contains(QStringLiteral("CreateClasses")));
    } else {
        QTRY_COMPARE(m_responder->count(), 1);
        QCOMPARE(m_responder->last().m_text, warning);
        QCOMPARE(m_responder->last().m_buttons, QList<int>{NuvMessageBox::Ok});
        QVERIFY(m_dialog);
        // After a refusal the form stays open and unlocked with the name still in it, and no
        // course is announced or stored.
        QVERIFY(m_wizard->isEnabled());
        QCOMPARE(nameEdit()->text(), QStringLiteral("Algebra"));
        QVERIFY(createButton()->isEnabled());
        QCOMPARE(createdInfo.size(), 0);
        QCOMPARE(chatWith.size(), 0);
        QCOMPARE(StateStore::instance()->courseSchoolId(kCourse), 0ULL);
        QVERIFY(!trackedEvents().contains(QStringLiteral("CreateClasses")));
    }
    // This event is tracked whether the course was created or not.
    QVERIFY(trackedEvents().contains(QStringLiteral("LoadingTips")));
}

void TestCreateCourse::lateClusterOpensChatWithoutLoop()
{
    const ClusterID chat(kCourse, 0);
    holdSetting(0, true);
    open(NoSchool);
    typeName(QStringLiteral("Algebra"));
    QSignalSpy chatWith(ImSignalObject::instance(), &ImSignalObject::chatWith);
    clickCreate();
    // The dialog closes at once; the chat waits for the cluster.
    QTRY_VERIFY(!m_dialog);
    QCOMPARE(chatWith.size(), 0);
    auto info = QSharedPointer<NuvEngine::ClusterInfo>::create();
    info->setId(chat);
    QElapsedTimer clock;
    clock.start();
    NuvEngine::ContactsEngine::instance()->addCluster(info);
    QTRY_COMPARE(chatWith.size(), 1);
    // The chat has to follow the cluster's arrival promptly.
    QVERIFY(clock.elapsed() < 400);
    // A form that kept on waiting or listening would open the chat a second time within this
    // pause.
    QTest::qWait(600);
    QCOMPARE(chatWith.size(), 1);

    // A cluster that never comes: the chat opens once the wait limit has passed.
    NuvEngine::ContactsEngine::instance()->reset();
    m_service.setRoute(kApi, QStringLiteral("addCourse"),
                       WebReply::ok(QJsonObject{{QStringLiteral("clientCourseId"), QStringLiteral("77")}}));
    open(NoSchool);
    typeName(QStringLiteral("Geometry"));
    clickCreate();
    QTRY_VERIFY(!m_dialog);
    // Started once the dialog has gone, so it measures the wait for the cluster and not the
    // request.
    clock.restart();
    QTRY_COMPARE(chatWith.size(), 2);
    // The lower bound shows that the form really waited for the cluster and did not open the chat
    // directly.
    QVERIFY(clock.elapsed() >= 250);
    QCOMPARE(chatWith.last().first().value<ClusterID>(), ClusterID(77, 0));
}

void TestCreateCourse::coverRewrite_data()
{
    QTest::addColumn<QString>("coverPath");
    QTest::addColumn<QString>("getPath");
    QTest::addColumn<QByteArray>("bytes");

    // The download asks for a smaller variant: _100 goes before a known ending, so abc.png becomes
    // abc_100.png. A name that starts with 1F gets !100 after the ending instead.
    QTest::newRow("png") << "covers/abc.png" << "/covers/abc_100.png" << encoded(Qt::darkCyan, "PNG");
    QTest::newRow("1F png") << "covers/1Fxyz.png" << "/covers/1Fxyz.png!100" << encoded(Qt::darkCyan, "PNG");
    QTest::newRow("jpeg") << "covers/abc.jpeg" << "/covers/abc_100.jpeg" << encoded(Qt::darkCyan, "JPG");
    // Endings are compared with their case, so JPG in capitals is not recognised and the path is
    // requested unchanged.
    QTest::newRow("JPG is no known ending") << "covers/abc.JPG" << "/covers/abc.JPG" << encoded(Qt::darkCyan, "JPG");
    // A path this short is taken as no cover at all. The empty getPath tells the test to expect no
    // download.
    QTest::newRow("4 characters are no cover") << "a.pn" << "" << QByteArray();
}

void TestCreateCourse::coverRewrite()
{
    QFETCH(QString, coverPath);
    QFETCH(QString, getPath);
    QFETCH(QByteArray, bytes);

    NuvEngine::CoreEngine::instance()->setSchoolCoverPath(kSchoolA, coverPath);
    // The reply's type says nothing about a picture, so the format has to be recognised from the
    // bytes.
    if (!getPath.isEmpty())
        m_service.setRoute(getPath, QString(), WebReply::raw(bytes, 200, "application/octet-stream"));
    // With a single school the form selects it itself, so opening is enough to start the download.
    open(OneSchool);
    if (getPath.isEmpty()) {
        // A random preset instead, and nothing downloaded.
        QTRY_COMPARE(middleColour(cover()->getSrcPixmap()), kPresetColor);
        QTest::qWait(100);
        QVERIFY(m_service.requests().isEmpty());
        return;
    }
    QTRY_COMPARE(m_service.requestsFor(getPath).size(), 1);
    QCOMPARE(m_service.requestsFor(getPath).first().method, QStringLiteral("GET"));
    QTRY_VERIFY(!cover()->isDefaultPixmap());
    const QColor shown = middleColour(cover()->getSrcPixmap());
    // The green value should be 128, and a difference below 8 allows for JPG losses. The preset's
    // green is 96, so a preset shown by mistake does not pass.
    QVERIFY2(qAbs(shown.green() - QColor(Qt::darkCyan).green()) < 8, qPrintable(shown.name()));
    if (coverPath.endsWith(QLatin1String("abc.png")))
        NuvTest::saveScreenshot(m_dialog, QStringLiteral("createcourse-school-cover"));
}

void TestCreateCourse::schoolSwitchKeepsEachCover()
{
    // School A has its own cover; school B none, so it gets a preset, the same one each time.
    IconGroupPopupWidget::setPackages(
        {{{filled(kPresetColor), QUrl(kPresetUrl)}, {filled(kOtherPresetColor), QUrl(kOtherPresetUrl)}}});
    NuvEngine::CoreEngine::instance()->setSchoolCoverPath(kSchoolA, QStringLiteral("covers/a.png"));
    m_service.setRoute(QStringLiteral("/covers/a_100.png"), QString(),
                       WebReply::raw(encoded(Qt::darkRed, "PNG"), 200, "image/png"));
    open(AssistantTwoSchools);
    schoolCombo()->setCurrentIndex(indexOf(kSchoolA));
    // Waits until the cover is drawn before switching, so no download is still running when the
    // school changes.
    QTRY_COMPARE(middleColour(cover()->getSrcPixmap()), QColor(Qt::darkRed));
    schoolCombo()->setCurrentIndex(indexOf(kSchoolB));
    // Read without waiting: a preset needs no download and has to be there as soon as the school
    // is selected.
    const QColor presetOfB = middleColour(cover()->getSrcPixmap());
    QVERIFY(presetOfB == kPresetColor || presetOfB == kOtherPresetColor);
    // If the form drew again on each visit, it would hit the same one of two presets four times in
    // a row in about 1 of 16 runs, so a redraw rarely goes unnoticed.
    for (int round = 0; round < 4; ++round) {
        schoolCombo()->setCurrentIndex(indexOf(kSchoolA));
        QTRY_COMPARE(middleColour(cover()->getSrcPixmap()), QColor(Qt::darkRed));
        schoolCombo()->setCurrentIndex(indexOf(kSchoolB));
        QCOMPARE(middleColour(cover()->getSrcPixmap()), presetOfB);
    }
    // One download for the first visit and one for each of the four rounds: the school's cover is
    // fetched again every time.
    QCOMPARE(m_service.requestsFor(QStringLiteral("/covers/a_100.png")).size(), 5);
}

void TestCreateCourse::supersededDownloadIgnored()
{
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    core->setSchoolCoverPath(kSchoolA, QStringLiteral("covers/first.png"));
    core->setSchoolCoverPath(kSchoolB, QStringLiteral("covers/second.png"));
    m_service.setRoute(QStringLiteral("/covers/first_100.png"), QString(),
                       WebReply::raw(encoded(Qt::darkRed, "PNG"), 200, "image/png").delayed(200));
    // The first school's cover would arrive while the second one's is still on its way.
    m_service.setRoute(QStringLiteral("/covers/second_100.png"), QString(),
                       WebReply::raw(encoded(Qt::darkBlue, "PNG"), 200, "image/png").delayed(500));
    // The course will be for school B, so it is B's setting that the submit needs.
    holdSetting(kSchoolB, false);
    open(AssistantTwoSchools);
    schoolCombo()->setCurrentIndex(indexOf(kSchoolA));
    // The first download must have reached the server before the switch, or there would be nothing
    // to supersede.
    QTRY_COMPARE(m_service.requestsFor(QStringLiteral("/covers/first_100.png")).size(), 1);
    schoolCombo()->setCurrentIndex(indexOf(kSchoolB));
    QTRY_COMPARE(m_service.requestsFor(QStringLiteral("/covers/second_100.png")).size(), 1);
    QTRY_COMPARE(middleColour(cover()->getSrcPixmap()), QColor(Qt::darkBlue));
    // The first reply was due after 200 ms and has long been sent by now, so a late change of the
    // cover would show.
    QTest::qWait(300);
    QCOMPARE(middleColour(cover()->getSrcPixmap()), QColor(Qt::darkBlue));

    // What is sent is the cover of the school chosen last.
    typeName(QStringLiteral("Algebra"));
    clickCreate();
    QTRY_COMPARE(addCourseRequests().size(), 1);
    const QByteArray sent = addCourseRequests().first().files.first().data;
    // The school's picture is sent as PNG bytes, and its colour tells which of the two schools it
    // came from.
    QCOMPARE(middleColour(QPixmap::fromImage(QImage::fromData(sent, "PNG"))), QColor(Qt::darkBlue));
}

void TestCreateCourse::coverPicker_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("coverUrl");
    QTest::addColumn<bool>("pngBytes");

    // The form opens with a preset, so a single step is enough to go from a preset to a local
    // picture.
    QTest::newRow("local after preset") << QStringList{"local"} << "" << true;
    // The last choice wins: picking a preset discards the bytes of the local picture and brings
    // back an address.
    QTest::newRow("preset after local") << QStringList{"local", "preset"} << kOtherPresetUrl << false;
    QTest::newRow("cancel changes nothing") << QStringList{"cancel"} << kPresetUrl << false;
    QTest::newRow("cancel after local keeps the picture") << QStringList{"local", "cancel"} << "" << true;
}

void TestCreateCourse::coverPicker()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, coverUrl);
    QFETCH(bool, pngBytes);

    holdSetting(0, true);
    open(NoSchool);
    // The form drew the library's only preset; a second one comes later, the drawn one stays.
    QCOMPARE(middleColour(cover()->getSrcPixmap()), kPresetColor);
    IconGroupPopupWidget::setPackages(
        {{{filled(kPresetColor), QUrl(kPresetUrl)}, {filled(kOtherPresetColor), QUrl(kOtherPresetUrl)}}});
    QCOMPARE(middleColour(cover()->getSrcPixmap()), kPresetColor);

    // The preset shown is pre-selected when the picker opens.
    QPair<int, int> preselected(-2, -2);
    m_responder->setAnswerFunc([&preselected](QDialog *dialog) {
        if (auto *picker = dialog->findChild<ConverLocalPageWidget *>()) {
            picker->getIconGroupWidget()->getCurrentSelected(preselected.first, preselected.second);
            NuvTest::saveScreenshot(dialog, QStringLiteral("createcourse-cover-picker"));
        }
        // Turning the picker down leaves the cover as it was for the steps that follow.
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(cover(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    m_responder->setAnswerFunc({});
    QCOMPARE(m_responder->count(), 1);
    QCOMPARE(m_responder->last().m_title, qtTrId("ID_SetCoverProfilePhoto"));
    // The drawn preset is still found at package 0, place 0, after the library has grown.
    QCOMPARE(preselected, qMakePair(0, 0));

    // Each step opens the picker again and works on what the one before it left.
    for (const QString &step : steps)
        pickCover(step);
    typeName(QStringLiteral("Algebra"));
    clickCreate();
    QTRY_COMPARE(addCourseRequests().size(), 1);
    const WebRequestRecord request = addCourseRequests().first();
    QCOMPARE(request.fields.value(QStringLiteral("coverUrl")), coverUrl);
    QCOMPARE(request.files.first().data.startsWith("\x89PNG"), pngBytes);
    // Red is the colour of the local file, so the bytes come from the picture that was picked and
    // not from a preset.
    if (pngBytes)
        QCOMPARE(middleColour(QPixmap::fromImage(QImage::fromData(request.files.first().data))), QColor(Qt::red));
}

NUV_TEST_MAIN(TestCreateCourse)
#include "tst_createcourse.moc"

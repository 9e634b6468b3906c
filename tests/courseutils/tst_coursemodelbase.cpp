/*
 * Checks what CourseModelBase answers for its item roles, above all which buttons a lesson row
 * offers. A test describes a lesson as a LessonSetup, addLesson() puts it into the course engine,
 * and LessonRowsModel pairs the engine's snapshot with the detail record and passes data() on to
 * lessonData(). Recording flags and participants reach the model through CourseUtils, which lives
 * as long as the page object made in init(). That object has to exist before a LessonRowsModel is
 * built, because the model connects to CourseUtils in its constructor. The engine is shared
 * between tests, so it is cleared before and after each of them.
 */
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "coursemodelbase/coursemodelbase.h"
#include "courseutils/courseutils.h"
#include "support/fixtures/enginefixture.h"
#include "support/nuvtest.h"
#include "recordprogressinfomanager/recordprogressinfomanager.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace NuvEngine;

namespace {

// The three courses differ in class type and in whether the signed-in user manages them, since the
// button rules look at both the lesson and its course. init() adds them again after clearing the
// engine.
constexpr quint64 School = 8;
constexpr quint64 Course = 80;
constexpr quint64 ManagedCourse = 81;
constexpr quint64 MeetingCourse = 86;

CourseEngine *courses()
{
    return CourseEngine::instance();
}

const NuvTest::EngineFixture fixture(School);

void addCourse(quint64 courseId, ServerProxy::ClassType type, bool manager)
{
    fixture.course(courseId).classType(type).manager(manager).add();
}

// The defaults describe a student's ordinary lesson that starts in two hours, with no report,
// recording or right to invite, so a test row sets just what it is about. lessonId has no usable
// default: a test sets it before calling addLesson().
struct LessonSetup
{
    quint64 lessonId = 0;
    quint64 courseId = Course;
    int role = LessonRoleStudent;
    bool roleInvalid = false;
    // Kept as an int so that a row can also use a bare type number, such as the 2 in
    // buttons_data(); addLesson() hands it on unchanged.
    int lessonType = ServerProxy::ClassTypeNormal;
    quint8 state = LessonStateNotStarted;
    // Seconds from now to the planned start.
    qint64 startsIn = 2 * 3600;
    bool studyReport = false;
    bool record = false;
    bool recordCamera = false;
    bool canInvite = false;
    // The recording flags are held (answered at once) or on the service (fetched later).
    bool vodHeld = true;
};

// Adds the described lesson to the engine and returns its detail record. The lesson itself is
// added as held, so its record can be read at once with result(); only the recording flags can be
// made to arrive later, through vodHeld.
LessonInfoPtr addLesson(const LessonSetup &setup)
{
    LessonVod vod;
    vod.record = setup.record;
    vod.recordCamera = setup.recordCamera;
    NuvTest::LessonBuilder lesson = fixture.lesson(setup.courseId, setup.lessonId);
    // Teacher 500 is the user whose avatar rowValues() sets. The extra value has its top bit set
    // and so does not fit a signed 64-bit integer; rowValues() checks both its type and its value
    // on the way out.
    lesson.type(setup.lessonType)
        .state(setup.state)
        .role(static_cast<LessonRole>(setup.role))
        .roleInvalid(setup.roleInvalid)
        .startsIn(setup.startsIn)
        .extra(0xFEDCBA9876543210ULL)
        .teacher(500)
        .attribute(setup.canInvite ? LessonInfo::AttributeMayInvite : 0)
        .vod(vod, setup.vodHeld ? CourseEngine::EnSourceHeld : CourseEngine::EnSourceRemote);
    if (setup.studyReport)
        lesson.studyReport();
    return courses()->getLessonInfo(lesson.add(CourseEngine::EnSourceHeld)).result();
}

// A list of lessons on the base, as a page's model would derive it: one row per lesson, the
// row repainted when CourseUtils says its participants or recording flags arrived.
class LessonRowsModel : public CourseModelBase
{
public:
    // The connections are made once, here. A model built while there is no CourseUtils stays
    // unconnected and is not repainted later, which is the case withoutCourseMainPage() sets up.
    // Passing this as the context ends the connections when the model is destroyed.
    explicit LessonRowsModel(QObject *parent = nullptr) : CourseModelBase(parent)
    {
        if (CourseUtils *utils = CourseUtils::instance()) {
            connect(utils, &CourseUtils::vodInfoChanged, this,
                    [this](quint64, quint64, quint64 lessonId) { repaint(lessonId); });
            connect(utils, &CourseUtils::listenerListChanged, this,
                    [this](quint64, quint64, quint64 lessonId) { repaint(lessonId); });
        }
    }

    // The lesson must not be null, because repaint() dereferences it; info may be null, as in the
    // second row of rowValues().
    void addRow(const SnapshotLessonPtr &lesson, const LessonInfoPtr &info)
    {
        // First and last are the same number because one row is appended: into an empty model it
        // is row 0 to 0. The append has to stand between the begin and end calls, or views and the
        // model tester would see a row count that does not match the announcement.
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
        m_rows.append({lesson, info});
        endInsertRows();
    }
    // m_disabledEnterLessons belongs to the base. rowValues() expects EnterEnabledRole to be false
    // once the lesson's id is in it.
    void disableEnter(quint64 lessonId) { m_disabledEnterLessons.insert(lessonId); }

    // hasIndex() checks the position against rowCount() and columnCount(), so a row past the end,
    // or anything below a valid parent, gives an invalid index instead of one that data() would
    // have to refuse.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex &) const override { return QModelIndex(); }
    // Zero below a valid parent keeps this a flat list. Returning the size there would make every
    // row appear to contain the whole list again.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows.size();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 1;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Refuses invalid indexes, indexes of another model and rows out of range, so the at()
        // below stays within m_rows.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid))
            return QVariant();
        const Row &row = m_rows.at(index.row());
        // The last argument is the device pixel ratio, fixed at 1.0 here. rowValues() calls
        // lessonData() directly when it needs another ratio.
        return lessonData(row.lesson, row.info, QVariant(), role, 1.0);
    }

private:
    struct Row
    {
        SnapshotLessonPtr lesson;
        LessonInfoPtr info;
    };

    // Goes through all rows without stopping at the first match, because a lesson can be in the
    // list more than once. dataChanged is sent without a role list, which tells views that any
    // role may have changed, buttons and student count included.
    void repaint(quint64 lessonId)
    {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).lesson->lessonId == lessonId)
                emit dataChanged(index(i, 0), index(i, 0));
        }
    }

    QVector<Row> m_rows;
};

// Gives the buttons as an int so that they compare directly with values joined by |. A variant
// that holds nothing of this type also comes out as 0, which is why buttons() checks the variant's
// type first.
int buttonsOf(const QVariant &value)
{
    return value.value<CourseModelBase::ButtonTypes>();
}

} // namespace

// Needed for LessonSetup to be a test data column and to be read back with QFETCH. The macro
// specialises a Qt template and has to stand at global scope, hence its place after the unnamed
// namespace.
Q_DECLARE_METATYPE(LessonSetup)

class TestCourseModelBase : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function, and around each data row of
    // buttons().
    void init();
    void cleanup();

    void emptyBase();
    void buttons_data();
    void buttons();
    void playbackButtonWhenFlagsArrive();
    void rowValues();
    void withoutCourseMainPage();

private:
    // Plays the page that owns CourseUtils. Resetting it destroys CourseUtils, after which
    // CourseUtils::instance() is null.
    std::unique_ptr<QObject> m_page;
};

// Clearing comes first, since the courses added next would be lost with it. CourseUtils is created
// last, with the user signed in and the courses in place.
void TestCourseModelBase::init()
{
    courses()->clear();
    NuvTest::EngineFixture::signIn(1);
    addCourse(Course, ServerProxy::ClassTypeNormal, false);
    addCourse(ManagedCourse, ServerProxy::ClassTypeNormal, true);
    addCourse(MeetingCourse, ServerProxy::ClassTypeMeeting, false);
    m_page = std::make_unique<QObject>();
    CourseUtils::createInstance(m_page.get());
}

// The page goes before the engine is cleared, so no CourseUtils is left to react to lessons
// disappearing.
void TestCourseModelBase::cleanup()
{
    m_page.reset();
    courses()->clear();
}

void TestCourseModelBase::emptyBase()
{
    CourseModelBase model;
    // The tester checks the model when it is attached and again on the model's signals. In QtTest
    // mode a broken rule is reported as a failure of the running test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QVERIFY(!model.index(0, 0).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());

    // Pins what users of the enum can rely on: ten keys, EvaluationButton at 256, which is bit 8,
    // and the name under which the type is registered. Renumbering or renaming shows up here.
    const QMetaEnum buttons = QMetaEnum::fromType<CourseModelBase::ButtonTypes>();
    QCOMPARE(buttons.keyCount(), 10);
    QCOMPARE(buttons.keyToValue("EvaluationButton"), 256);
    QCOMPARE(QMetaType::typeName(qMetaTypeId<CourseModelBase::ButtonTypes>()),
             "CourseModelBase::ButtonTypes");
}

// Each row gives a lesson, the exact button mask, and the expected answers of
// StudyReportEnabledRole and AfterClassRoleAllowedRole. StudentButton is in every mask. Most rows
// start from a fresh LessonSetup; those that do not differ from the row before in a single field,
// so keep such pairs together and in order.
void TestCourseModelBase::buttons_data()
{
    QTest::addColumn<LessonSetup>("setup");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("reportEnabled");
    QTest::addColumn<bool>("afterClassAllowed");

    using B = CourseModelBase;
    // Ten minutes ahead is near enough for EnterButton to be offered, while the default of two
    // hours is not; compare the assistant's row with the teacher's row before it.
    const qint64 soon = 10 * 60;
    const qint64 past = -2 * 3600;
    LessonSetup s;

    s = {};
    s.role = LessonRoleStudent;
    s.startsIn = soon;
    QTest::newRow("student, can enter, not started") << s << (B::StudentButton | B::EnterButton)
                                                     << false << true;
    s = {};
    s.role = LessonRoleTeacher;
    QTest::newRow("teacher, not started") << s << (B::StudentButton | B::PrepareButton) << false
                                          << true;
    s = {};
    s.role = LessonRoleAssistant;
    s.startsIn = soon;
    QTest::newRow("assistant, can enter, not started")
        << s << (B::StudentButton | B::EnterButton | B::PrepareButton) << false << true;
    // The lesson has both a report and a recording, yet the auditor gets neither button. This is
    // also the one row where AfterClassRoleAllowedRole is false.
    s = {};
    s.role = LessonRoleAuditor;
    s.state = LessonStateEnded;
    s.startsIn = past;
    s.studyReport = true;
    s.record = true;
    QTest::newRow("auditor of a course not managed, ended") << s << int(B::StudentButton) << false
                                                            << false;
    // The role is student but marked invalid, and the user manages the course. The mask includes
    // EvaluationButton, which the rows for ordinary students lack.
    s = {};
    s.courseId = ManagedCourse;
    s.role = LessonRoleStudent;
    s.roleInvalid = true;
    s.state = LessonStateEnded;
    s.startsIn = past;
    s.studyReport = true;
    s.record = true;
    QTest::newRow("role-invalid lesson of a managed course, ended")
        << s
        << (B::StudentButton | B::StudyReportButton | B::PlaybackButton | B::WhiteboardButton
            | B::EvaluationButton)
        << true << true;
    // record stays false here: a camera recording alone is enough for PlaybackButton.
    s = {};
    s.role = LessonRoleStudent;
    s.state = LessonStateEnded;
    s.startsIn = past;
    s.recordCamera = true;
    QTest::newRow("student, ended, camera recording")
        << s << (B::StudentButton | B::PlaybackButton | B::WhiteboardButton) << false << true;
    s = {};
    s.role = LessonRoleTeacher;
    s.state = LessonStateEnded;
    s.startsIn = past;
    QTest::newRow("teacher, ended, no recording")
        << s << (B::StudentButton | B::WhiteboardButton | B::EvaluationButton) << false << true;
    // The right to invite is set but the class is over, so PublicJoinButton does not appear.
    s = {};
    s.role = LessonRoleTeacher;
    s.lessonType = ServerProxy::ClassTypePublic;
    s.state = LessonStateEnded;
    s.startsIn = past;
    s.canInvite = true;
    QTest::newRow("ended public class, teacher")
        << s << (B::StudentButton | B::WhiteboardButton | B::EvaluationButton) << false << true;
    // The setup still holds the ended public class; with just the role changed to student,
    // EvaluationButton drops out and WhiteboardButton stays.
    s.role = LessonRoleStudent;
    QTest::newRow("ended public class, student")
        << s << (B::StudentButton | B::WhiteboardButton) << false << true;
    s = {};
    s.role = LessonRoleTeacher;
    s.lessonType = ServerProxy::ClassTypePublic;
    s.canInvite = true;
    QTest::newRow("public class not started, teacher may invite")
        << s << (B::StudentButton | B::PrepareButton | B::PublicJoinButton) << false << true;
    // The same lesson without the right to invite loses PublicJoinButton and nothing else.
    s.canInvite = false;
    QTest::newRow("public class not started, no invitation")
        << s << (B::StudentButton | B::PrepareButton) << false << true;
    // Started ten minutes ago and running. The assistant can enter but gets no PrepareButton,
    // unlike the assistant whose lesson has not started.
    s = {};
    s.courseId = MeetingCourse;
    s.role = LessonRoleAssistant;
    s.lessonType = ServerProxy::ClassTypeMeeting;
    s.state = LessonStateInProgress;
    s.startsIn = -600;
    s.canInvite = true;
    QTest::newRow("meeting lesson of a meeting course, in progress")
        << s << (B::StudentButton | B::EnterButton | B::PublicJoinButton) << false << true;
    // Only the course changes, from a meeting course to an ordinary one, and PublicJoinButton
    // disappears. The lesson's own type is therefore not enough to decide it.
    s.courseId = Course;
    QTest::newRow("meeting lesson of an ordinary course")
        << s << (B::StudentButton | B::EnterButton) << false << true;
    // A teacher's ended lesson elsewhere in this table has both WhiteboardButton and
    // EvaluationButton; with type 2 it has neither, while report and playback are unaffected.
    s = {};
    s.role = LessonRoleTeacher;
    s.lessonType = 2;
    s.state = LessonStateEnded;
    s.startsIn = past;
    s.studyReport = true;
    s.record = true;
    QTest::newRow("ended lesson of type 2: no whiteboard")
        << s << (B::StudentButton | B::StudyReportButton | B::PlaybackButton) << true << true;
    // There is a report but no recording, so StudyReportButton appears without PlaybackButton.
    s = {};
    s.role = LessonRoleStudent;
    s.lessonType = ServerProxy::ClassTypeDoubleTeacher;
    s.state = LessonStateEnded;
    s.startsIn = past;
    s.studyReport = true;
    QTest::newRow("ended double-teacher lesson, student with report")
        << s << (B::StudentButton | B::StudyReportButton | B::WhiteboardButton) << true << true;
}

void TestCourseModelBase::buttons()
{
    QFETCH(LessonSetup, setup);
    QFETCH(int, expected);
    QFETCH(bool, reportEnabled);
    QFETCH(bool, afterClassAllowed);

    // One id serves all rows because init() empties the engine before each of them.
    setup.lessonId = 800;
    const LessonInfoPtr info = addLesson(setup);
    LessonRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.addRow(courses()->snapshotLesson(800), info);

    const QModelIndex row = model.index(0, 0);
    const QVariant buttons = row.data(CourseModelBase::ButtonsRole);
    // The type is checked on the raw variant, before buttonsOf() converts it.
    QCOMPARE(buttons.userType(), qMetaTypeId<CourseModelBase::ButtonTypes>());
    QCOMPARE(buttonsOf(buttons), expected);
    QCOMPARE(row.data(CourseModelBase::StudyReportEnabledRole).toBool(), reportEnabled);
    QCOMPARE(row.data(CourseModelBase::AfterClassRoleAllowedRole).toBool(), afterClassAllowed);
}

void TestCourseModelBase::playbackButtonWhenFlagsArrive()
{
    LessonSetup setup;
    setup.lessonId = 801;
    setup.role = LessonRoleStudent;
    setup.state = LessonStateEnded;
    setup.startsIn = -7200;
    setup.record = true;
    // The flags are left on the service, so the first answer has to do without them.
    setup.vodHeld = false;
    const LessonInfoPtr detail = addLesson(setup);

    LessonRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.addRow(courses()->snapshotLesson(801), detail);
    // Attached after addRow(), so the spy records repaints of the finished row.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    const QModelIndex row = model.index(0, 0);
    // This read asks for the recording flags, so it has to come before the wait below. The mask is
    // kept to compare with the one after they arrive.
    const int before = buttonsOf(row.data(CourseModelBase::ButtonsRole));
    QCOMPARE(before & CourseModelBase::PlaybackButton, 0);
    // Waits with the event loop running until the model repaints the row. At least one repaint is
    // enough, as the number of signals does not matter here.
    QTRY_VERIFY(changed.count() >= 1);
    // Compares the whole mask, so the arrival must add the playback bit and change no other
    // button.
    QCOMPARE(buttonsOf(row.data(CourseModelBase::ButtonsRole)),
             before | CourseModelBase::PlaybackButton);
}

void TestCourseModelBase::rowValues()
{
    LessonSetup setup;
    setup.lessonId = 802;
    setup.role = LessonRoleTeacher;
    setup.state = LessonStateEnded;
    setup.startsIn = -7200;
    setup.studyReport = true;
    const LessonInfoPtr info = addLesson(setup);
    // Two students and one teacher: StudentCountRole below must give 2, not 3.
    courses()->setLessonListeners(802, {LessonListener{11, LessonRoleStudent},
                                        LessonListener{12, LessonRoleStudent},
                                        LessonListener{13, LessonRoleTeacher}},
                                  CourseEngine::EnSourceHeld);
    QImage board(4, 3, QImage::Format_RGB32);
    board.fill(Qt::red);
    courses()->setWhiteboardImage(802, board);
    RecordProgressInfoManager::instance()->updatePlaybackInfo(School, Course, 802, QDateTime(), 130,
                                                              QString());
    // The picture is one plain colour, so after scaling the centre pixel still tells which avatar
    // was used.
    QPixmap avatar(40, 40);
    avatar.fill(Qt::blue);
    AvatarManager::instance()->setUserAvatar(500, avatar);

    LessonRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const SnapshotLessonPtr lesson = courses()->snapshotLesson(802);
    model.addRow(lesson, info);
    // The same lesson again without its detail record, to separate the roles answered from the
    // snapshot from those that need the record.
    model.addRow(lesson, LessonInfoPtr());
    model.disableEnter(802);
    const QModelIndex row = model.index(0, 0);
    const QModelIndex noInfo = model.index(1, 0);

    QCOMPARE(row.data(Qt::DisplayRole).toString(), QStringLiteral("Lesson 802"));
    QCOMPARE(row.data(CourseModelBase::StartTimeTextRole).toString(), lesson->startTimeText());
    QCOMPARE(row.data(CourseModelBase::LengthTextRole).toString(),
             QStringLiteral("(%1)").arg(info->lengthText()));
    QCOMPARE(row.data(CourseModelBase::TickTextRole).toString(), lesson->tickText());
    QCOMPARE(row.data(CourseModelBase::EnterEnabledRole).toBool(), false);
    QCOMPARE(row.data(CourseModelBase::StudentCountRole).toInt(), 2);

    // The type name is compared as well as the value, so that a plain number in place of the enum
    // would fail. The snapshot pointer below is checked the same way.
    const QVariant status = row.data(CourseModelBase::LessonStatusRole);
    QCOMPARE(QByteArray(status.typeName()), QByteArray("NuvEngine::LessonStatus"));
    QCOMPARE(status.value<LessonStatus>(), LessonStatusEnded);
    const QVariant self = row.data(CourseModelBase::SnapshotLessonRole);
    QCOMPARE(QByteArray(self.typeName()), QByteArray("QSharedPointer<NuvEngine::SnapshotLesson>"));
    // Shared pointers compare by address, so the row must give back the very snapshot it was built
    // with and not a copy.
    QCOMPARE(self.value<SnapshotLessonPtr>(), lesson);

    // Stored at 130 by the playback window: the cache keeps 100.
    QCOMPARE(row.data(CourseModelBase::WatchProgressRole).toInt(), 100);
    QCOMPARE(row.data(CourseModelBase::WhiteboardImageRole).value<QImage>(), board);
    const QVariant extra = row.data(CourseModelBase::ExtraRole);
    QCOMPARE(extra.userType(), int(QMetaType::ULongLong));
    QCOMPARE(extra.toULongLong(), 0xFEDCBA9876543210ULL);

    const QPixmap teacher = row.data(CourseModelBase::TeacherAvatarRole).value<QPixmap>();
    // The avatar is 18 by 18 at ratio 1. At ratio 2 it has 18 * 2 = 36 pixels a side and carries
    // that ratio, so it is still drawn 18 units wide.
    QCOMPARE(teacher.size(), QSize(18, 18));
    const QPixmap sharp = model.lessonData(lesson, info, QVariant(), CourseModelBase::TeacherAvatarRole,
                                           2.0).value<QPixmap>();
    QCOMPARE(sharp.size(), QSize(36, 36));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(teacher.toImage().pixelColor(9, 9), QColor(Qt::blue));
    // A new avatar of the teacher shows at once.
    QPixmap changed(40, 40);
    changed.fill(Qt::green);
    AvatarManager::instance()->setUserAvatar(500, changed);
    QCOMPARE(row.data(CourseModelBase::TeacherAvatarRole).value<QPixmap>().toImage().pixelColor(9, 9),
             QColor(Qt::green));

    // Without the detail record, its roles answer nothing.
    QVERIFY(!noInfo.data(Qt::DisplayRole).isValid());
    QVERIFY(!noInfo.data(CourseModelBase::LengthTextRole).isValid());
    QVERIFY(!noInfo.data(CourseModelBase::TeacherAvatarRole).isValid());
    // Roles the base does not know.
    QVERIFY(!row.data(Qt::UserRole).isValid());
    QVERIFY(!row.data(Qt::UserRole + 15).isValid());
    QVERIFY(!row.data(Qt::DecorationRole).isValid());

    // A lesson without a study report shows no whiteboard; nothing cached shows progress 0.
    LessonSetup plain;
    plain.lessonId = 803;
    const LessonInfoPtr plainInfo = addLesson(plain);
    const SnapshotLessonPtr plainLesson = courses()->snapshotLesson(803);
    QVERIFY(model.lessonData(plainLesson, plainInfo, QVariant(), CourseModelBase::WhiteboardImageRole, 1)
                .value<QImage>()
                .isNull());
    QCOMPARE(model.lessonData(plainLesson, plainInfo, QVariant(), CourseModelBase::WatchProgressRole, 1)
                 .toInt(),
             0);
    // Without a lesson only the lesson-free answers remain.
    QVERIFY(!model.lessonData(SnapshotLessonPtr(), info, QVariant(), CourseModelBase::TickTextRole, 1)
                 .isValid());
    QVERIFY(!model.lessonData(SnapshotLessonPtr(), info, QVariant(), CourseModelBase::ButtonsRole, 1)
                 .isValid());
}

// The lesson has a held recording and a held student, so the engine has the data; what is gone is
// CourseUtils, through which the model would ask.
void TestCourseModelBase::withoutCourseMainPage()
{
    LessonSetup setup;
    setup.lessonId = 804;
    setup.role = LessonRoleStudent;
    setup.state = LessonStateEnded;
    setup.startsIn = -7200;
    setup.record = true;
    const LessonInfoPtr info = addLesson(setup);
    courses()->setLessonListeners(804, {LessonListener{11, LessonRoleStudent}},
                                  CourseEngine::EnSourceHeld);
    // Must come before the model is built, so that its constructor also runs without a
    // CourseUtils.
    m_page.reset();
    QCOMPARE(CourseUtils::instance(), nullptr);

    LessonRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.addRow(courses()->snapshotLesson(804), info);
    const QModelIndex row = model.index(0, 0);
    // No one to ask: no count and no recording flags, so no playback button.
    QCOMPARE(row.data(CourseModelBase::StudentCountRole).toInt(), 0);
    // WhiteboardButton stays, so it does not depend on CourseUtils, and neither does the lesson
    // name checked below.
    QCOMPARE(buttonsOf(row.data(CourseModelBase::ButtonsRole)),
             CourseModelBase::StudentButton | CourseModelBase::WhiteboardButton);
    QCOMPARE(row.data(Qt::DisplayRole).toString(), QStringLiteral("Lesson 804"));
}

// The test class has Q_OBJECT inside a .cpp, so its moc output is included right after this line;
// without it the class would lack its meta-object.
NUV_TEST_MAIN(TestCourseModelBase)
#include "tst_coursemodelbase.moc"

/*
 * Shows the engines' contents as a few labels above a tree with courses at the top and their
 * lessons below. A lesson's row is filled in stages: start, state and role at once, then name and
 * length when its lesson info is there, then the teacher's nickname. m_teacherCells keeps the rows
 * by course, so that nicknames arriving later by signal find their cells. The tree is built and
 * filled before the labels because one of them prints the totals that addCourses() returns.
 */
#include "demowindow.h"

#include "NuvCommonEngine/clusterid.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"

#include <QFont>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order must match the header labels set in the constructor, and ColumnRole must stay last:
// the resize loop there stops before it.
enum Column { ColumnName, ColumnWhen, ColumnLength, ColumnState, ColumnTeacher, ColumnRole };

// Stands in a cell until its answer comes, and stays there when the lesson info fails or the
// nickname is not known.
const QString kUnknownName = QStringLiteral("…");

QString statusText(NuvEngine::LessonStatus status)
{
    switch (status) {
    case NuvEngine::LessonStatusNotStarted:
        return QStringLiteral("not started");
    case NuvEngine::LessonStatusInProgress:
        return QStringLiteral("in progress");
    case NuvEngine::LessonStatusOvertime:
        return QStringLiteral("in progress, over time");
    case NuvEngine::LessonStatusEnded:
        return QStringLiteral("ended");
    default:
        return QStringLiteral("unknown");
    }
}

QString roleText(NuvEngine::LessonRole role)
{
    switch (role) {
    case NuvEngine::LessonRoleStudent:
        return QStringLiteral("student");
    case NuvEngine::LessonRoleAuditor:
        return QStringLiteral("auditor");
    case NuvEngine::LessonRoleTeacher:
        return QStringLiteral("teacher");
    case NuvEngine::LessonRoleAssistant:
        return QStringLiteral("assistant");
    case NuvEngine::LessonRoleNone:
        return QStringLiteral("none");
    default:
        // A role without a word of its own still shows as its number.
        return QString::number(int(role));
    }
}

// Names in the data come from outside: never read as markup.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // The default, Qt::AutoText, would draw a text that looks like HTML as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

DemoWindow::DemoWindow(const QString &dataSetName, const QString &serviceUrl, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DemoWindow"));
    setWindowTitle(QStringLiteral("NuvCourse demo"));

    const NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    const QVector<NuvEngine::UserSchoolPod> schools = core->getSchoolList();
    QStringList schoolNames;
    for (const NuvEngine::UserSchoolPod &school : schools)
        schoolNames << QStringLiteral("%1 (id %2)").arg(school.name).arg(school.schoolId);

    auto *layout = new QVBoxLayout(this);
    QLabel *title = plainLabel(QStringLiteral("NuvCourse demo"), this);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.5);
    title->setFont(font);
    layout->addWidget(title);
    layout->addWidget(plainLabel(
        QStringLiteral("The course module has no course main page yet; this window shows what the "
                       "engines were filled with."), this));

    m_lessons = new QTreeWidget(this);
    m_lessons->setObjectName(QStringLiteral("lessonTree"));
    m_lessons->setHeaderLabels({QStringLiteral("Course / lesson"), QStringLiteral("Starts"),
                                QStringLiteral("Length"), QStringLiteral("State"),
                                QStringLiteral("Teacher"), QStringLiteral("Your role")});
    m_lessons->setRootIsDecorated(true);
    // The view takes one row's height for all of them, so every row has to stay equally high.
    m_lessons->setUniformRowHeights(true);

    // Connected before addCourses() asks for nicknames, so that an answer signalled during that
    // call is not missed.
    connect(NuvEngine::ContactsEngine::instance(),
            &NuvEngine::ContactsEngine::updateClusterMemberNicknames, this,
            &DemoWindow::onClusterMemberNicknamesChanged);
    const QString summary = addCourses();

    layout->addWidget(plainLabel(QStringLiteral("Data set: %1").arg(dataSetName), this));
    layout->addWidget(plainLabel(QStringLiteral("School: %1").arg(schoolNames.join(QStringLiteral(", "))), this));
    layout->addWidget(plainLabel(QStringLiteral("Signed in: %1, account %2 (uid %3)")
                                     .arg(core->getDisplayName(), core->getAccount())
                                     .arg(core->getCurrentUid()), this));
    layout->addWidget(plainLabel(QStringLiteral("Loaded: %1").arg(summary), this));
    layout->addWidget(plainLabel(QStringLiteral("Local web service listening on %1 (web API, web, "
                                                "dynamic CDN and resource bases point there)")
                                     .arg(serviceUrl), this));
    // The stretch of 1 gives the tree the spare height, while the labels keep what they need.
    layout->addWidget(m_lessons, 1);

    // Whole names and times; the last column takes what is left.
    for (int c = ColumnName; c < ColumnRole; ++c)
        m_lessons->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    resize(1040, 760);
}

QString DemoWindow::addCourses()
{
    NuvEngine::CourseEngine *engine = NuvEngine::CourseEngine::instance();
    int lessonCount = 0;
    int byState[3] = {0, 0, 0};
    const QList<NuvEngine::SnapshotCoursePtr> courses = engine->allCourses();
    for (const NuvEngine::SnapshotCoursePtr &course : courses) {
        const quint64 courseId = course->courseId;
        const QVector<NuvEngine::SnapshotLessonPtr> lessons =
            engine->courseLessons(course->schoolId, courseId);
        auto *courseItem = new QTreeWidgetItem(m_lessons, {course->name});
        courseItem->setText(ColumnWhen, QStringLiteral("%1 lessons").arg(lessons.size()));
        QFont bold = courseItem->font(ColumnName);
        bold.setBold(true);
        courseItem->setFont(ColumnName, bold);

        for (const NuvEngine::SnapshotLessonPtr &lesson : lessons) {
            ++lessonCount;
            const int state = engine->classStatus(lesson->lessonId);
            // States 1 and 2 go to slots 0 and 1, and 3 or more to slot 2: state 5 gives qMin(5,
            // 3) - 1 = 2. A state below 1 goes into none, so the three figures can add up to less
            // than lessonCount.
            if (state >= 1)
                ++byState[qMin(state, 3) - 1];
            auto *item = new QTreeWidgetItem(courseItem);
            item->setText(ColumnName, kUnknownName);
            item->setText(ColumnWhen, lesson->startTimeText());
            item->setText(ColumnState, statusText(engine->lessonStatus(lesson)));
            item->setText(ColumnRole, roleText(lesson->effectiveRole()));

            const QFuture<NuvEngine::LessonInfoPtr> info = engine->getLessonInfo(lesson);
            // Used both for an info that is ready and for one that comes later. The row is held by
            // a bare pointer, here and in m_teacherCells, so code that removes or rebuilds rows
            // must also drop the pending requests and the stored cells.
            auto show = [this, item, courseId](const QFuture<NuvEngine::LessonInfoPtr> &f) {
                // result() may only be asked when there is one. A cancelled, empty or null answer
                // leaves the row with its placeholder.
                if (f.isCanceled() || f.resultCount() == 0 || !f.result())
                    return;
                const NuvEngine::LessonInfoPtr detail = f.result();
                showLessonInfo(item, courseId, detail->teacherUid, detail->name, detail->lengthText());
            };
            if (info.isFinished()) {
                show(info);
            } else {
                auto *watcher = new QFutureWatcher<NuvEngine::LessonInfoPtr>(this);
                // Connected before setFuture(), as otherwise the future could finish in between
                // and the signal be lost. The watcher is a child of the window, so a request that
                // outlives the window calls nothing here.
                connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, show, courseId] {
                    show(watcher->future());
                    // The request made for the whole course after the loop has gone out by now, so
                    // a late row has to ask again.
                    askTeacherNames(courseId, true);
                    watcher->deleteLater();
                });
                watcher->setFuture(info);
            }
        }
        courseItem->setExpanded(true);
        // One request covers all the rows of the course whose info was ready at once; without such
        // rows it returns early.
        askTeacherNames(courseId, true);
    }

    int members = 0;
    // Added up cluster by cluster, so a person who is in two of them counts twice.
    for (const NuvEngine::ClusterInfoPtr &cluster : NuvEngine::ContactsEngine::instance()->getClusterList())
        members += cluster->vaildMmembers().size();
    return QStringLiteral("%1 courses, %2 lessons (%3 not started, %4 in progress, %5 ended), "
                          "%6 course members")
        .arg(courses.size())
        .arg(lessonCount)
        .arg(byState[0])
        .arg(byState[1])
        .arg(byState[2])
        .arg(members);
}

void DemoWindow::showLessonInfo(QTreeWidgetItem *item, quint64 courseId, quint64 teacherUid,
                                const QString &name, const QString &length)
{
    item->setText(ColumnName, name);
    item->setText(ColumnLength, length);
    // Only marks the cell as waiting and records it. The caller has to follow up with
    // askTeacherNames(), and must come here once per row, or the row would be recorded twice.
    item->setText(ColumnTeacher, kUnknownName);
    m_teacherCells[courseId].append({item, teacherUid});
}

// Callers with new rows pass true for fetchMissing. The signal handler passes false, so that an
// answer does not set off the next request for a nickname that stays unknown.
void DemoWindow::askTeacherNames(quint64 courseId, bool fetchMissing)
{
    // A list of its own, so the loops below are not disturbed if m_teacherCells changes during the
    // call to the engine. It is empty for a course without recorded rows.
    const QList<TeacherCell> cells = m_teacherCells.value(courseId);
    if (cells.isEmpty())
        return;
    // A teacher of three lessons is in this list three times; that is harmless, as each cell looks
    // up its own uid in the resulting map.
    std::vector<quint64> uids;
    for (const TeacherCell &cell : cells)
        uids.push_back(cell.teacherUid);
    // Nicknames the engine knows come now; the rest arrive by updateClusterMemberNicknames.
    const NuvEngine::ContactsEngine::NicknameMap names =
        NuvEngine::ContactsEngine::instance()->getClusterMemberNicknames(
            NuvEngine::ClusterID(courseId, NuvEngine::ClusterTypeCourse), uids, {}, false, fetchMissing);
    for (const TeacherCell &cell : cells) {
        const auto it = names.find(cell.teacherUid);
        // Cells whose uid is not in the map keep their text and get another chance with the next
        // signal.
        if (it != names.end())
            cell.item->setText(ColumnTeacher, it->second);
    }
}

void DemoWindow::onClusterMemberNicknamesChanged(const NuvEngine::ClusterID &id,
                                                 const std::vector<quint64> &members)
{
    // The list of changed members is not needed, since all recorded cells of the course are looked
    // up again. Clusters of other types, and courses without rows here, are passed over.
    Q_UNUSED(members)
    if (id.type() == NuvEngine::ClusterTypeCourse && m_teacherCells.contains(id.id()))
        askTeacherNames(id.id(), false);
}

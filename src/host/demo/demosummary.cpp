/*
 * Opens a summary through the course main page's own slots and catches the dialog the page
 * creates. The slots' results are not used, so SummaryWatcher filters the page's events until a
 * child of the dialog's type is polished. It hands that dialog on after its evaluation model has
 * reported the students' comments, or on the next turn of the event loop when it holds no such
 * model.
 */
#include "demosummary.h"

#include "sampledatapod.h"

#include "LessonEval/courseevaltablemodel.h"
#include "blackboardsaveandshare/summaryafterclassdlg.h"
#include "coursemainwidget/coursemainwidget.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/courseenginetypes.h"

#include <QChildEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

const QString EvaluationEntry = QStringLiteral("summary");
const QString WhiteboardEntry = QStringLiteral("whiteboard-summary");

bool hasStudents(const SampleCoursePod &course)
{
    for (const SampleMemberPod &member : course.members) {
        if (member.lessonIdentity == NuvEngine::LessonRoleStudent)
            return true;
    }
    return false;
}

// A board with a few strokes, for the lesson's whiteboard picture.
QImage boardPicture()
{
    QImage board(960, 540, QImage::Format_RGB32);
    board.fill(QColor(0x2e, 0x4a, 0x3c));
    QPainter painter(&board);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4));
    painter.drawLine(120, 400, 840, 400);
    painter.drawLine(160, 120, 160, 440);
    // Angles count in sixteenths of a degree, so 180 * 16 is a half circle, here the upper one.
    // The rectangle's middle is at y 350, which leaves the arc's ends above the line at 400.
    painter.drawArc(QRect(260, 140, 420, 420), 0, 180 * 16);
    return board;
}

// Hands the summary on once the page has opened it: the evaluation after its saved answers.
class SummaryWatcher : public QObject
{
public:
    SummaryWatcher(QWidget *page, std::function<void(QWidget *)> ready)
        : QObject(page)
        , m_ready(std::move(ready))
    {
        page->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ChildAdded would be too early: it comes from the base constructor, when the child is not
        // yet a SummaryAfterClassDlg and the cast would give null.
        if (event->type() == QEvent::ChildPolished) {
            auto *child = static_cast<QChildEvent *>(event)->child();
            if (auto *summary = qobject_cast<SummaryAfterClassDlg *>(child); summary && !m_summary) {
                m_summary = summary;
                // The summary is built by then: its init ran before it was shown.
                QTimer::singleShot(0, this, [this] { follow(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void follow()
    {
        // m_summary is a QPointer and turns null if the dialog was deleted since the event; ready
        // then gets null.
        if (!m_summary) {
            finish(nullptr);
            return;
        }
        auto *model = m_summary->findChild<CourseEvalTableModel *>();
        if (!model) {
            finish(m_summary);
            return;
        }
        // Repeated signals do no harm, since finish() acts only on the first.
        connect(model, &CourseEvalTableModel::signal_getStudentCommentFinished, this, [this] {
            // The sort the answers ask for is queued.
            QTimer::singleShot(0, this, [this] { finish(m_summary); });
        });
    }

    void finish(QWidget *summary)
    {
        if (!m_ready)
            return;
        // Moved out and cleared before the call, so that a second finish(), even one from within
        // ready, finds nothing to call. The explicit null is needed because a moved-from
        // std::function may still hold something.
        const auto ready = std::move(m_ready);
        m_ready = nullptr;
        ready(summary);
    }

    std::function<void(QWidget *)> m_ready;
    QPointer<SummaryAfterClassDlg> m_summary;
};

} // namespace

bool DemoSummary::isEntry(const QString &name)
{
    return name == EvaluationEntry || name == WhiteboardEntry;
}

bool DemoSummary::open(const QString &entry, const SampleDataPod &data, quint64 signedInUid, QWidget *window,
                       const std::function<void(QWidget *)> &ready)
{
    // The host's window holds the page below its create bar.
    auto *page = window ? window->findChild<CourseMainWidget *>() : nullptr;
    if (!page)
        return false;
    for (const SampleLessonPod &lesson : data.lessons) {
        const SampleCoursePod *course = data.course(lesson.courseId);
        if (!course || lesson.state != NuvEngine::LessonStateEnded || lesson.teacherUid != signedInUid
            || !hasStudents(*course))
            continue;
        // A lesson of the data set that the engine gives no snapshot for is passed over, and the
        // search goes on with the next one.
        const NuvEngine::SnapshotLessonPtr snapshot = NuvEngine::CourseEngine::instance()->snapshotLesson(lesson.lessonId);
        if (!snapshot)
            continue;
        // Must be in place before the slots below are called, because the dialog can be created
        // and polished within that call. The page owns the watcher.
        if (ready)
            new SummaryWatcher(page, ready);
        if (entry == WhiteboardEntry) {
            // Set before the click, so that the engine has the picture by the time the page opens
            // its summary.
            NuvEngine::CourseEngine::instance()->setWhiteboardImage(lesson.lessonId, boardPicture());
            page->onWhiteboardClicked(snapshot);
        } else {
            page->onEvaluationClicked(snapshot);
        }
        return true;
    }
    return false;
}

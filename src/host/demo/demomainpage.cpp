/*
 * Builds the course main page inside a host window and routes the module's shared signal bus back
 * to it. make() first connects the bus to the page's slots, then gives the detail page a course
 * and picks the tab, and last puts the page into the window under the optional create bar. The
 * window is returned hidden, so the caller decides when to show it.
 */
#include "demomainpage.h"

#include "democreateentries.h"
#include "demolog.h"

#include "coursedetailwidget/coursedetailwidget.h"
#include "courselistwidget/courselistwidget.h"
#include "coursemainwidget/coursemainwidget.h"
#include "NuvCommon/imsignalobject.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/opaquecommonpod.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace {
const char WindowTitle[] = "NuvCourse";
} // namespace

std::unique_ptr<QWidget> DemoMainPage::make(const QString &tab, bool createEntries)
{
    auto page = std::make_unique<CourseMainWidget>();
    CourseMainWidget *main = page.get();
    // The bus is one shared instance that outlives the page. With the page as receiver, Qt drops
    // these connections when the page is destroyed.
    ImSignalObject *bus = ImSignalObject::instance();
    QObject::connect(bus, &ImSignalObject::signalEnterClassroom, main, &CourseMainWidget::onEnterClassroom);
    QObject::connect(bus, &ImSignalObject::signalEnterPrepareClassroom, main, &CourseMainWidget::onEnterPrepareClassroom);
    QObject::connect(bus, &ImSignalObject::signalViewClicked, main, &CourseMainWidget::onViewClicked);
    QObject::connect(bus, &ImSignalObject::signalKeJianBanShuClicked, main, &CourseMainWidget::onKeJianBanShuClicked);
    // The slot is overloaded, so QOverload has to name the signature; a plain member pointer would
    // be ambiguous. The same holds for the playback slot below.
    QObject::connect(bus, &ImSignalObject::signalStudyReportClicked, main,
                     QOverload<const QSharedPointer<NuvEngine::SnapshotLesson> &, int,
                               const QSharedPointer<OpaqueCommonPod> &>::of(&CourseMainWidget::onStudyReportClicked));
    QObject::connect(bus, &ImSignalObject::signalEvaluateClicked, main, &CourseMainWidget::onEvaluateClicked);
    QObject::connect(bus, &ImSignalObject::signalPlaybackClicked, main,
                     QOverload<const QSharedPointer<NuvEngine::SnapshotLesson> &, int,
                               const QSharedPointer<OpaqueCommonPod> &>::of(&CourseMainWidget::onPlaybackClicked));
    // The detail page shows the first course until the user picks one, as the pages did before.
    const QList<NuvEngine::SnapshotCoursePtr> all = NuvEngine::CourseEngine::instance()->allCourses();
    // Without a detail page or without courses, the page stays as it was constructed.
    auto *detail = main->findChild<CourseDetailWidget *>(QLatin1String(CourseDetailWidget::MainPageObjectName));
    if (detail && !all.isEmpty()) {
        detail->setCourse(all.first()->schoolId, all.first()->courseId);
        detail->updateCourseVideoPlaybackInfo();
        // The list marks the course the detail page shows.
        if (auto *list = main->findChild<CourseListWidget *>())
            list->showCourse(all.first()->schoolId, all.first()->courseId);
    }
    // Any other value, "calendar" included, leaves the page on the tab it starts with.
    if (tab == QLatin1String("all")) {
        if (auto *button = main->findChild<QAbstractButton *>(QStringLiteral("btn_all")))
            button->setChecked(true);
    }
    // The host's create buttons above the page reach the page's create entries.
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QLatin1String(WindowTitle));
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (createEntries)
        layout->addWidget(DemoCreateEntries::makeBar(window.get(), main));
    // The window becomes the page's parent before release() gives up the smart pointer, so the
    // page has an owner at every moment. The stretch of 1 gives the page the spare height, and the
    // bar keeps its own.
    page->setParent(window.get());
    layout->addWidget(page.release(), 1);
    window->resize(1280, 800);
    qCInfo(demoLog).noquote() << "demo: showing the course main page on the" << tab << "tab,"
                              << (createEntries ? "with" : "without") << "the create entries";
    return window;
}

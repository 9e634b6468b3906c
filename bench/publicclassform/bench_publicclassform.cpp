// Times the add-public-class form as the course main page opens it: the container with its body
// and bottom bar, the model and the presenter made by the factory, shown, ready and filled from
// the engines (data in memory) up to the presenter's fill; then a publish with a cover picked from
// disk (a noisy 4000×3000 picture, the worst case for the PNG the request carries): the time the
// GUI thread is busy from the click on the publish button until the local web service has the
// request. Prints the first pass and the best of the passes. Targets: 150 ms for the form on the
// first pass, 16 ms of GUI-thread time for a publish (one frame: the cover is made on a worker).
// Run: bench_publicclassform [passes]

#include "Model/LMSCreatePublicClassModel/lmscreatepublicclassservicemodel.h"
#include "View/LMSCreatePublicClassViewNew/lmscreatepublicclassviewnew.h"
#include "publiclessoneditdialog/publiclessoneditdialog.h"

#include "NuvContactsEngine/schoolsettingmanager.h"
#include "NuvWidgets/icongrouppopupwidget.h"
#include "NuvWidgets/nuvmodaltestresponder.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"
#include "support/webservicebases.h"
#include "webservice/localwebservice.h"
#include "webservice/webroutes.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include <time.h>

namespace {

constexpr double FormTargetMs = 150.0;
constexpr double PublishTargetMs = 16.0;
constexpr int WaitLimitMs = 10000;

const quint64 Me = 7104;
const char Api[] = "/api/velunar.api.php";

QPixmap noisyPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return QPixmap::fromImage(image);
}

// The CPU time the calling thread has used.
qint64 guiThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void fillEngines()
{
    NuvBench::signIn(Me);
    Org::SchoolSettingManager::getInstance()->addSchoolSetting(
        std::make_shared<Org::SchoolSettingInfo>(Me, QJsonObject{{"allowClientAddClass", true}}));
    QImage preset(120, 120, QImage::Format_RGB32);
    preset.fill(Qt::darkGreen);
    IconGroupPopupWidget::setPackages({{{QPixmap::fromImage(preset), QUrl(QStringLiteral("https://covers.example/1.png"))}}});
}

} // namespace

int main(int argc, char *argv[])
{
    const NuvBench::Application app(argc, argv);
    const int passes = app.passes(5);
    QTextStream out(stdout);
    LocalWebService service;
    if (!service.start()) {
        out << "bench_publicclassform: the local web service did not start\n";
        return 1;
    }
    WebRoutes::registerWebApiRoutes(service);
    NuvTest::pointEnginesAt(service, NuvTest::AllBaseUrls);
    fillEngines();
    // Nothing waits for a person: a box the form opens is answered at once.
    NuvModalTestResponder responder;
    const QPixmap picked = noisyPicture(4000, 3000);

    NuvBench::Timing form;
    NuvBench::Timing publish;
    for (int pass = 0; pass < passes; ++pass) {
        auto window = std::make_unique<QWidget>();
        window->resize(578, 720);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        QElapsedTimer timer;
        timer.start();
        auto *view = qobject_cast<LMSCreatePublicClassViewNew *>(PublicLessonEditDialog::createAddDialog(window.get(), true));
        layout->addWidget(view);
        window->show();
        auto *model = view->findChild<LMSCreatePublicClassServiceModel *>();
        while (!(model->isViewFilled() && view->getUIInitializedFuture().isFinished())
               && timer.elapsed() < WaitLimitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        if (!model->isViewFilled()) {
            out << "bench_publicclassform: the form was not filled\n";
            return 1;
        }
        window->repaint();
        form.add(timer.nsecsElapsed() / 1e6);

        // As the cover picker leaves a picture from disk: no preset address.
        model->setCoverImage(picked);
        model->setCoverUrl(QString(), false);
        service.clearRequests();
        auto *button = view->findChild<QPushButton *>(QStringLiteral("btnPublish"));
        // Only the time the GUI thread spends working counts, from the click until the request
        // has arrived: its own CPU time (while the cover is made on a worker, it sleeps).
        QEventLoop loop;
        const QMetaObject::Connection arrived = QObject::connect(&service, &LocalWebService::requestReceived, &loop,
                                                                 [&loop](const WebRequestRecord &request) {
            if (request.action == QLatin1String("createPublicClass"))
                loop.quit();
        });
        QTimer::singleShot(WaitLimitMs, &loop, &QEventLoop::quit);
        const qint64 clicked = guiThreadCpuNs();
        button->click();
        if (service.requestsFor(QLatin1String(Api), QStringLiteral("createPublicClass")).isEmpty())
            loop.exec();
        const qint64 busyNs = guiThreadCpuNs() - clicked;
        QObject::disconnect(arrived);
        if (service.requestsFor(QLatin1String(Api), QStringLiteral("createPublicClass")).isEmpty()) {
            out << "bench_publicclassform: the publish sent nothing\n";
            return 1;
        }
        publish.add(busyNs / 1e6);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    out << "bench_publicclassform: add form made, shown, ready and filled: first " << QString::number(form.first, 'f', 2)
        << " ms, best of " << passes << " " << QString::number(form.best, 'f', 2) << " ms (target <= "
        << FormTargetMs << " ms on the first pass)\n";
    out << "bench_publicclassform: publish with a picked 4000x3000 cover, GUI thread from the click to the request: first "
        << QString::number(publish.first, 'f', 2) << " ms, best of " << passes << " "
        << QString::number(publish.best, 'f', 2) << " ms (target <= " << PublishTargetMs << " ms)\n";
    return form.first <= FormTargetMs && publish.best <= PublishTargetMs ? 0 : 2;
}

#include "demowindow.h"
#include "sampledatafiller.h"
#include "sampledataloader.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCommonEngine/fetchgate.h"
#include "webservice/localwebservice.h"
#include "NuvContactsEngine/schoolsettingmanager.h"

// The course main page once the module has one; until then the host's own window.
#if defined(NUV_DEMO_WITH_COURSE_MODULE) && __has_include("coursemainwidget.h")
#include "coursemainwidget.h"
#define NUV_DEMO_COURSE_MAIN_PAGE 1
#endif

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDebug>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

const int kExitFailure = 1;
const int kExitUsage = 2;

void printError(const QString &text)
{
    std::fprintf(stderr, "nuvcourse-demo: %s\n", qUtf8Printable(text));
}

int usageError(const QCommandLineParser &parser, const QString &text)
{
    printError(text);
    std::fputs(qUtf8Printable(parser.helpText()), stderr);
    return kExitUsage;
}

// Answers of the engines that are already on their way (they arrive from the event loop).
int pendingDeliveries()
{
    return NuvEngine::CourseEngine::instance()->pendingFetchCount()
        + NuvEngine::ContactsEngine::instance()->fetchGate()->pendingCount()
        + NuvEngine::CoreEngine::instance()->fetchGate()->pendingCount()
        + Org::SchoolSettingManager::getInstance()->fetchGate()->pendingCount();
}

int saveScreenshot(QWidget *window, const QString &file)
{
    // Bounded: a delivery may queue another, but the sample data settles in a few rounds.
    for (int round = 0; round < 100 && pendingDeliveries() > 0; ++round)
        QCoreApplication::processEvents();
    const QPixmap picture = window->grab();
    if (picture.isNull() || !picture.save(file, "PNG")) {
        printError(QStringLiteral("%1: cannot write the picture").arg(file));
        return kExitFailure;
    }
    qInfo().noquote() << "demo: saved a picture of the window to" << file;
    return 0;
}

void pointBaseAddressesAt(const QString &base)
{
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    core->setWebApiBase(base);
    core->setWebBase(base);
    core->setDynamicCdnBase(base);
    core->setResourceBase(base);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nuvcourse-demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Host of the course module: fills the engines with a data set, starts the "
                       "local web service and shows the course page."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption dataOption(QStringLiteral("data"),
        QStringLiteral("Loads the data set from <file> instead of the built-in one."),
        QStringLiteral("file"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
        QStringLiteral("Renders the window offscreen into the PNG <file> and exits."),
        QStringLiteral("file"));
    const QCommandLineOption userOption(QStringLiteral("user"),
        QStringLiteral("Signs in as the data set's user <key> (such as teacher or student)."),
        QStringLiteral("key"));
    parser.addOptions({dataOption, screenshotOption, userOption});
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser, parser.errorText());
    if (parser.isSet(helpOption)) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(parser, QStringLiteral("unexpected argument: %1")
                                      .arg(parser.positionalArguments().first()));

    NuvEngine::CoreEngine::registerMetaTypes();
    NuvEngine::ContactsEngine::registerMetaTypes();
    Org::SchoolSettingManager::registerMetaTypes();

    const bool bundled = !parser.isSet(dataOption);
    const QString path = bundled ? SampleDataLoader::bundledPath() : parser.value(dataOption);
    const SampleDataLoadResult loaded = SampleDataLoader::loadFile(path, QDateTime::currentDateTime());
    if (!loaded.ok()) {
        printError(loaded.error);
        return kExitFailure;
    }
    const SampleDataPod &data = loaded.data;
    const QString userKey = parser.isSet(userOption) ? parser.value(userOption) : data.signedInKey;
    const SampleUserPod *user = data.user(userKey);
    if (!user) {
        QStringList keys;
        for (const SampleUserPod &u : data.users)
            keys << u.key;
        return usageError(parser, QStringLiteral("--user: %1 has no user \"%2\" (it has: %3)")
                                      .arg(data.sourceName, userKey, keys.join(QStringLiteral(", "))));
    }

    LocalWebService service;
    if (!service.start()) {
        printError(QStringLiteral("the local web service cannot listen on 127.0.0.1"));
        return kExitFailure;
    }
    SampleDataFiller::installWebAnswers(data, service);
    pointBaseAddressesAt(service.baseUrl());
    SampleDataFiller::fillEngines(data, *user);

    const QString dataSetName = bundled ? data.sourceName + QStringLiteral(" (built in)") : data.sourceName;
    qInfo().noquote() << "demo: data set" << dataSetName << "loaded:" << data.courses.size()
                      << "courses," << data.lessons.size() << "lessons; signed in as" << user->key;
    qInfo().noquote() << "demo: local web service listening on" << service.baseUrl();

#ifdef NUV_DEMO_COURSE_MAIN_PAGE
    std::unique_ptr<QWidget> window = std::make_unique<CourseMainWidget>();
#else
    std::unique_ptr<QWidget> window = std::make_unique<DemoWindow>(dataSetName, service.baseUrl());
#endif

    if (parser.isSet(screenshotOption)) {
        const QString file = parser.value(screenshotOption);
        // Laid out and painted as on screen, without appearing there.
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        QTimer::singleShot(0, window.get(), [&window, file] {
            QCoreApplication::exit(saveScreenshot(window.get(), file));
        });
        return app.exec();
    }

    window->show();
    return app.exec();
}

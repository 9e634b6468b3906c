#include "benchapplication.h"

#include <QApplication>
#include <QStringList>
#include <QTranslator>

#include <algorithm>
#include <cstdio>

// The catalogue's resource sits in this static library; naming its initialiser keeps the linker
// from dropping it. Outside the namespace, as Q_INIT_RESOURCE asks.
static void initCatalogueResource()
{
    Q_INIT_RESOURCE(nuvcatalogue);
}

namespace NuvBench {

namespace {

// Messages of the offscreen platform itself, not of our code.
bool isPlatformNoise(const QString &message)
{
    return message.startsWith(QLatin1String("This plugin does not support"))
           || message.contains(QLatin1String("XDG_RUNTIME_DIR"));
}

// stdout is for the figures: the log lines go nowhere, warnings and worse to stderr.
void benchMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || (type == QtWarningMsg && isPlatformNoise(message)))
        return;
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

// Before the application exists: the platform plugin and the logging rules are read by its
// constructor.
void prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Off at the source, so that a line is not even formatted inside a timed call.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false");
    qInstallMessageHandler(benchMessageHandler);
}

} // namespace

Application::Application(int &argc, char **argv, Kind kind)
{
    prepareEnvironment();
    if (kind == Kind::Widgets)
        m_app = std::make_unique<QApplication>(argc, argv);
    else
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    initCatalogueResource();
    m_catalogue = std::make_unique<QTranslator>();
    if (!m_catalogue->load(QStringLiteral(":/translations/nuvcourse_en.qm"))
        || !QCoreApplication::installTranslator(m_catalogue.get()))
        std::fprintf(stderr, "the English catalogue is missing: text ids are shown as they are\n");
}

// The catalogue goes before the application (members in reverse), taking itself off it.
Application::~Application() = default;

int Application::passes(int fallback) const
{
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.size() > 1 ? std::max(1, arguments.at(1).toInt()) : fallback;
}

} // namespace NuvBench

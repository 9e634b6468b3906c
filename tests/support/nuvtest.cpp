#include "nuvtest.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace NuvTest {

namespace {

struct Expected
{
    QtMsgType type;
    QString text;
    QRegularExpression pattern;
    bool isPattern = false;
};

QMutex s_mutex;
std::vector<Expected> s_expected;
std::vector<std::pair<QtMsgType, QRegularExpression>> s_tolerated;
QStringList s_unexpected;
QtMessageHandler s_previous = nullptr;
std::atomic<bool> s_finished{false};
// Folders of this run and the variables that name them.
struct RunFolder
{
    std::unique_ptr<QTemporaryDir> folder;
    const char *variable;
};
std::vector<RunFolder> s_runFolders;
// How often the program was run again (runAgain).
const char kTriesVariable[] = "NUVTEST_RUN_AGAIN";

// Messages of the offscreen platform itself, not of our code; and of Qt's own watcher of the
// network interfaces, which polls from a thread of its own and complains when a test has used up
// the descriptors on purpose.
bool isPlatformNoise(const QString &message)
{
    return message.startsWith(QLatin1String("This plugin does not support"))
           || message.contains(QLatin1String("XDG_RUNTIME_DIR"))
           || message.startsWith(QLatin1String("Could not create AF_NETLINK socket"));
}

void guardHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Qt Test's own handler must not see messages once its loggers are gone.
    if (s_finished.load()) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        QMutexLocker lock(&s_mutex);
        bool expected = false;
        for (auto it = s_expected.begin(); it != s_expected.end(); ++it) {
            if (it->type != type)
                continue;
            const bool match = it->isPattern ? it->pattern.match(message).hasMatch()
                                             : it->text == message;
            if (match) {
                s_expected.erase(it);
                expected = true;
                break;
            }
        }
        for (const auto &tolerated : s_tolerated)
            expected = expected || (tolerated.first == type && tolerated.second.match(message).hasMatch());
        if (!expected && !isPlatformNoise(message))
            s_unexpected.append(message);
    }
    // Qt Test's handler asserts once its loggers are gone, which happens inside qExec after the
    // last test function: a message of another thread gets to it only while a function runs.
    const bool testThread = qApp && QThread::currentThread() == qApp->thread();
    if (s_previous && (testThread || QTest::currentTestFunction()))
        s_previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
    // On the test's own thread the failure belongs to the test function that is running now.
    if ((type == QtWarningMsg || type == QtCriticalMsg) && qApp
        && QThread::currentThread() == qApp->thread())
        reportUnexpectedMessages();
}

} // namespace

void ignoreMessage(QtMsgType type, const char *message)
{
    {
        QMutexLocker lock(&s_mutex);
        s_expected.push_back({type, QString::fromUtf8(message), {}, false});
    }
    QTest::ignoreMessage(type, message);
}

void ignoreMessage(QtMsgType type, const QRegularExpression &pattern)
{
    {
        QMutexLocker lock(&s_mutex);
        s_expected.push_back({type, {}, pattern, true});
    }
    QTest::ignoreMessage(type, pattern);
}

void tolerateMessages(QtMsgType type, const QRegularExpression &pattern)
{
    QMutexLocker lock(&s_mutex);
    s_tolerated.emplace_back(type, pattern);
}

void clearToleratedMessages()
{
    QMutexLocker lock(&s_mutex);
    s_tolerated.clear();
}

void finish()
{
    s_finished.store(true);
    qInstallMessageHandler(guardHandler);
}

void ensureWarningGuard()
{
    if (s_finished.load())
        return;
    QtMessageHandler current = qInstallMessageHandler(guardHandler);
    if (current != guardHandler)
        s_previous = current;
}

QStringList takeUnexpectedMessages()
{
    QMutexLocker lock(&s_mutex);
    QStringList messages;
    messages.swap(s_unexpected);
    return messages;
}

void reportUnexpectedMessages()
{
    if (!qApp || QThread::currentThread() != qApp->thread() || !QTest::currentTestFunction())
        return;
    QStringList messages;
    {
        QMutexLocker lock(&s_mutex);
        messages.swap(s_unexpected);
    }
    for (const QString &message : qAsConst(messages)) {
        const QByteArray text = "Unexpected Qt message: " + message.toUtf8();
        QTest::qFail(text.constData(), __FILE__, __LINE__);
    }
}

int finish(int result)
{
    const QStringList messages = takeUnexpectedMessages();
    for (const QString &message : messages)
        fprintf(stderr, "NuvTest: unexpected Qt message after the last test function: %s\n",
                message.toLocal8Bit().constData());
    if (!messages.isEmpty() && result == 0)
        return 1;
    return result;
}

QString screenshotFolder()
{
    return qEnvironmentVariable("NUVCOURSE_SCREENSHOTS");
}

void saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty() || !widget)
        return;
    QDir().mkpath(folder);
    // A text set just before leaves its layout pending; the picture shows what the user sees.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    widget->grab().save(QDir(folder).filePath(name + QLatin1String(".png")));
}

QString runFolder(const char *variable)
{
    s_runFolders.push_back({std::make_unique<QTemporaryDir>(), variable});
    const QString path = s_runFolders.back().folder->path();
    qputenv(variable, path.toUtf8());
    return path;
}

namespace {

void removeRunFolders()
{
    for (RunFolder &folder : s_runFolders) {
        folder.folder->remove();
        qunsetenv(folder.variable);
    }
    s_runFolders.clear();
}

} // namespace

void endProgram(int result)
{
    std::fflush(stdout);
    std::fflush(stderr);
    removeRunFolders();
    _exit(result);
}

void runAgain(char **argv, int tries)
{
    const int tried = qEnvironmentVariableIntValue(kTriesVariable) + 1;
    if (tried >= tries)
        endProgram(1);
    std::fprintf(stderr, "NuvTest: running the program again (%d of %d)\n", tried + 1, tries);
    std::fflush(stdout);
    std::fflush(stderr);
    removeRunFolders();
    qputenv(kTriesVariable, QByteArray::number(tried));
    // A new process, not this one made again: what held this one may be tied to its process id.
    const pid_t child = fork();
    if (child == 0) {
        execv("/proc/self/exe", argv);
        _exit(1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        _exit(1);
    _exit(WEXITSTATUS(status));
}

int prepare(int argc, char **argv)
{
    Q_UNUSED(argc)
    Q_UNUSED(argv)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test program gets its own settings folder and runtime folder, so runs never meet.
    if (qEnvironmentVariableIsEmpty("NUVCOURSE_CONFIG_DIR"))
        runFolder("NUVCOURSE_CONFIG_DIR");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QFile::setPermissions(runFolder("XDG_RUNTIME_DIR"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return 0;
}

} // namespace NuvTest

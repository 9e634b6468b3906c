#include "logcapture.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace NuvTest {

namespace {

std::atomic<bool> s_active{false};
QMutex s_mutex;
QStringList s_lines;
QtMessageHandler s_previous = nullptr;

// The warning guard may put itself on top and hand on to this one: handing on again would loop,
// so each message passes once, and none once the capture has ended.
void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    thread_local bool inside = false;
    if (!s_active || inside)
        return;
    inside = true;
    {
        QMutexLocker lock(&s_mutex);
        s_lines << message;
    }
    if (s_previous)
        s_previous(type, context, message);
    inside = false;
}

} // namespace

LogCapture::LogCapture()
{
    {
        QMutexLocker lock(&s_mutex);
        s_lines.clear();
    }
    QLoggingCategory::setFilterRules(QStringLiteral("nuv.*.info=true"));
    s_active = true;
    s_previous = qInstallMessageHandler(&handle);
}

LogCapture::~LogCapture()
{
    s_active = false;
    qInstallMessageHandler(s_previous);
    QLoggingCategory::setFilterRules(QString());
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&s_mutex);
    return s_lines;
}

QString LogCapture::text() const
{
    return lines().join(QLatin1Char('\n'));
}

} // namespace NuvTest

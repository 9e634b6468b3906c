#pragma once

#include <QApplication>
#include <QRegularExpression>
#include <QString>
#include <QtTest>

#include <utility>

// Every test program of the project runs through NUV_TEST_MAIN: an unexpected Qt warning or
// critical message fails the test function during which it arrived. Expected messages are
// declared with NuvTest::ignoreMessage, which also tells Qt Test to expect them.
namespace NuvTest {

void ignoreMessage(QtMsgType type, const char *message);
void ignoreMessage(QtMsgType type, const QRegularExpression &pattern);
// Messages that may come any number of times, or not at all (another library's, whose wording
// depends on timing), are accepted until clearToleratedMessages; nothing expects them.
void tolerateMessages(QtMsgType type, const QRegularExpression &pattern);
void clearToleratedMessages();

// Puts the guard on top of the current message handler (Qt Test installs its own when it starts
// logging, so the guard is re-installed before every test slot runs).
void ensureWarningGuard();
// Takes the unexpected messages seen so far without reporting them (for the guard's own test).
QStringList takeUnexpectedMessages();
// Reports, as failures of the running test function, the unexpected messages seen so far.
void reportUnexpectedMessages();

// A folder named by NUVCOURSE_SCREENSHOTS, or empty: widget tests save pictures there.
QString screenshotFolder();
// Saves a picture of the widget as <folder>/<name>.png when NUVCOURSE_SCREENSHOTS is set.
void saveScreenshot(QWidget *widget, const QString &name);

// Wraps a test class so that the guard is in place while Qt Test runs it: Qt Test asks for the
// meta-object after it has put its own message handler in place, and again as test functions run,
// which is where the guard re-installs itself and reports messages that came from other threads.
template <typename T>
class Guarded : public T
{
public:
    using T::T;
    const QMetaObject *metaObject() const override
    {
        ensureWarningGuard();
        reportUnexpectedMessages();
        return T::metaObject();
    }
};

int prepare(int argc, char **argv);
// A new empty folder of this run (settings, runtime, web profile), named by the environment
// variable; removed when the program ends.
QString runFolder(const char *variable);
// Ends the program with the result once it is final and written out, without the application's
// teardown (the web engine's can wait for ever on its in-process renderer thread).
[[noreturn]] void endProgram(int result);
// Before any test ran: runs the program again from the start in a new process (up to tries runs
// in all, then it fails) and ends with its result.
[[noreturn]] void runAgain(char **argv, int tries);
// After the last test function: unexpected messages that no test function could take (from
// other threads late in the run, or from clean-up after it) are printed and fail the program.
int finish(int result);
// Once Qt Test has finished, messages (from threads still winding down) go to stderr only.
void finish();

} // namespace NuvTest

#define NUV_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        NuvTest::prepare(argc, argv); \
        QApplication app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        NuvTest::Guarded<TestObject> tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        const int result = NuvTest::finish(QTest::qExec(&tc, argc, argv)); \
        NuvTest::finish(); \
        return result; \
    }

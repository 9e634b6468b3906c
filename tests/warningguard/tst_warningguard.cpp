#include "support/nuvtest.h"

#include <QThread>

// The guard itself: an expected warning passes, an unexpected one is collected as a failure.
class TestWarningGuard : public QObject
{
    Q_OBJECT

private slots:
    void expectedWarningPasses()
    {
        NuvTest::ignoreMessage(QtWarningMsg, "expected one");
        qWarning("expected one");
    }

    void expectedPatternPasses()
    {
        NuvTest::ignoreMessage(QtWarningMsg, QRegularExpression("^count \\d+$"));
        qWarning("count 42");
    }

    void toleratedMessageMayComeOrNot()
    {
        NuvTest::tolerateMessages(QtWarningMsg, QRegularExpression("^maybe \\d$"));
        QThread *worker = QThread::create([] {
            qWarning("maybe 1");
            qWarning("maybe 2");
        });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QCOMPARE(NuvTest::takeUnexpectedMessages(), QStringList());
        NuvTest::clearToleratedMessages();
        worker = QThread::create([] { qWarning("maybe 3"); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QCOMPARE(NuvTest::takeUnexpectedMessages(), QStringList{"maybe 3"});
    }

    void unexpectedWarningFromWorkerIsCollected()
    {
        QThread *worker = QThread::create([] { qWarning("not declared"); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        // Taken here so that this program stays green; any other test would fail now.
        QCOMPARE(NuvTest::takeUnexpectedMessages(), QStringList{"not declared"});
    }

    void messageLeftAfterTheRunFailsTheProgram()
    {
        QThread *worker = QThread::create([] { qWarning("late one"); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        // What no test function took makes a passing run fail, and is reported once.
        QCOMPARE(NuvTest::finish(0), 1);
        QCOMPARE(NuvTest::finish(0), 0);
        QCOMPARE(NuvTest::finish(3), 3);
    }
};

NUV_TEST_MAIN(TestWarningGuard)
#include "tst_warningguard.moc"

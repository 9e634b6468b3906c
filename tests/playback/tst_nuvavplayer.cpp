#include "NuvCamera/nuvavplayer.h"
#include "support/nuvtest.h"
#include "support/player/scriptedplayer.h"

#include <QSignalSpy>

class TestNuvAVPlayer : public QObject
{
    Q_OBJECT

private slots:
    void formatTime_data();
    void formatTime();
};

void TestNuvAVPlayer::formatTime_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<bool>("alwaysHours");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << false << "00:00";
}

void TestNuvAVPlayer::formatTime()
{
    QFETCH(qint64, ms);
    QFETCH(bool, alwaysHours);
    QFETCH(QString, text);
    QCOMPARE(NuvAVPlayer::formatTime(ms, alwaysHours), text);
}

NUV_TEST_MAIN(TestNuvAVPlayer)
#include "tst_nuvavplayer.moc"

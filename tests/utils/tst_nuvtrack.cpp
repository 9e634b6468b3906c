#include "support/nuvtest.h"
#include "NuvUtils/nuvtrack.h"

#include <QLoggingCategory>
#include <QScopeGuard>
#include <QThread>

#include <vector>

class TestNuvTrack : public QObject
{
    Q_OBJECT

private slots:
    void init() { NuvTrack::instance()->clear(); }

    void recordsEventsInOrderAndLogsTheirNames()
    {
        // Event names are info lines, off unless a developer turns them on.
        QLoggingCategory::setFilterRules(QStringLiteral("nuv.utils.info=true"));
        auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        NuvTest::ignoreMessage(QtInfoMsg, "NuvTrack ClickAddClassroom");
        NuvTest::ignoreMessage(QtInfoMsg, "NuvTrack ViewPlayback");
        NuvTrack *track = NuvTrack::instance();
        QCOMPARE(track, NuvTrack::instance());
        track->track("ClickAddClassroom", {{"lesson_id", QVariant(quint64(9007199254740993ULL))},
                                           {"tab_name", QString::fromUtf8("备课")}});
        track->track("ViewPlayback", {});

        const QList<NuvTrackEventPod> events = track->events();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(0).event, QString("ClickAddClassroom"));
        QCOMPARE(events.at(0).params.value("lesson_id").toULongLong(), 9007199254740993ULL);
        QCOMPARE(events.at(0).params.value("tab_name").toString(), QString::fromUtf8("备课"));
        QCOMPARE(events.at(1).event, QString("ViewPlayback"));
        QVERIFY(events.at(1).params.isEmpty());

        track->clear();
        QVERIFY(track->events().isEmpty());
    }

    void forwardPages()
    {
        NuvTrack *track = NuvTrack::instance();
        track->setEnterClassForwardPage(QString::fromUtf8("课程日历页面"));
        track->setCourseCalendarForwardPage("calendar");
        track->setCreateClassroomForwardPage("create");
        track->setQRCodeForwardPage("qr");
        track->setEnterChatForwardPage("chat");
        QCOMPARE(track->enterClassForwardPage(), QString::fromUtf8("课程日历页面"));
        QCOMPARE(track->courseCalendarForwardPage(), QString("calendar"));
        QCOMPARE(track->createClassroomForwardPage(), QString("create"));
        QCOMPARE(track->qrCodeForwardPage(), QString("qr"));
        QCOMPARE(track->enterChatForwardPage(), QString("chat"));
        track->setEnterClassForwardPage("search");
        QCOMPARE(track->enterClassForwardPage(), QString("search"));
        track->clear();
        QVERIFY(track->enterClassForwardPage().isEmpty());
        QVERIFY(track->enterChatForwardPage().isEmpty());
    }

    void tracksFromSeveralThreads()
    {
        std::vector<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            threads.push_back(QThread::create([t] {
                for (int i = 0; i < 50; ++i)
                    NuvTrack::instance()->track(QString("Worker%1").arg(t), {{"i", i}});
            }));
            threads.back()->start();
        }
        for (QThread *thread : threads) {
            QVERIFY(thread->wait(30000));
            delete thread;
        }
        const QList<NuvTrackEventPod> events = NuvTrack::instance()->events();
        QCOMPARE(events.size(), 200);
        // Each thread's events keep their order.
        QVector<int> next(4, 0);
        for (const NuvTrackEventPod &pod : events) {
            const int t = pod.event.mid(6).toInt();
            QCOMPARE(pod.params.value("i").toInt(), next[t]);
            ++next[t];
        }
    }
};

NUV_TEST_MAIN(TestNuvTrack)
#include "tst_nuvtrack.moc"

/*
 * Checks that the signals of ImSignalObject can be found and connected by their text signatures,
 * as string-based connect() does at run time. One test looks up signatures in the meta-object.
 * Another connects the shared bus to a BusReceiver, emits signals and compares the lines that the
 * receiver logged. The last one checks the RoomType registration and the enum numbers that appear
 * in those lines.
 */
#include "NuvCommon/imsignalobject.h"
#include "support/nuvtest.h"

#include <QMetaMethod>

// The receivers' side of the bus as the host writes it: string-based connections name each
// signal by its full signature, so a wrong argument type or order fails to connect here.
class BusReceiver : public QObject
{
    Q_OBJECT

public:
    // One line of text per received call, in order of arrival. Bus and receiver are used in one
    // thread, so the slots run inside emit and the list is complete as soon as the last emit
    // returns.
    QStringList calls;

public slots:
    // The log line shows the arguments by position, with bools as 0 or 1 and the room type as its
    // number. The brackets keep an empty text visible as "[]".
    void onStartupClassroom(quint64 schoolId, quint64 lessonId, quint64 courseId, RoomType roomType, bool a,
                            const QString &text, const QSharedPointer<OpaqueCommonPod> &pod, bool b)
    {
        // Chained arg() calls fill the lowest marker still present. A text that itself held a
        // marker such as %7 would be changed by a later value, so the texts passed in must be free
        // of them.
        calls << QString("startup %1 %2 %3 %4 %5 [%6] %7 %8")
                     .arg(schoolId).arg(lessonId).arg(courseId).arg(int(roomType)).arg(a).arg(text)
                     .arg(pod.isNull() ? "null" : "pod").arg(b);
    }
    // The ids arrive here as lesson, course, school, but in onStartupClassroom as school, lesson,
    // course. They are all quint64, and connect() compares types and not names, so a swapped pair
    // would still connect.
    void onStartupLocalClassroom(quint64 lessonId, quint64 courseId, quint64 schoolId, const QString &name,
                                 RoomType roomType, const QSharedPointer<OpaqueCommonPod> &pod)
    {
        calls << QString("local %1 %2 %3 %4 %5 %6")
                     .arg(lessonId).arg(courseId).arg(schoolId).arg(name).arg(int(roomType))
                     .arg(pod.isNull() ? "null" : "pod");
    }
    void onGuestStartupClassroom(quint64 schoolId, quint64 lessonId, quint64 courseId, const QString &visitor)
    {
        calls << QString("guest %1 %2 %3 %4").arg(schoolId).arg(lessonId).arg(courseId).arg(visitor);
    }
    // Shared by the five signals in lessonSignals. The line doesn't say which one fired; the order
    // of the lines and the fromType number have to tell.
    void onLesson(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType)
    {
        calls << QString("lesson %1 %2").arg(lesson.isNull() ? "null" : "lesson").arg(fromType);
    }
    // Takes both the playback and the study report signal, which the test tells apart by fromType
    // 5 and 9.
    void onLessonPod(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int fromType,
                     const QSharedPointer<OpaqueCommonPod> &pod)
    {
        calls << QString("lesson+pod %1 %2 %3")
                     .arg(lesson.isNull() ? "null" : "lesson").arg(fromType).arg(pod.isNull() ? "null" : "pod");
    }
    // The ClusterID stays unnamed and out of the log, yet it must be in the parameter list for the
    // slot signature to match. The two chat slots below do the same.
    void onCreatedCourseInfo(quint64 ms, const NuvEngine::ClusterID &) { calls << QString("created %1").arg(ms); }
    void onChatWith(const NuvEngine::ClusterID &, bool a, bool b, bool c, bool d)
    {
        calls << QString("chat %1 %2 %3 %4").arg(a).arg(b).arg(c).arg(d);
    }
    void onChatWithAndActive(const NuvEngine::ClusterID &, int mode, bool flag)
    {
        calls << QString("active %1 %2").arg(mode).arg(flag);
    }
    void onWeChatScanFollow() { calls << "wechat"; }
};

class TestImSignalObject : public QObject
{
    Q_OBJECT

private slots:
    void everySignalHasItsSignature_data()
    {
        QTest::addColumn<QString>("signature");
        // Written in Qt's normalized form: no spaces after commas, and const references given as
        // plain types. Names are matched letter by letter, so "singalPopupWeChatScanFollow" has to
        // keep this spelling for as long as the signal has it.
        const char *signatures[] = {
            "signalStartupClassroom(quint64,quint64,quint64,RoomType,bool,QString,QSharedPointer<OpaqueCommonPod>,bool)",
            "signalStartupLocalClassroom(quint64,quint64,quint64,QString,RoomType,QSharedPointer<OpaqueCommonPod>)",
            "signalGuestStartupClassroom(quint64,quint64,quint64,QString)",
            "signalEnterClassroom(QSharedPointer<NuvEngine::SnapshotLesson>,int)",
            "signalEnterPrepareClassroom(QSharedPointer<NuvEngine::SnapshotLesson>,int)",
            "signalViewClicked(QSharedPointer<NuvEngine::SnapshotLesson>,int)",
            "signalPlaybackClicked(QSharedPointer<NuvEngine::SnapshotLesson>,int,QSharedPointer<OpaqueCommonPod>)",
            "signalStudyReportClicked(QSharedPointer<NuvEngine::SnapshotLesson>,int,QSharedPointer<OpaqueCommonPod>)",
            "signalEvaluateClicked(QSharedPointer<NuvEngine::SnapshotLesson>,int)",
            "signalKeJianBanShuClicked(QSharedPointer<NuvEngine::SnapshotLesson>,int)",
            "setCreatedCourseInfo(quint64,NuvEngine::ClusterID)",
            "chatWith(NuvEngine::ClusterID,bool,bool,bool,bool)",
            "chatWithAndActive(NuvEngine::ClusterID,int,bool)",
            "singalPopupWeChatScanFollow()",
        };
        // The signature doubles as the row name, so a failing row names the signal concerned.
        for (const char *signature : signatures)
            QTest::newRow(signature) << QString::fromLatin1(signature);
    }

    void everySignalHasItsSignature()
    {
        QFETCH(QString, signature);
        const QMetaObject *meta = ImSignalObject::instance()->metaObject();
        // indexOfSignal() compares text, so the string goes through the same normalization that
        // the meta-object uses. A stray space would otherwise look like a missing signal.
        const QByteArray normalized = QMetaObject::normalizedSignature(signature.toLatin1().constData());
        const int index = meta->indexOfSignal(normalized.constData());
        // The index is -1 when no signal has this name with these argument types, which is also
        // the result if two different types change places.
        QVERIFY2(index >= 0, normalized.constData());
        QCOMPARE(meta->method(index).methodType(), QMetaMethod::Signal);
    }

    void signalsReachStringConnectedReceivers()
    {
        ImSignalObject *bus = ImSignalObject::instance();
        // Senders and receivers each fetch the bus for themselves, so a second object from
        // instance() would cut them off from one another.
        QCOMPARE(bus, ImSignalObject::instance());
        // A local object on a shared bus: when it is destroyed at the end of the test, QObject
        // drops its connections, so the bus keeps no link to it.
        BusReceiver receiver;
        // SIGNAL() yields plain text, which is why the signals can be held in an array and
        // connected in a loop. The spaces after the commas do no harm, as connect() normalizes the
        // signature when needed.
        const char *lessonSignals[] = {
            SIGNAL(signalEnterClassroom(QSharedPointer<NuvEngine::SnapshotLesson>, int)),
            SIGNAL(signalEnterPrepareClassroom(QSharedPointer<NuvEngine::SnapshotLesson>, int)),
            SIGNAL(signalViewClicked(QSharedPointer<NuvEngine::SnapshotLesson>, int)),
            SIGNAL(signalEvaluateClicked(QSharedPointer<NuvEngine::SnapshotLesson>, int)),
            SIGNAL(signalKeJianBanShuClicked(QSharedPointer<NuvEngine::SnapshotLesson>, int)),
        };
        // A string-based connect() with a wrong signature still compiles. It prints a warning and
        // returns a connection that converts to false, and QVERIFY turns that into a test failure.
        for (const char *signal : lessonSignals)
            QVERIFY(connect(bus, signal, &receiver, SLOT(onLesson(QSharedPointer<NuvEngine::SnapshotLesson>, int))));
        QVERIFY(connect(bus, SIGNAL(signalPlaybackClicked(QSharedPointer<NuvEngine::SnapshotLesson>, int, QSharedPointer<OpaqueCommonPod>)),
                        &receiver, SLOT(onLessonPod(QSharedPointer<NuvEngine::SnapshotLesson>, int, QSharedPointer<OpaqueCommonPod>))));
        QVERIFY(connect(bus, SIGNAL(signalStudyReportClicked(QSharedPointer<NuvEngine::SnapshotLesson>, int, QSharedPointer<OpaqueCommonPod>)),
                        &receiver, SLOT(onLessonPod(QSharedPointer<NuvEngine::SnapshotLesson>, int, QSharedPointer<OpaqueCommonPod>))));
        QVERIFY(connect(bus, SIGNAL(signalStartupClassroom(quint64, quint64, quint64, RoomType, bool, QString, QSharedPointer<OpaqueCommonPod>, bool)),
                        &receiver, SLOT(onStartupClassroom(quint64, quint64, quint64, RoomType, bool, QString, QSharedPointer<OpaqueCommonPod>, bool))));
        QVERIFY(connect(bus, SIGNAL(signalStartupLocalClassroom(quint64, quint64, quint64, QString, RoomType, QSharedPointer<OpaqueCommonPod>)),
                        &receiver, SLOT(onStartupLocalClassroom(quint64, quint64, quint64, QString, RoomType, QSharedPointer<OpaqueCommonPod>))));
        QVERIFY(connect(bus, SIGNAL(signalGuestStartupClassroom(quint64, quint64, quint64, QString)),
                        &receiver, SLOT(onGuestStartupClassroom(quint64, quint64, quint64, QString))));
        QVERIFY(connect(bus, SIGNAL(setCreatedCourseInfo(quint64, NuvEngine::ClusterID)),
                        &receiver, SLOT(onCreatedCourseInfo(quint64, NuvEngine::ClusterID))));
        QVERIFY(connect(bus, SIGNAL(chatWith(NuvEngine::ClusterID, bool, bool, bool, bool)),
                        &receiver, SLOT(onChatWith(NuvEngine::ClusterID, bool, bool, bool, bool))));
        QVERIFY(connect(bus, SIGNAL(chatWithAndActive(NuvEngine::ClusterID, int, bool)),
                        &receiver, SLOT(onChatWithAndActive(NuvEngine::ClusterID, int, bool))));
        QVERIFY(connect(bus, SIGNAL(singalPopupWeChatScanFollow()), &receiver, SLOT(onWeChatScanFollow())));

        // The largest quint64 is sent as the lesson id. Passed through a signed 64-bit type it
        // would be logged as -1.
        const quint64 big = 18446744073709551615ULL;
        const QSharedPointer<NuvEngine::SnapshotLesson> noLesson;
        const QSharedPointer<OpaqueCommonPod> noPod;
        // Traced into the log this gives "startup 1 18446744073709551615 3 3 0 [] null 1":
        // RoomTypeClass is the second 3, false is 0, the empty text is [] and the last true is 1.
        emit bus->signalStartupClassroom(1, big, 3, RoomTypeClass, false, QString(), noPod, true);
        emit bus->signalStartupLocalClassroom(11, 12, 13, "Lesson", RoomTypeLocal, noPod);
        emit bus->signalGuestStartupClassroom(21, 22, 23, "visitor");
        emit bus->signalEnterClassroom(noLesson, 16);
        emit bus->signalEnterPrepareClassroom(noLesson, 16);
        emit bus->signalViewClicked(noLesson, 16);
        emit bus->signalPlaybackClicked(noLesson, 5, noPod);
        emit bus->signalStudyReportClicked(noLesson, 9, noPod);
        emit bus->signalEvaluateClicked(noLesson, 17);
        emit bus->signalKeJianBanShuClicked(noLesson, 5);
        emit bus->singalPopupWeChatScanFollow();

        // One line for each of the eleven emits above, in the same order. An extra line would
        // point to a signal delivered twice, a missing one to a lost signal.
        QCOMPARE(receiver.calls, QStringList({
            "startup 1 18446744073709551615 3 3 0 [] null 1",
            "local 11 12 13 Lesson 1 null",
            "guest 21 22 23 visitor",
            "lesson null 16",
            "lesson null 16",
            "lesson null 16",
            "lesson+pod null 5 null",
            "lesson+pod null 9 null",
            "lesson null 17",
            "lesson null 5",
            "wechat",
        }));
    }

    void roomTypeIsRegistered()
    {
        // Queued connections look up argument types by name to copy them between threads. With the
        // name unknown to QMetaType they can't be set up, even though direct connections as used
        // above still work.
        QVERIFY(QMetaType::type("RoomType") != QMetaType::UnknownType);
        // The numbers are fixed here because the expected log lines depend on them: "local" shows
        // 1 and "startup" shows 3.
        QCOMPARE(int(RoomTypeLocal), 1);
        QCOMPARE(int(RoomTypeClass), 3);
    }
};

NUV_TEST_MAIN(TestImSignalObject)
#include "tst_imsignalobject.moc"

/*
 * Puts Extension's process-wide object pool through adding, removing, objects that die while still
 * in it, and walks on one thread while others change it. Since every test shares the one pool from
 * Extension::instance(), what a test leaves there would reach the next, so cleanup() empties it in
 * between. The last test reaches a classroom service through the pool by casting, then checks that
 * its signal carries the arguments unchanged.
 */
#include "extensionsystem/extension.h"
#include "NuvUtils/iclassroommgr.h"
#include "support/nuvtest.h"

#include <QReadLocker>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// A host's classroom service, as the host program would put it into the pool.
class HostClassRoomMgr : public IClassRoomMgr
{
    Q_OBJECT

public:
    using IClassRoomMgr::IClassRoomMgr;
};

// How the module looks the service up: first pool object that casts, under the read lock.
IClassRoomMgr *findClassRoomMgr()
{
    Extension *pool = Extension::instance();
    // The lock ends with this function, so the returned pointer stays good only as long as its
    // owner keeps the object alive.
    QReadLocker lock(pool->listLock());
    for (QObject *object : pool->allObjects()) {
        if (auto *manager = qobject_cast<IClassRoomMgr *>(object))
            return manager;
    }
    return nullptr;
}

} // namespace

class TestExtension : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, also when a failed check has returned from it
    // early.
    void cleanup()
    {
        // Leave the pool as each test found it.
        for (QObject *object : Extension::instance()->allObjects())
            Extension::instance()->removeObject(object);
    }

    void addAndRemoveInOrder()
    {
        Extension *pool = Extension::instance();
        QCOMPARE(pool, Extension::instance());
        // A spy records only from its construction on, so both must exist before the first
        // addObject().
        QSignalSpy added(pool, &Extension::objectAdded);
        QSignalSpy removing(pool, &Extension::aboutToRemoveObject);
        QObject a, b, c;
        pool->addObject(&a);
        pool->addObject(&b);
        pool->addObject(&c);
        pool->addObject(&b); // twice: no change
        pool->addObject(nullptr);
        // Five calls give three entries and three signals: the repeated b keeps its first place,
        // and null is neither stored nor announced.
        QCOMPARE(pool->allObjects(), QList<QObject *>({&a, &b, &c}));
        QCOMPARE(added.count(), 3);

        pool->removeObject(&b);
        QCOMPARE(pool->allObjects(), QList<QObject *>({&a, &c}));
        QCOMPARE(removing.count(), 1);
        QCOMPARE(removing.at(0).at(0).value<QObject *>(), &b);
        // Neither call finds its object, one never added and one already gone, so the signal count
        // stays at 1.
        QObject stranger;
        pool->removeObject(&stranger);
        pool->removeObject(&b);
        QCOMPARE(removing.count(), 1);
        QCOMPARE(pool->allObjects(), QList<QObject *>({&a, &c}));
    }

    void destroyedObjectsLeave()
    {
        Extension *pool = Extension::instance();
        QObject keep;
        auto gone = std::make_unique<QObject>();
        pool->addObject(&keep);
        pool->addObject(gone.get());
        QCOMPARE(pool->allObjects().size(), 2);
        // The object dies while still listed. No event loop runs before the next check, so the
        // pool has to drop it during the destruction itself.
        gone.reset();
        QCOMPARE(pool->allObjects(), QList<QObject *>({&keep}));

        // An object removed by hand and destroyed later does not touch the pool again.
        auto removed = std::make_unique<QObject>();
        pool->addObject(removed.get());
        pool->removeObject(removed.get());
        removed.reset();
        QCOMPARE(pool->allObjects(), QList<QObject *>({&keep}));
    }

    void objectDestroyedOnAnotherThreadLeaves()
    {
        Extension *pool = Extension::instance();
        QObject *object = nullptr;
        // The object is added and destroyed on the worker thread. Its address is kept for
        // comparison only and must not be dereferenced after the thread ends.
        QThread *worker = QThread::create([&] {
            auto local = std::make_unique<QObject>();
            object = local.get();
            pool->addObject(local.get());
        });
        worker->start();
        QVERIFY(worker->wait(10000));
        delete worker;
        // Shows that the worker really ran; with a null pointer the next check would pass without
        // testing anything.
        QVERIFY(object);
        QVERIFY(!pool->allObjects().contains(object));
        QVERIFY(pool->allObjects().isEmpty());
    }

    void walkUnderReadLockWhileOthersChangeThePool()
    {
        Extension *pool = Extension::instance();
        std::atomic<bool> stop{false};
        std::vector<QThread *> threads;
        for (int t = 0; t < 3; ++t) {
            // Each pass uses both ways out of the pool: the first object is removed by hand before
            // it dies, the second leaves through its destructor. Nothing remains at the end of a
            // pass.
            threads.push_back(QThread::create([&] {
                while (!stop) {
                    auto object = std::make_unique<QObject>();
                    pool->addObject(object.get());
                    if (object->objectName().isEmpty())
                        pool->removeObject(object.get());
                    auto dying = std::make_unique<QObject>();
                    pool->addObject(dying.get());
                }
            }));
            threads.back()->start();
        }
        for (int i = 0; i < 2000; ++i) {
            // Taken anew on each round, so the writers get their turn between walks. It must come
            // before allObjects(), or an object could die between listing and use.
            QReadLocker lock(pool->listLock());
            // Every object seen under the lock is alive while the lock is held.
            for (QObject *object : pool->allObjects())
                QVERIFY(object->metaObject() != nullptr);
        }
        // Must precede the waits, because the workers loop until they see it.
        stop = true;
        for (QThread *thread : threads) {
            QVERIFY(thread->wait(10000));
            delete thread;
        }
        QVERIFY(pool->allObjects().isEmpty());
    }

    void classRoomServiceIsFoundAcrossLibraries()
    {
        Extension *pool = Extension::instance();
        // Goes in first, so the lookup has to pass over an object that does not cast before it
        // reaches the service.
        QObject other;
        HostClassRoomMgr manager;
        pool->addObject(&other);
        QCOMPARE(findClassRoomMgr(), nullptr);
        pool->addObject(&manager);
        QCOMPARE(findClassRoomMgr(), static_cast<IClassRoomMgr *>(&manager));
        QVERIFY(manager.inherits("IClassRoomMgr"));

        // The spy listens on the pointer found through the pool while the signal is emitted on
        // manager itself, so a count of 1 ties the two together.
        QSignalSpy response(findClassRoomMgr(), &IClassRoomMgr::startupClassroomResponse);
        // The first value is 2^64 - 1, the largest quint64, which a narrower or signed type on the
        // way would not carry intact.
        emit manager.startupClassroomResponse(18446744073709551615ULL, 7, 2);
        QCOMPARE(response.count(), 1);
        QCOMPARE(response.at(0).at(0).toULongLong(), 18446744073709551615ULL);
        QCOMPARE(response.at(0).at(1).toULongLong(), 7ULL);
        QCOMPARE(response.at(0).at(2).toUInt(), 2u);
        // The signature the module connects to by name.
        QVERIFY(IClassRoomMgr::staticMetaObject.indexOfSignal("startupClassroomResponse(quint64,quint64,uint)") >= 0);
    }
};

NUV_TEST_MAIN(TestExtension)
#include "tst_extension.moc"

/*
 * Prepares engine data for timed runs and does the timing: synthetic students go in through the
 * fixture, then model reads, widget paints, key presses or a passed-in function are clocked with
 * QElapsedTimer. Setup stays outside the clocked span. Timing gathers the first and best figure of
 * repeated runs, and KeystrokeRuns builds on it by feeding in one mean per run.
 */
#include "benchsupport.h"

#include "support/fixtures/enginefixture.h"

#include "NuvCourseEngine/lessonlistener.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace NuvBench {

quint64 g_sink = 0;

void signIn(quint64 uid)
{
    NuvEngine::CoreEngine::registerMetaTypes();
    NuvEngine::ContactsEngine::registerMetaTypes();
    NuvTest::EngineFixture::signIn(uid);
}

QList<NuvEngine::LessonListener> addUnsortedStudents(const NuvTest::EngineFixture &fixture, quint64 courseId,
                                                     int count)
{
    NuvTest::ClusterBuilder cluster = fixture.cluster(courseId);
    QList<NuvEngine::LessonListener> students;
    for (int i = 0; i < count; ++i) {
        const quint64 uid = 1000 + quint64(i);
        // The multiplier 7919 is prime, so unless count is a multiple of it each remainder turns
        // up once and the names stay distinct. With count 500 they run 0000, 0419, 0338.
        cluster.member(uid, QStringLiteral("Student %1").arg((i * 7919) % count, 4, 10, QLatin1Char('0')));
        students.append(NuvTest::EngineFixture::listener(uid, NuvEngine::LessonRoleStudent));
    }
    cluster.add();
    return students;
}

void settle()
{
    // Handling one event may queue another, hence several rounds; none of them waits for events
    // still to come.
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

QVector<QModelIndex> childRows(const QAbstractItemModel &model)
{
    QVector<QModelIndex> rows;
    for (int g = 0; g < model.rowCount(); ++g) {
        const QModelIndex group = model.index(g, 0);
        for (int r = 0; r < model.rowCount(group); ++r)
            rows.append(model.index(r, 0, group));
    }
    return rows;
}

double timeRowRolesUs(const QAbstractItemModel &model, const QVector<QModelIndex> &rows, const QVector<int> &roles)
{
    QElapsedTimer timer;
    timer.start();
    for (const QModelIndex &row : rows) {
        for (int role : roles)
            g_sink += model.data(row, role).isValid() ? 1 : 0;
    }
    return double(timer.nsecsElapsed()) / 1000.0 / rows.size();
}

double timePaintMs(QWidget *widget, int paints)
{
    // Allocated before the clock starts and reused, so only rendering is measured.
    QPixmap target(widget->size());
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < paints; ++i)
        widget->render(&target);
    return double(timer.nsecsElapsed()) / 1e6 / paints;
}

void Timing::add(double ms)
{
    // A negative first means no run yet. Runs of 12, 8 and 9 ms leave first at 12 and best at 8.
    if (first < 0)
        first = ms;
    best = std::min(best, ms);
}

Timing timeRuns(int passes, const std::function<void()> &run)
{
    Timing timing;
    for (int p = 0; p < passes; ++p) {
        QElapsedTimer timer;
        timer.start();
        run();
        timing.add(double(timer.nsecsElapsed()) / 1e6);
    }
    return timing;
}

KeystrokeTiming timeKeystrokes(QLineEdit *edit, int keystrokes)
{
    KeystrokeTiming timing;
    edit->setFocus();
    edit->clear();
    // Delivers what focusing and clearing queued, so the first key is not charged for it.
    QCoreApplication::processEvents();
    double total = 0;
    for (int i = 0; i < keystrokes; ++i) {
        QElapsedTimer key;
        key.start();
        QTest::keyClick(edit, char('a' + i % 26));
        // Paints at once, where update() would leave the painting to the event loop, outside the
        // measurement.
        edit->repaint();
        const double ms = key.nsecsElapsed() / 1e6;
        total += ms;
        timing.slowest = std::max(timing.slowest, ms);
    }
    timing.mean = keystrokes > 0 ? total / keystrokes : 0;
    return timing;
}

void KeystrokeRuns::time(QLineEdit *edit)
{
    const KeystrokeTiming run = timeKeystrokes(edit, keystrokes);
    slowest = std::max(slowest, run.slowest);
    // Takes the run's mean, so mean.best is the lowest average, not the fastest key.
    mean.add(run.mean);
}

QString KeystrokeRuns::figures(double targetMs) const
{
    return QStringLiteral("keystroke in the name field, handled and painted: mean of %1 first %2 ms, best %3 ms, "
                          "slowest single %4 ms (target <= %5 ms)")
        .arg(keystrokes)
        .arg(mean.first, 0, 'f', 3)
        .arg(mean.best, 0, 'f', 3)
        .arg(slowest, 0, 'f', 3)
        .arg(targetMs);
}

} // namespace NuvBench

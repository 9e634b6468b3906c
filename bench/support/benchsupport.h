#pragma once

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QVector>

#include <functional>

namespace NuvEngine {
struct LessonListener;
}
namespace NuvTest {
class EngineFixture;
}

class QAbstractItemModel;
class QLineEdit;
class QWidget;

// The scaffolding every benchmark program shares, so that each one holds only its data and its
// measurements, and prints its figures alone on stdout.
namespace NuvBench {

// Keeps the answers of the timed calls alive, so that nothing is optimised away.
extern quint64 g_sink;

// Makes uid the signed-in user of the engines, their meta types registered first.
void signIn(quint64 uid);

// count students of the course, members of its cluster (uids from 1000) whose names come in no
// order, so that a sort has work to do; their listener records, in uid order.
QList<NuvEngine::LessonListener> addUnsortedStudents(const NuvTest::EngineFixture &fixture, quint64 courseId,
                                                     int count);

// Lets the engines deliver what a load asked for, outside the timing.
void settle();

// The rows below each top-level row (a group) of a two-level model.
QVector<QModelIndex> childRows(const QAbstractItemModel &model);

// data() of every role of every row, in microseconds per row.
double timeRowRolesUs(const QAbstractItemModel &model, const QVector<QModelIndex> &rows, const QVector<int> &roles);

// One render of the widget into a pixmap of its size, in milliseconds, the mean of some.
double timePaintMs(QWidget *widget, int paints);

// The first and the best of some runs, in milliseconds.
struct Timing
{
    double first = -1;
    double best = 1e12;

    void add(double ms);
};

Timing timeRuns(int passes, const std::function<void()> &run);

// Keystrokes typed into an emptied, focused field, each handled and painted, in milliseconds.
struct KeystrokeTiming
{
    double mean = 0;
    double slowest = 0;
};

KeystrokeTiming timeKeystrokes(QLineEdit *edit, int keystrokes);

// Runs of keystrokes in a form's name field: the mean of each run, first and best, and the
// slowest single keystroke of them all.
struct KeystrokeRuns
{
    explicit KeystrokeRuns(int keystrokesPerRun) : keystrokes(keystrokesPerRun) {}

    void time(QLineEdit *edit);
    // "keystroke in the name field, handled and painted: mean of ... (target <= ... ms)"
    QString figures(double targetMs) const;

    int keystrokes;
    Timing mean;
    double slowest = 0;
};

} // namespace NuvBench

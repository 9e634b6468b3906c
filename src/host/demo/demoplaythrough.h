#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QVector>

#include <functional>

class QAbstractButton;
class QTimer;
class QWidget;

// Plays every segment of the open playback window in turn, as a viewer who lets it run: the
// classroom list, then the camera list, then again from the first while time is left. A segment
// that plays is left to play to its end (the window goes on by itself within a list); one that
// fails or is locked by its watch-count rule is seen and left. Prints a line per segment and the
// program's resident memory after each round on standard output.
class DemoPlayThrough : public QObject
{
    Q_OBJECT
public:
    // done gets 0 once the rounds are over (at least one, more until seconds have passed), 1 when a
    // segment neither played nor failed in time, or the window went away.
    static void start(QObject *context, int seconds, const std::function<void(int)> &done);

    // The resident memory of this process in kB, 0 when unknown.
    static qint64 residentKb();

private:
    struct Segment
    {
        bool camera = false;
        int index = 0;
        int count = 0;
    };
    enum Phase { Choose, Settle, Play };

    DemoPlayThrough(QObject *context, int seconds, const std::function<void(int)> &done);
    void tick();
    void nextSegment();
    void finish(int code);
    void print(const QString &line) const;
    QAbstractButton *button(const Segment &segment) const;
    // The segment whose button is checked now.
    bool isChosen(const Segment &segment) const;

    QTimer *m_timer = nullptr;
    std::function<void(int)> m_done;
    qint64 m_limitMs = 0;
    QVector<Segment> m_order;
    int m_step = 0;
    int m_round = 0;
    Phase m_phase = Choose;
    QElapsedTimer m_clock;
    QElapsedTimer m_phaseClock;
    qint64 m_startKb = 0;
    int m_sourceSwitches = 0;
    // The form's source count when the host clicked the segment's button, -1 when it did not.
    int m_switchesAtChoice = -1;
};

/*
 * Drives the playback window through its segment buttons from a 100 ms timer and tells on standard
 * output what became of each segment. The constructor fixes the order of the run from the buttons
 * present at that moment. Each tick then looks up the window and its widgets afresh and moves a
 * state machine from Choose through Settle to Play; nextSegment() leads back to Choose. Progress
 * is judged from what the widgets show and from the number of source switches the player form has
 * signalled. A run ends in finish(), which hands on the exit code and deletes the object.
 */
#include "demoplaythrough.h"

#include "NuvWidgets/errorwidget.h"
#include "videolistdialog/videolistdialog.h"
#include "videoplaybackform/videoplaybackform.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int TickMs = 100;
// A load fails by itself after 30 s; beyond this a segment that shows nothing is a fault.
constexpr int SettleLimitMs = 45000;
// How much longer than its length a segment may take to end.
constexpr int EndMarginMs = 20000;

const char ClassroomBox[] = "groupBox_videoList";
const char CameraBox[] = "groupBox_camVideoList";

QList<QAbstractButton *> listButtons(QWidget *window, const char *box)
{
    // isHidden() asks about the box itself, so a box still counts while one of its parents is off
    // the screen. An absent or hidden box gives an empty list, and its segments are then not part
    // of the run.
    auto *group = window->findChild<QGroupBox *>(QLatin1String(box));
    if (!group || group->isHidden())
        return {};
    QList<QAbstractButton *> found;
    for (QPushButton *button : group->findChildren<QPushButton *>())
        found << button;
    // Sorted as numbers, so "10" comes after "9" and not after "1". A text that is no number
    // counts as 0 and goes first.
    std::sort(found.begin(), found.end(),
              [](QAbstractButton *a, QAbstractButton *b) { return a->text().toInt() < b->text().toInt(); });
    return found;
}

// Folds the parts from the left, so minutes:seconds and hours:minutes:seconds both work:
// "01:02:03" goes 1, then 1 * 60 + 2 = 62, then 62 * 60 + 3 = 3723 s, which gives 3723000 ms.
qint64 lengthMs(const QString &text)
{
    qint64 seconds = 0;
    for (const QString &part : text.split(QLatin1Char(':')))
        seconds = seconds * 60 + part.toLongLong();
    return seconds * 1000;
}

} // namespace

void DemoPlayThrough::start(QObject *context, int seconds, const std::function<void(int)> &done)
{
    // The context owns the new object as its parent, so a run is dropped without calling done when
    // the context goes first.
    new DemoPlayThrough(context, seconds, done);
}

qint64 DemoPlayThrough::residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // From "VmRSS:   51200 kB" mid(6) drops the label, trimmed() the blanks around the rest,
        // and the first word left is 51200.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

DemoPlayThrough::DemoPlayThrough(QObject *context, int seconds, const std::function<void(int)> &done)
    : QObject(context)
    , m_timer(new QTimer(this))
    , m_done(done)
    , m_limitMs(qint64(qMax(seconds, 0)) * 1000)
{
    VideoListDialog *window = VideoListDialog::instance();
    if (window) {
        const int classroom = listButtons(window, ClassroomBox).size();
        const int camera = listButtons(window, CameraBox).size();
        for (int i = 0; i < classroom; ++i)
            m_order.append({false, i, classroom});
        for (int i = 0; i < camera; ++i)
            m_order.append({true, i, camera});
        // A protected segment keeps the video before it until its token comes: a chosen segment has
        // settled only once the player form has begun a source (or its refusal) after the choice.
        if (auto *form = window->findChild<VideoPlaybackForm *>()) {
            connect(form, &VideoPlaybackForm::signalStateChanged, this, [this](EnPlayStatus status) {
                if (status == PlayStatusSourceSwitched)
                    ++m_sourceSwitches;
            });
        }
    }
    // m_clock spans the whole run and decides about further rounds; m_phaseClock is restarted by
    // the phases and measures their time limits.
    m_clock.start();
    m_phaseClock.start();
    m_startKb = residentKb();
    print(QStringLiteral("rss at start: %1 kB").arg(m_startKb));
    connect(m_timer, &QTimer::timeout, this, &DemoPlayThrough::tick);
    m_timer->start(TickMs);
    // Left to the event loop, so that start() has returned before done is called. The list is
    // empty when there is no window or when neither box offers a button.
    if (m_order.isEmpty())
        QTimer::singleShot(0, this, [this] { finish(1); });
}

void DemoPlayThrough::print(const QString &line) const
{
    // Flushed after each line, since output into a pipe or file is otherwise held back in blocks
    // and progress would show late.
    std::fprintf(stdout, "play-all: %s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

QAbstractButton *DemoPlayThrough::button(const Segment &segment) const
{
    // Looked up by index at each call instead of keeping pointers, which would dangle if the
    // window rebuilt its buttons. value() gives null for an index past the end.
    VideoListDialog *window = VideoListDialog::instance();
    return window ? listButtons(window, segment.camera ? CameraBox : ClassroomBox).value(segment.index) : nullptr;
}

bool DemoPlayThrough::isChosen(const Segment &segment) const
{
    QAbstractButton *own = button(segment);
    return own && own->isChecked();
}

void DemoPlayThrough::tick()
{
    VideoListDialog *window = VideoListDialog::instance();
    if (!window || !window->isVisible()) {
        print(QStringLiteral("the playback window went away"));
        finish(1);
        return;
    }
    // The reference stays valid through the tick because m_order is not changed after the
    // constructor.
    const Segment &segment = m_order.at(m_step);
    const QString name = QStringLiteral("%1 %2/%3")
                             .arg(segment.camera ? QStringLiteral("camera") : QStringLiteral("classroom"))
                             .arg(segment.index + 1)
                             .arg(segment.count);
    auto *duration = window->findChild<QLabel *>(QStringLiteral("label_duration"));
    auto *slider = window->findChild<QSlider *>(QStringLiteral("horizontalSlider"));
    auto *play = window->findChild<QPushButton *>(QStringLiteral("btn_play"));
    auto *error = window->findChild<ErrorWidget *>(QStringLiteral("errorWidget"));
    if (!duration || !slider || !play || !error) {
        finish(1);
        return;
    }
    // These three readings describe whatever the player form shows now, which may still be the
    // segment before. A slider at 0 does not count as playing, so a video that has loaded but not
    // moved yet keeps waiting.
    const bool failed = error->isVisible();
    const bool loaded = duration->text() != QLatin1String("00:00");
    const bool playing = loaded && play->property("showPause").toBool() && slider->value() > 0;

    switch (m_phase) {
    case Choose:
        // -1 tells Settle not to wait for a source switch: a segment that is already chosen gets
        // no click, for instance when the window went on to it by itself.
        m_switchesAtChoice = -1;
        if (!isChosen(segment)) {
            // Taken before the click, so that a switch signalled during the click counts too. With
            // 3 switches so far, Settle goes on waiting until the count is no longer 3.
            m_switchesAtChoice = m_sourceSwitches;
            if (QAbstractButton *own = button(segment))
                own->click();
        }
        m_phaseClock.restart();
        m_phase = Settle;
        return;
    case Settle:
        if (!isChosen(segment)) {
            print(name + QStringLiteral(": left before it settled"));
            finish(1);
        } else if (m_switchesAtChoice >= 0 && m_sourceSwitches == m_switchesAtChoice) {
            // While the count stands still, the branches below must not run: they would take the
            // error page or the length of the segment before for this one's.
            if (m_phaseClock.elapsed() > SettleLimitMs) {
                print(name + QStringLiteral(": the player never took it"));
                finish(1);
            }
        } else if (failed) {
            // An error page is a result like any other; the run goes on and can still end with 0.
            print(name + QStringLiteral(": error page: ") + error->errorHint().simplified());
            nextSegment();
        } else if (loaded && window->isPlayForbidden()) {
            print(name + QStringLiteral(": loaded, locked by its watch-count rule, ") + duration->text());
            nextSegment();
        } else if (playing) {
            print(name + QStringLiteral(": playing, ") + duration->text());
            // Restarted so that the limit in Play counts from the start of playing and not from
            // the choice.
            m_phaseClock.restart();
            m_phase = Play;
        } else if (m_phaseClock.elapsed() > SettleLimitMs) {
            print(name + QStringLiteral(": neither played nor failed"));
            finish(1);
        }
        return;
    case Play:
        // The window goes on to the next of the list by itself; after the last it stops at the end.
        if (!isChosen(segment) || failed
            || (slider->value() >= slider->maximum() && !play->property("showPause").toBool())) {
            // A segment is over when another button is checked, when the error page shows, or when
            // the slider is at its maximum and the play button no longer offers pause. A stop in
            // the middle meets none of these and runs into the limit below.
            print(name + (failed ? QStringLiteral(": error page while playing: ") + error->errorHint().simplified()
                                 : QStringLiteral(": ended")));
            nextSegment();
        } else if (m_phaseClock.elapsed() > lengthMs(duration->text()) + EndMarginMs) {
            print(name + QStringLiteral(": did not end"));
            // For a duration of "00:10" this is reached once more than 10000 + 20000 = 30000 ms
            // have passed since playing began.
            finish(1);
        }
        return;
    }
}

void DemoPlayThrough::nextSegment()
{
    m_phase = Choose;
    if (++m_step < m_order.size())
        return;
    ++m_round;
    const qint64 kb = residentKb();
    // A negative difference brings its own minus sign, so only the plus has to be added.
    print(QStringLiteral("round %1 done after %2 s: rss %3 kB (%4%5 kB since the start)")
              .arg(m_round)
              .arg(m_clock.elapsed() / 1000)
              .arg(kb)
              .arg(kb >= m_startKb ? QStringLiteral("+") : QString())
              .arg(kb - m_startKb));
    // Time is checked only between rounds, so a round once begun is played through. With rounds of
    // 25 s and a limit of 60 s the run ends after the third, at 75 s; a limit of 0 gives one
    // round.
    if (m_clock.elapsed() >= m_limitMs) {
        finish(0);
        return;
    }
    m_step = 0;
}

void DemoPlayThrough::finish(int code)
{
    // Stopped first, so that no tick comes in between if done runs an event loop of its own.
    m_timer->stop();
    if (m_done)
        m_done(code);
    // finish() is reached from tick(), which still runs on this object, so deletion has to wait
    // for the event loop.
    deleteLater();
}

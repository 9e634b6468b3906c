#pragma once

#include <QString>

#include <functional>

class QWidget;
struct SampleDataPod;

// The playback window of the data set's recorded lessons, opened as the course main page opens it
// when its playback button is pressed: "playback" on the first lesson that may play, and
// "playback-locked" on the first one whose watch-count rule locks the player.
class DemoPlayback
{
public:
    static bool isEntry(const QString &name);
    // The lesson of the entry; 0 when the data set has none.
    static quint64 lessonOf(const QString &name, const SampleDataPod &data);
    // Presses the page's playback action for the lesson; shown gets the window once it shows and its
    // first video has loaded (or failed), null when it did not open in time.
    static void open(quint64 lessonId, QWidget *page, const std::function<void(QWidget *)> &shown);

private:
    DemoPlayback() = delete;
};

#pragma once

#include <QString>

#include <functional>

class QWidget;

// The player form alone, 798 by 444 as in the playback window, playing a file or address; no
// page of the host opens it.
class DemoPlayerForm
{
public:
    // The silent 10 s clip the build makes.
    static QString builtInClip();
    // Shows the form playing the media. When shown is given, it gets the form once the video has
    // played a second, or once the form shows its error page (at the latest after some seconds).
    static QWidget *open(const QString &media, bool offscreen, const std::function<void(QWidget *)> &shown);

private:
    DemoPlayerForm() = delete;
};

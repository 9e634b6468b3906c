#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Frameless top-level windows: the window loses the system frame, a press in its title strip
// (the top titleBarHeight pixels) moves it, a double click there maximises or restores it.
class FramelessManager : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        int titleBarHeight = 0;
        // The window may not be maximised by a double click on its title strip.
        bool banDoubleClickMaximize = false;
        // The window may be resized at its edges (left to the window system here).
        bool resizable = true;
    };

    static FramelessManager *instance();

    // Makes sure the widget has its window handle (a native window) and is frameless.
    static void createWindowHandle(QWidget *widget);
    // Takes the window in; a second call replaces its options. Nothing for a null window.
    static void addWindow(QWindow *window, const Options &options);
    // The options of a window taken in (default options when it is not).
    static Options options(const QWindow *window);
    static bool hasWindow(const QWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FramelessManager() = default;

    QHash<const QWindow *, Options> m_windows;
};

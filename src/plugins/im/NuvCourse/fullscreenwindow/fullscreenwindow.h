#pragma once

#include <QPointer>
#include <QWidget>

class QCloseEvent;
class QEvent;
class QResizeEvent;
class WidgetContainer;

// Borrows the widget of a container and shows it full screen over the container's window, which
// it hides; destroying the window gives the widget back and shows that window again. The window
// never leaves full screen by itself: it announces the wish with exitFullscreen and whoever made
// it destroys it.
class FullScreenWindow : public QWidget
{
    Q_OBJECT

public:
    FullScreenWindow(WidgetContainer *source, QWidget *parent);
    ~FullScreenWindow() override;

    // Set, the destructor gives nothing back: the widget is handed to the caller (parentless and
    // hidden) and the source's window stays hidden.
    void setSkipRestore(bool skip);

signals:
    void exitFullscreen();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    WidgetContainer *m_container = nullptr;
    // The container the widget came from; it may go first (its window closed meanwhile).
    QPointer<WidgetContainer> m_source;
    bool m_skipRestore = false;
};

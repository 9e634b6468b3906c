/*
 * Moves the widget of a source container into a container of its own, goes full screen and hides
 * the source's window. Esc, a change of the window state and a close request all end in
 * exitFullscreen, and the destructor undoes the move. The source is tracked weakly, so the
 * destructor can tell whether there is still a place to return the widget to.
 */
#include "fullscreenwindow.h"

#include "widgetcontainer/widgetcontainer.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QKeySequence>
#include <QResizeEvent>

FullScreenWindow::FullScreenWindow(WidgetContainer *source, QWidget *parent)
    : QWidget(parent)
    , m_container(new WidgetContainer(this))
    , m_source(source)
{
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowCloseButtonHint | Qt::WindowFullscreenButtonHint));
    // Both corners are inclusive: a source 800 wide has its right corner at x 799, and QRect makes
    // that 800 again.
    const QRect geometry(m_source->mapToGlobal(m_source->rect().topLeft()),
                         m_source->mapToGlobal(m_source->rect().bottomRight()));

    auto *escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &FullScreenWindow::exitFullscreen);
    addAction(escape);

    m_container->setWidget(m_source->widget());

    setGeometry(geometry);
    show();
    showFullScreen();
    m_source->window()->hide();
}

FullScreenWindow::~FullScreenWindow()
{
    if (m_skipRestore) {
        // Left in our container the widget would die with this window while its owner still
        // points at it: hand it over unparented instead.
        m_container->setWidget(nullptr);
        return;
    }
    if (!m_source) {
        // Nobody to give it back to: the widget goes with this window.
        hide();
        return;
    }
    m_source->setWidget(m_container->widget());
    m_source->window()->show();
    hide();
}

void FullScreenWindow::setSkipRestore(bool skip)
{
    m_skipRestore = skip;
}

void FullScreenWindow::resizeEvent(QResizeEvent *event)
{
    // The window has no layout, so the container has to follow its size here.
    m_container->setGeometry(0, 0, width(), height());
    QWidget::resizeEvent(event);
}

void FullScreenWindow::changeEvent(QEvent *event)
{
    // The constructor's own showFullScreen raises this event too, but before a caller can connect
    // to the signal.
    if (event->type() == QEvent::WindowStateChange) {
        emit exitFullscreen();
        return;
    }
    QWidget::changeEvent(event);
}

void FullScreenWindow::closeEvent(QCloseEvent *event)
{
    emit exitFullscreen();
    QWidget::closeEvent(event);
}

/*
 * Keeps one table of windows and their options and watches those windows through a single event
 * filter. addWindow fills the table, eventFilter looks up the options for each event, and a
 * window's destruction removes its entry.
 */
#include "framelessmanager.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

FramelessManager *FramelessManager::instance()
{
    static FramelessManager *manager = new FramelessManager;
    return manager;
}

void FramelessManager::createWindowHandle(QWidget *widget)
{
    if (!widget)
        return;
    widget->setWindowFlag(Qt::FramelessWindowHint, true);
    // Asking for the id makes Qt create the native window, which gives the widget the handle that
    // addWindow takes.
    widget->winId();
}

void FramelessManager::addWindow(QWindow *window, const Options &options)
{
    if (!window)
        return;
    FramelessManager *manager = instance();
    // The filter and the destroyed connection are set up once per window; a repeated call only
    // replaces the options below.
    if (!manager->m_windows.contains(window)) {
        window->installEventFilter(manager);
        connect(window, &QObject::destroyed, manager,
                [manager, window] { manager->m_windows.remove(window); });
    }
    manager->m_windows.insert(window, options);
}

FramelessManager::Options FramelessManager::options(const QWindow *window)
{
    return instance()->m_windows.value(window);
}

bool FramelessManager::hasWindow(const QWindow *window)
{
    return instance()->m_windows.contains(window);
}

bool FramelessManager::eventFilter(QObject *watched, QEvent *event)
{
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window || !m_windows.contains(window))
        return false;
    const Options options = m_windows.value(window);
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The strip covers y from 0 up to, but not including, titleBarHeight: with 40, y = 39 counts
    // and y = 40 does not. A height of 0 leaves no strip.
    if (mouse->button() != Qt::LeftButton || mouse->localPos().y() >= options.titleBarHeight)
        return false;
    // Buttons of the title strip take their own clicks.
    if (auto *widgetWindow = QWidget::find(window->winId())) {
        if (QWidget *child = widgetWindow->childAt(mouse->pos())) {
            if (child->inherits("QAbstractButton"))
                return false;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (!options.banDoubleClickMaximize)
            window->setWindowState(window->windowStates() & Qt::WindowMaximized ? Qt::WindowNoState
                                                                               : Qt::WindowMaximized);
        // Every path returns false, so the window still receives the event after the manager has
        // acted on it.
        return false;
    }
    window->startSystemMove();
    return false;
}

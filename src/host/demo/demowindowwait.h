#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Waits for the window that an entry opens over the page, by the window's own show event, and
// hands it on once it has had a moment to load what it shows (a class form: once its model has
// filled it). No bound that a busy machine could outrun: only a real hang, LastResortMs without
// the window, hands on null. With pressAddLesson, the page's add-lesson button is pressed as soon
// as it shows, as a user would. Deletes itself when done (or with the page).
class DemoWindowWait : public QObject
{
public:
    static constexpr int LastResortMs = 60000;

    static void start(QWidget *page, bool pressAddLesson, std::function<void(QWidget *)> shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DemoWindowWait(QWidget *page, bool pressAddLesson, std::function<void(QWidget *)> shown);
    // A window of the forms has shown: it settles, then waits for its form to be filled.
    void take(QWidget *window);
    void whenFilled(int waitedMs);
    void done(QWidget *window);
    static bool isFormWindow(QWidget *widget);
    static bool isAddLessonButton(QObject *object);

    QPointer<QWidget> m_page;
    QPointer<QWidget> m_window;
    bool m_pressAddLesson = false;
    bool m_finished = false;
    std::function<void(QWidget *)> m_shown;
};

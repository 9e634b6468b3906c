#include "demowindowwait.h"

#include "Model/CreateClassModel/createclassservicemodel.h"
#include "sharepopups/sharedtypewidget.h"

#include "NuvWidgets/nuvcustomnormaldialog.h"
#include "NuvWidgets/nuvcustomnormalwindow.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

// Long enough for the covers, the course heads and the classroom rules of a window that has
// shown to arrive: what the picture shows, not whether the window opened.
constexpr int SettleMs = 800;
// A class form's model fills it from its requests; it has no signal of its own for that.
constexpr int FillPollMs = 50;

} // namespace

void DemoWindowWait::start(QWidget *page, bool pressAddLesson, std::function<void(QWidget *)> shown)
{
    new DemoWindowWait(page, pressAddLesson, std::move(shown));
}

DemoWindowWait::DemoWindowWait(QWidget *page, bool pressAddLesson, std::function<void(QWidget *)> shown)
    : QObject(page)
    , m_page(page)
    , m_pressAddLesson(pressAddLesson)
    , m_shown(std::move(shown))
{
    qApp->installEventFilter(this);
    QTimer::singleShot(LastResortMs, this, [this] {
        if (!m_window)
            done(nullptr);
    });
    // What showed before the wait began (from the event loop: the entry opens after this).
    QTimer::singleShot(0, this, [this] {
        if (m_finished || m_window)
            return;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && isFormWindow(top)) {
                take(top);
                return;
            }
        }
        if (m_pressAddLesson && m_page) {
            for (QPushButton *button : m_page->findChildren<QPushButton *>(QStringLiteral("btn_addLesson"))) {
                if (button->isVisible()) {
                    m_pressAddLesson = false;
                    button->click();
                    return;
                }
            }
        }
    });
}

bool DemoWindowWait::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || m_finished)
        return false;
    if (m_pressAddLesson && isAddLessonButton(watched)) {
        m_pressAddLesson = false;
        // Pressed from the event loop, not inside its show event.
        const QPointer<QPushButton> button(static_cast<QPushButton *>(watched));
        QTimer::singleShot(0, this, [button] {
            if (button && button->isVisible())
                button->click();
        });
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!m_window && widget && widget->isWindow() && isFormWindow(widget))
        take(widget);
    return false;
}

void DemoWindowWait::take(QWidget *window)
{
    m_window = window;
    qApp->removeEventFilter(this);
    QTimer::singleShot(SettleMs, this, [this] { whenFilled(0); });
}

void DemoWindowWait::whenFilled(int waitedMs)
{
    if (!m_window) {
        done(nullptr);
        return;
    }
    const auto *model = m_window->findChild<CreateClassServiceModel *>();
    if (model && !model->isViewFilled() && waitedMs < LastResortMs) {
        QTimer::singleShot(FillPollMs, this, [this, waitedMs] { whenFilled(waitedMs + FillPollMs); });
        return;
    }
    done(m_window);
}

void DemoWindowWait::done(QWidget *window)
{
    if (m_finished)
        return;
    m_finished = true;
    qApp->removeEventFilter(this);
    deleteLater();
    if (m_shown)
        m_shown(window);
}

bool DemoWindowWait::isFormWindow(QWidget *widget)
{
    return qobject_cast<NuvCustomNormalDialog *>(widget) || qobject_cast<NuvCustomNormalWindow *>(widget)
           || qobject_cast<SharedTypeWidget *>(widget);
}

bool DemoWindowWait::isAddLessonButton(QObject *object)
{
    return object->objectName() == QLatin1String("btn_addLesson") && qobject_cast<QPushButton *>(object);
}

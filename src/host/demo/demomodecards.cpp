/*
 * Builds a window that shows both designs of the classroom-mode selector with the same sample
 * values, and a button for the recording tip. The selectors, captions, button and tip are created
 * with the window as parent, and the window deletes itself on close, so the caller must not keep
 * the returned pointer beyond that.
 */
#include "demomodecards.h"

#include "classroommodewidget/classroommodeselectwidget.h"
#include "classroommodewidget/classroommodeselectwidgetnew.h"
#include "recordteachercamerainfowidget/recordteachercamerainfowidget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Sample values as a school's classroom settings would give them.
void fill(ClassroomModeSelectBase *selector)
{
    // Works through the common base class, so both designs get identical values and can be
    // compared.
    selector->setlimitTimeLabelText(ClassroomModeOnline, 45 * 60);
    selector->setOnStageCountLabelText(ClassroomModeOnline, 7);
    selector->setlimitTimeLabelText(ClassroomModeSmart, 40 * 60);
    selector->setOnStageCountLabelText(ClassroomModeSmart, 1);
    selector->setSelectClassroomMode(ClassroomModeOnline);
}

} // namespace

QWidget *DemoModeCards::open(QWidget *parent, bool offScreen)
{
    auto *window = new QWidget(parent, Qt::Window);
    window->setObjectName(QStringLiteral("demoModeCardsWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Has to be set before show(): the window is then laid out and counts as visible, but does not
    // appear on the screen.
    window->setAttribute(Qt::WA_DontShowOnScreen, offScreen);
    window->setWindowTitle(QStringLiteral("Classroom-mode cards"));
    // The rule selects by object name, so the white background does not spread to the child
    // widgets; it must match the name set above.
    window->setStyleSheet(QStringLiteral("#demoModeCardsWindow{background:#FFFFFF;}"));

    auto *first = new ClassroomModeSelectWidget(window);
    auto *second = new ClassroomModeSelectWidgetNew(window);
    fill(first);
    fill(second);
    auto *tipButton = new QPushButton(QStringLiteral("Recording the teacher's camera..."), window);
    // The tip belongs to the window and is shown again on each click.
    auto *tip = new RecordTeacherCameraInfoWidget(window);
    QObject::connect(tipButton, &QPushButton::clicked, tip, [tipButton, tip] {
        // Computed on each click, since the window may have moved. The point is the middle of the
        // button's right edge: for a button of 200×30 it is (200, 15), mapped to the screen.
        tip->showAt(tipButton->mapToGlobal(QPoint(tipButton->width(), tipButton->height() / 2)));
    });

    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(8);
    layout->addWidget(caption(QStringLiteral("First design"), window));
    // The alignment keeps this selector at its own width, while the second one stretches with the
    // window.
    layout->addWidget(first, 0, Qt::AlignLeft);
    layout->addSpacing(12);
    layout->addWidget(caption(QStringLiteral("Second design"), window));
    layout->addWidget(second);
    layout->addSpacing(12);
    layout->addWidget(tipButton, 0, Qt::AlignLeft);
    // The height comes from the filled layout, so this follows the last addWidget().
    window->resize(560, window->sizeHint().height());
    window->show();
    return window;
}

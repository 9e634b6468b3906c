// Times the meeting form's conferee list as its presenter rebuilds it for a school that allows
// 249 conferees: the add cell and 249 member cells, each with its round avatar and elided name,
// put into the list after it was emptied, the form and the dialog fitted to the rows, and the
// dialog painted. Then the date editor's calendar popup opened by a press into the date, shown
// and painted, and the same for a new editor whose popup is built first. Prints the first pass and
// the best of the passes. Targets: 100 ms for the list, 20 ms for opening the popup.
// Run: bench_meeting [passes]

#include "meeting/customermeetingcalendarwidget.h"
#include "meeting/meetingcreatedialog.h"
#include "meeting/meetingcreatewidget.h"
#include "meeting/meetingdateedit.h"
#include "meeting/meetingiconlistwidget.h"
#include "meeting/meetingiconlistwidgetitem.h"

#include "support/benchapplication.h"
#include "support/benchsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTextStream>
#include <QVector>

namespace {

constexpr double ListTargetMs = 100.0;
constexpr double PopupTargetMs = 20.0;
constexpr int Members = 249;

// Avatars as the avatar manager hands them out: one picture per member, of a camera's size.
QVector<QPixmap> memberAvatars(int count)
{
    QVector<QPixmap> avatars;
    avatars.reserve(count);
    for (int i = 0; i < count; ++i) {
        QPixmap avatar(120, 120);
        avatar.fill(QColor::fromHsv((i * 37) % 360, 120, 220));
        QPainter painter(&avatar);
        painter.setPen(Qt::white);
        painter.drawText(avatar.rect(), Qt::AlignCenter, QString::number(i));
        avatars.append(avatar);
    }
    return avatars;
}

void rebuildConferees(MeetingCreateWidget *form, MeetingIconListWidget *list, const QVector<QPixmap> &avatars)
{
    list->clearMeetingItems();
    list->addMeetingItem(QPixmap(QStringLiteral(":image/btn_add_friends.png")), qtTrId("ID_Add_lesson"), false);
    for (int i = 0; i < avatars.size(); ++i) {
        MeetingIconListWidgetItem *cell =
            list->addMeetingItem(avatars.at(i), QStringLiteral("Conferee with a long name %1").arg(i), true);
        cell->setUid(100000 + quint64(i));
    }
    form->updateForSize();
}

} // namespace

int main(int argc, char *argv[])
{
    const NuvBench::Application app(argc, argv);
    const int passes = app.passes(5);
    QTextStream out(stdout);
    const QVector<QPixmap> avatars = memberAvatars(Members);

    MeetingCreateDialog dialog;
    MeetingCreateWidget *form = dialog.createWidget();
    auto *list = form->findChild<MeetingIconListWidget *>(QStringLiteral("confereeListWidget"));
    auto *dateEdit = form->findChild<MeetingDateEdit *>(QStringLiteral("dateEdit"));
    if (!list || !dateEdit) {
        out << "bench_meeting: the form has no conferee list or date editor\n";
        return 1;
    }
    dateEdit->setMinimumDate(QDate::currentDate());
    dateEdit->setDate(QDate::currentDate().addDays(1));
    dialog.show();
    NuvBench::settle();

    NuvBench::Timing rebuild;
    for (int pass = 0; pass < passes; ++pass) {
        // The event loop is idle when the user's pick comes back.
        NuvBench::settle();
        QElapsedTimer timer;
        timer.start();
        rebuildConferees(form, list, avatars);
        // The emptied cells go, and the dialog is painted with the new ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QPixmap painted = dialog.grab();
        rebuild.add(timer.nsecsElapsed() / 1e6);
        NuvBench::g_sink += quint64(painted.width()) + quint64(list->meetingItemCount());
    }

    NuvBench::Timing popup;
    QLineEdit *text = dateEdit->findChild<QLineEdit *>();
    CustomerMeetingCalendarWidget *calendar = dateEdit->popup();
    for (int pass = 0; pass < passes; ++pass) {
        calendar->hide();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        const QPoint at(10, text->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, text->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(text, &press);
        const QPixmap painted = calendar->grab();
        popup.add(timer.nsecsElapsed() / 1e6);
        NuvBench::g_sink += quint64(painted.width()) + (calendar->isVisible() ? 1 : 0);
        QMouseEvent release(QEvent::MouseButtonRelease, at, text->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(text, &release);
    }

    // A new editor, its popup built, then opened the same way.
    NuvBench::Timing built;
    for (int pass = 0; pass < passes; ++pass) {
        QElapsedTimer timer;
        timer.start();
        auto *fresh = new MeetingDateEdit(form);
        fresh->setMinimumDate(QDate::currentDate());
        fresh->show();
        fresh->showCalendarPopup(true);
        const QPixmap painted = fresh->popup()->grab();
        built.add(timer.nsecsElapsed() / 1e6);
        NuvBench::g_sink += quint64(painted.width());
        delete fresh;
    }

    out << "bench_meeting: conferee list of " << Members + 1 << " cells rebuilt, fitted and painted: first "
        << QString::number(rebuild.first, 'f', 2) << " ms, best of " << passes << " "
        << QString::number(rebuild.best, 'f', 2) << " ms (target <= " << ListTargetMs << " ms)\n";
    out << "bench_meeting: calendar popup opened by a press into the date, shown and painted: first "
        << QString::number(popup.first, 'f', 2) << " ms, best of " << passes << " "
        << QString::number(popup.best, 'f', 2) << " ms (target <= " << PopupTargetMs << " ms)\n";
    out << "bench_meeting: a new date editor with its popup built, opened and painted: first "
        << QString::number(built.first, 'f', 2) << " ms, best of " << passes << " "
        << QString::number(built.best, 'f', 2) << " ms\n";
    return rebuild.best <= ListTargetMs && popup.best <= PopupTargetMs ? 0 : 2;
}

// Times the new-style create-class form as the course page opens it: the container built, shown
// and ready (its style sheet read on the worker pool and applied), filled as the presenter fills
// it; then one keystroke in the class-name field, handled and painted. Prints the first pass and
// the best of the passes. Targets: 100 ms for the form, 2 ms for a keystroke.
// Run: bench_createclassform [passes]

#include "View/LMSCreateClassViewNew/lmscreateclassleftpartviewnew.h"
#include "View/LMSCreateClassViewNew/lmscreateclassviewnew.h"

#include "NuvWidgets/nuvcustomlineeditwithtip.h"
#include "support/benchapplication.h"
#include "support/benchsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace {

constexpr double FormTargetMs = 100.0;
constexpr double KeyTargetMs = 2.0;
constexpr int Keystrokes = 40;

void fill(LMSCreateClassLeftPartViewNew *form)
{
    const QDateTime start(QDate::currentDate().addDays(1), QTime(10, 0));
    form->setClassName(QStringLiteral("Fractions"));
    form->setStartDateTime(start);
    form->updateDateTimeText(start, false);
    form->setDurationRange(15 * 60, 6 * 3600);
    form->setDefaultDuration(2700, false, start.toSecsSinceEpoch());
    form->setTeacherText(QStringLiteral("Ada Park"), QPixmap());
    form->setStudentText(QStringLiteral("Maths 5B"), {}, {}, true);
    NuvEngine::UnitInfoList units;
    for (int i = 1; i <= 8; ++i)
        units << NuvEngine::UnitInfoPtr(new NuvEngine::UnitInfo{quint64(i), QStringLiteral("Unit %1").arg(i)});
    form->setUnitList(units);
    form->setCurrentUnit(QStringLiteral("Unit 1"));
    form->setSeatNumList({Org::SeatDetailResponsePod(0, 0, 0, QStringLiteral("1V0")),
                          Org::SeatDetailResponsePod(6, 0, 0, QStringLiteral("1V6"))},
                         {Org::SeatDetailResponsePod(12, 0, 0, QStringLiteral("1V12"))});
    form->setCurrentSeatNum(QStringLiteral("1V6"));
    form->updateSeatNumLabel(QStringLiteral("1V6"), QStringLiteral("1V6"));
    form->resizeSeatNumPopup(true);
}

} // namespace

int main(int argc, char *argv[])
{
    const NuvBench::Application app(argc, argv);
    const int passes = app.passes(20);
    QTextStream out(stdout);

    NuvBench::Timing form;
    NuvBench::KeystrokeRuns keystroke(Keystrokes);
    for (int pass = 0; pass < passes; ++pass) {
        QElapsedTimer timer;
        timer.start();
        auto view = std::make_unique<LMSCreateClassViewNew>();
        view->resize(578, 720);
        view->show();
        const QFuture<void> ready = view->getUIInitializedFuture();
        while (!ready.isFinished() && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!ready.isFinished()) {
            out << "bench_createclassform: the form did not become ready\n";
            return 1;
        }
        fill(view->getLeftPartView());
        view->repaint();
        form.add(timer.nsecsElapsed() / 1e6);

        keystroke.time(view->findChild<NuvCustomLineEditWithTip *>(QStringLiteral("lineEditCourseName")));
    }
    out << "bench_createclassform: container built, shown, ready and filled: first "
        << QString::number(form.first, 'f', 2) << " ms, best of " << passes << " " << QString::number(form.best, 'f', 2)
        << " ms (target <= " << FormTargetMs << " ms)\n";
    out << "bench_createclassform: " << keystroke.figures(KeyTargetMs) << "\n";
    return form.best <= FormTargetMs && keystroke.mean.best <= KeyTargetMs ? 0 : 2;
}

#pragma once

#include "View/LMSCreateClassViewNew/lmscreateclassleftpartviewnew.h"
#include "View/LMSCreateClassViewNew/lmscreateclassviewnew.h"

#include "NuvWidgets/nuvlistview.h"

#include <QAbstractItemModel>
#include <QtTest>
#include <QWidget>

#include <memory>

// The new-style form as the course page shows it: inside its container, in a window of the
// dialog's size, ready (style sheet applied). Widgets are found by the object names the style
// sheet selects; the popups are children of the container.
class CreateClassFormFixture
{
public:
    explicit CreateClassFormFixture(bool show = true)
        : container(new LMSCreateClassViewNew)
    {
        container->resize(578, 720);
        if (show) {
            container->show();
            exposed = QTest::qWaitForWindowExposed(container.get());
        }
    }

    LMSCreateClassLeftPartViewNew *form() const { return container->getLeftPartView(); }

    bool waitReady() const
    {
        return QTest::qWaitFor([this] { return form()->getUIInitializedFuture().isFinished(); }, 5000);
    }

    // The first widget of the name and class below root (the container by default).
    template <typename T = QWidget>
    T *child(const char *name, QObject *root = nullptr) const
    {
        return (root ? root : container.get())->findChild<T *>(QLatin1String(name));
    }

    // The seat rows the samples offer: 1V0, 1V6, 1V12 usable, 1V16 not.
    static QVector<Org::SeatDetailResponsePod> usableSeats()
    {
        return {Org::SeatDetailResponsePod(0, 0, 0, QStringLiteral("1V0")),
                Org::SeatDetailResponsePod(6, 0, 0, QStringLiteral("1V6")),
                Org::SeatDetailResponsePod(12, 0, 0, QStringLiteral("1V12"))};
    }
    static QVector<Org::SeatDetailResponsePod> unusableSeats()
    {
        return {Org::SeatDetailResponsePod(16, 0, 0, QStringLiteral("1V16"))};
    }
    static NuvEngine::UnitInfoList units(const QStringList &names)
    {
        NuvEngine::UnitInfoList list;
        quint64 id = 1;
        for (const QString &name : names)
            list << NuvEngine::UnitInfoPtr(new NuvEngine::UnitInfo{id++, name});
        return list;
    }

    // Fills the form as the presenter does, in its order, with a class tomorrow at 10:00.
    void fillSample() const
    {
        LMSCreateClassLeftPartViewNew *v = form();
        const QDateTime start(QDate::currentDate().addDays(1), QTime(10, 0));
        v->setClassName(QStringLiteral("Fractions and decimals"));
        v->setClassNameEnabled(true);
        v->setMinimumStartDate(QDate::currentDate());
        v->setMaximumStartDate(QDate::currentDate().addYears(1));
        v->setStartDateTime(start);
        v->updateDateTimeText(start, false);
        v->setDurationRange(15 * 60, 6 * 3600);
        v->setDefaultDuration(5400, false, start.toSecsSinceEpoch());
        v->setTeacherText(QStringLiteral("Ada Park"), QPixmap());
        v->setAssistantText({QStringLiteral("Ben Ode")}, {});
        v->setStudentText(QStringLiteral("Maths 5B"), {}, {}, true);
        v->setUnitList(units({QStringLiteral("Unit 1: Fractions"), QStringLiteral("Unit 2: Decimals")}));
        v->setCurrentUnit(QStringLiteral("Unit 1: Fractions"));
        v->setSeatNumList(usableSeats(), unusableSeats());
        v->setCurrentSeatNum(QStringLiteral("1V6"));
        v->updateSeatNumLabel(QStringLiteral("1V6"), QStringLiteral("Six students on stage"));
        v->resizeSeatNumPopup(true);
    }

    // A click at the centre of a one-row field, as the user makes it.
    static void clickField(QAbstractItemView *view)
    {
        const QRect rect = view->visualRect(view->model()->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    std::unique_ptr<LMSCreateClassViewNew> container;
    bool exposed = false;
};

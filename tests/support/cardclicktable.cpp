/*
 * Crosses the areas of a card with three mouse buttons to fill the data table of a Qt Test
 * function.
 */
#include "cardclicktable.h"

#include <QtTest>

#include <utility>

namespace NuvTest {

void addCardClickRows(const QStringList &actionAreas, const QString &cardSignal)
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QStringList>("expected");

    QList<std::pair<QString, QString>> areas;
    for (const QString &area : actionAreas)
        areas.append({area, area});
    areas.append({QStringLiteral("body"), cardSignal});
    areas.append({QStringLiteral("outside"), QString()});
    const std::pair<Qt::MouseButton, const char *> buttons[] = {
        {Qt::LeftButton, "left"}, {Qt::RightButton, "right"}, {Qt::MiddleButton, "middle"}};
    for (const auto &[area, signal] : qAsConst(areas)) {
        for (const auto &[button, buttonName] : buttons) {
            QStringList expected;
            // An empty signal name stands for no signal, so a left click outside also expects an
            // empty list.
            if (button == Qt::LeftButton && !signal.isEmpty())
                expected << signal;
            // The button goes in as an int to match its column; two action areas give 4 * 3 = 12
            // rows.
            QTest::addRow("%s: %s", qPrintable(area), buttonName) << int(button) << area << expected;
        }
    }
}

} // namespace NuvTest

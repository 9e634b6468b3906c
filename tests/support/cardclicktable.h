#pragma once

#include <QString>
#include <QStringList>

// The one table of mouse buttons on the areas of a lesson card, for the tests of every lesson
// list's delegate: whichever list it is, only the left button clicks.
namespace NuvTest {

// Adds the columns "button" (a Qt::MouseButton), "area" and "expected" (the names of the signals
// given, in order) and a row for each of the left, right and middle buttons on each area: each of
// actionAreas, named as the signal a click there gives, then "body", the card itself (cardSignal),
// and "outside", beside the card (no signal). Only a left press and release give a signal.
void addCardClickRows(const QStringList &actionAreas, const QString &cardSignal);

} // namespace NuvTest

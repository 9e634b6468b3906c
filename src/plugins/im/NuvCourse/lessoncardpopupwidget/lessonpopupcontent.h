#pragma once

#include <QString>

class QColor;
class QLabel;
class QProgressBar;
class QWidget;

// The parts the two lesson-card popups share: the page with a title, a progress bar and the
// expected time, and the text of that time.
namespace LessonPopupContent {

// A page styled "QWidget_NormalWhiteBg": the title, a 150 x 4 progress bar at 50 and an empty
// expected-time label, top to bottom.
QWidget *createProgressPage(const QString &title, QProgressBar **progressBar, QLabel **expectedTimeLabel,
                            QWidget *parent = nullptr);

// The time-left label followed by the minutes left for a progress value, and the minute unit:
// (100 - value) * 60 / 100 in the shortest general form (0 gives 60, 1 gives 59.4).
QString expectedTimeText(int value);

// The popups' small lines: 12 px in the colour given.
void applySmallTextLook(QLabel *label, const QColor &color);

} // namespace LessonPopupContent

#pragma once

#include <QMargins>
#include <QSize>
#include <QString>

class QObject;
class QWidget;

// The three help sections the two designs of the seat-number legend share, and the language
// choices behind them (pictures, text widths).
namespace SeatNumLegendSections {

struct Language
{
    bool chinese = false; // the UI language is exactly "zh": the "_cn" pictures
    int textWidth = 417;  // minimum width of the long texts
    int captionWidth = 138; // minimum width of the picture captions of section 2
};

// From the client's UI language.
Language currentLanguage();

// The resource path of a picture ("SeatLegend11" ...) in the language's variant.
QString picturePath(const QString &baseName, const Language &language);

// Margins of the legend's own layout around the white frame.
QMargins contentMargins();

// Builds the white frame with the three sections on the legend. Every picture label gets the
// filter as event filter. The first design has a note under the pictures of section 2.
QWidget *buildFrame(QWidget *legend, QObject *pictureFilter, const Language &language, bool section2Note);

} // namespace SeatNumLegendSections

namespace SeatNumLegendSections {
// The looks of the legend's style names, for both designs.
QString styleSheet();
} // namespace SeatNumLegendSections

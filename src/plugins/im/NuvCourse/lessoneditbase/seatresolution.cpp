/*
 * Maps the bracketed tag of a seat text to codes by plain substring tests; the combo box overloads
 * fetch that text and end in the same parser. The returned camera code and the written camera
 * setting are separate number sets: single is 0 and 3, dual is 3 and 2.
 */
#include "seatresolution.h"

#include <QComboBox>

QPair<int, int> parseSeatResolution(const QString &seatText, int &resolution, int &cameraSetting)
{
    if (!seatText.contains(QLatin1Char('('))) {
        resolution = SeatResolutionStandard;
        cameraSetting = 3;
        return {SeatResolutionStandard, SeatCameraSingle};
    }
    if (seatText.contains(QLatin1String("(HD)"))) {
        resolution = SeatResolutionHd;
        cameraSetting = 3;
        return {SeatResolutionHd, SeatCameraSingle};
    }
    // "(FHD)" does not contain "(HD)", since the opening bracket is part of the match, so the test
    // above cannot catch it.
    if (seatText.contains(QLatin1String("(FHD)"))) {
        resolution = SeatResolutionFullHd;
        cameraSetting = 3;
        return {SeatResolutionFullHd, SeatCameraSingle};
    }
    if (seatText.contains(QLatin1String("(Dual)"))) {
        resolution = SeatResolutionFullHd;
        cameraSetting = 2;
        return {SeatResolutionFullHd, SeatCameraDual};
    }
    return {SeatResolutionStandard, SeatCameraSingle};
}

QPair<int, int> seatInfoFromComboBox(const QComboBox *comboBox, int &resolution, int &cameraSetting)
{
    if (!comboBox)
        return {0, 0};
    return parseSeatResolution(comboBox->currentData(Qt::UserRole).toString(), resolution, cameraSetting);
}

QPair<int, int> seatInfoFromComboBox(const QComboBox *comboBox, int *resolution, int *cameraSetting)
{
    // Seeded from the caller's values, so that a path that writes nothing, such as a null combo
    // box, hands them back unchanged.
    int resolutionValue = resolution ? *resolution : 0;
    int cameraValue = cameraSetting ? *cameraSetting : 0;
    const QPair<int, int> codes = seatInfoFromComboBox(comboBox, resolutionValue, cameraValue);
    if (resolution)
        *resolution = resolutionValue;
    if (cameraSetting)
        *cameraSetting = cameraValue;
    return codes;
}

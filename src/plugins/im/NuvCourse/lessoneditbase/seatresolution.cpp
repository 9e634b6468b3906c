#include "seatresolution.h"

#include <QComboBox>

QPair<int, int> parseSeatResolution(const QString &seatText, int &resolution, int &cameraSetting)
{
    if (!seatText.contains(QLatin1Char('('))) {
        resolution = 0;
        cameraSetting = 3;
        return {0, 0};
    }
    if (seatText.contains(QLatin1String("(HD)"))) {
        resolution = 1;
        cameraSetting = 3;
        return {1, 0};
    }
    if (seatText.contains(QLatin1String("(FHD)"))) {
        resolution = 2;
        cameraSetting = 3;
        return {2, 0};
    }
    if (seatText.contains(QLatin1String("(Dual)"))) {
        resolution = 2;
        cameraSetting = 2;
        return {2, 3};
    }
    return {0, 0};
}

QPair<int, int> seatInfoFromComboBox(const QComboBox *comboBox, int &resolution, int &cameraSetting)
{
    if (!comboBox)
        return {0, 0};
    return parseSeatResolution(comboBox->currentData(Qt::UserRole).toString(), resolution, cameraSetting);
}

#pragma once

#include <QPair>
#include <QString>

class QComboBox;

// The resolution and camera codes a seat text such as "1V6(HD)" stands for. Answers the pair
// (resolution code, camera code) and writes the resolution and the camera setting.
QPair<int, int> parseSeatResolution(const QString &seatText, int &resolution, int &cameraSetting);

// The same for the seat text kept as the user-role data of the combo box's current item.
QPair<int, int> seatInfoFromComboBox(const QComboBox *comboBox, int &resolution, int &cameraSetting);

#pragma once

#include <QPair>
#include <QString>

class QComboBox;

// The camera code of a seat layout (a seat record's "isDc").
enum SeatCameraCode : int {
    SeatCameraSingle = 0,
    SeatCameraDual = 3,
};

// The resolution code of a seat layout (a seat record's "isHd").
enum SeatResolutionCode : int {
    SeatResolutionStandard = 0,
    SeatResolutionHd = 1,
    SeatResolutionFullHd = 2,
};

// The resolution and camera codes a seat text such as "1V6(HD)" stands for. Answers the pair
// (resolution code, camera code) and writes the resolution and the camera setting.
QPair<int, int> parseSeatResolution(const QString &seatText, int &resolution, int &cameraSetting);

// The same for the seat text kept as the user-role data of the combo box's current item. Without a
// combo box it answers (0, 0) and leaves both values as they were.
QPair<int, int> seatInfoFromComboBox(const QComboBox *comboBox, int &resolution, int &cameraSetting);
// The same with the values passed by address; a null address is not written.
QPair<int, int> seatInfoFromComboBox(const QComboBox *comboBox, int *resolution, int *cameraSetting);

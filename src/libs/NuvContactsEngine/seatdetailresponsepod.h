#pragma once

#include <QMetaType>
#include <QString>

namespace Org {

// One seat layout a school offers: "1V<seatNum>" with an optional quality.
struct SeatDetailResponsePod
{
    SeatDetailResponsePod() = default;
    SeatDetailResponsePod(int seats, int camera, int resolution, const QString &text)
        : seatNum(seats), isDc(camera), isHd(resolution), rawTxt(text)
    {
    }

    // Students on stage; 0 for a layout without students on stage.
    int seatNum = 0;
    // Camera code: 3 a dual camera.
    int isDc = 0;
    // Resolution code: 1 HD, 2 full HD.
    int isHd = 0;
    // The layout's text as the service sends it.
    QString rawTxt;

    friend bool operator==(const SeatDetailResponsePod &a, const SeatDetailResponsePod &b)
    {
        return a.seatNum == b.seatNum && a.isDc == b.isDc && a.isHd == b.isHd && a.rawTxt == b.rawTxt;
    }
};

} // namespace Org

Q_DECLARE_METATYPE(Org::SeatDetailResponsePod)

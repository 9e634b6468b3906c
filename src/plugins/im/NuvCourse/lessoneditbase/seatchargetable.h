#pragma once

#include <QString>

#include <array>

class QJsonObject;

// Prices of the seat layouts of a school, one row per seat count 1..15. The service sends each
// price as whole hundredths; the table holds the value itself.
class SeatChargeTable
{
public:
    static constexpr int kRows = 15;

    SeatChargeTable();

    void parse(const QJsonObject &prices);
    double chargeOfSeatText(const QString &seatText) const;

    double basePrice(int seatCount) const { return priceAt(m_base, seatCount); }
    double hdPrice(int seatCount) const { return priceAt(m_hd, seatCount); }
    double fhdPrice(int seatCount) const { return priceAt(m_fhd, seatCount); }
    double dualCameraPrice(int seatCount) const { return priceAt(m_dual, seatCount); }

private:
    using Row = std::array<double, kRows>;
    static double priceAt(const Row &row, int seatCount);

    Row m_base;
    Row m_hd;
    Row m_fhd;
    Row m_dual;
};

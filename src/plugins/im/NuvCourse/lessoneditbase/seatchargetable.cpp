#include "seatchargetable.h"

#include <QJsonObject>
#include <QStringList>

namespace {

// Prices come as JSON strings of whole hundredths; anything else counts as 0.
double hundredths(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value / 100.0 : 0.0;
}

} // namespace

SeatChargeTable::SeatChargeTable()
{
    m_base.fill(4.0);
    m_hd.fill(4.0);
    m_fhd.fill(4.0);
    m_dual.fill(4.0);
}

void SeatChargeTable::parse(const QJsonObject &prices)
{
    for (int k = 1; k <= kRows; ++k)
        m_base[k - 1] = hundredths(prices.value(QStringLiteral("1v%1").arg(k)).toString());

    const auto parseList = [&prices](const char *key, Row &row) {
        const QStringList parts = prices.value(QLatin1String(key)).toString().split(QLatin1Char(','));
        for (int i = 0; i < parts.size() && i < kRows; ++i)
            row[i] = hundredths(parts.at(i));
    };
    // A missing or non-string entry reads as "", one empty part: the first price becomes 0.
    parseList("hd_charge", m_hd);
    parseList("fhd_charge", m_fhd);
    parseList("dc_charge", m_dual);
}

double SeatChargeTable::chargeOfSeatText(const QString &seatText) const
{
    const int bracket = seatText.indexOf(QLatin1Char('('));
    const QString head = bracket < 0 ? seatText : seatText.left(bracket);
    const int seatCount = static_cast<int>(head.mid(2).toUInt());
    if (bracket < 0)
        return basePrice(seatCount);
    if (seatText.contains(QLatin1String("(HD)")))
        return hdPrice(seatCount);
    if (seatText.contains(QLatin1String("(FHD)")))
        return fhdPrice(seatCount);
    if (seatText.contains(QLatin1String("(Dual)")))
        return dualCameraPrice(seatCount);
    return 0.0;
}

double SeatChargeTable::priceAt(const Row &row, int seatCount)
{
    // Seat counts outside the table have no price rather than reading past it.
    if (seatCount < 1 || seatCount > kRows)
        return 0.0;
    return row[seatCount - 1];
}

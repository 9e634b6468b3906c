#pragma once

#include "NuvUtils/schoolitem.h"

#include <QString>

namespace NuvEngine {

// One school of the signed-in user's list, as the core engine stores it. The pages copy their
// reply items into it (id and texts as they are, then the item's numbers in the order they say).
struct UserSchoolPod
{
    quint64 schoolId = 0;
    QString name;
    QString secondText;
    // Kind of the entry: 1 the user's personal space.
    int kind = 0;
    int secondNumber = 0;
    int thirdNumber = 0;

    // An entry of a detail page's sub-school list: the id and both texts as they are, the
    // item's third number as the kind, the other numbers 0.
    static UserSchoolPod fromSubSchoolItem(const CommonPodsNs::SchoolItem &item)
    {
        UserSchoolPod pod;
        pod.schoolId = item.schoolId;
        pod.name = item.name;
        pod.secondText = item.secondText;
        pod.kind = item.thirdNumber;
        return pod;
    }
};

} // namespace NuvEngine

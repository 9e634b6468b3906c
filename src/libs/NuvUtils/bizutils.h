#pragma once

#include <QString>

// Business rules of the client that several modules read the same way.
namespace BizUtils {

// Whether a school's brief information (StateStore::getSchoolInfoBrief) says its storage is full:
// "storageLimited" is true, or "storageUsed" has reached "storageTotal" (numbers or decimal
// texts). Text that is not a JSON object, or says neither, is not full.
bool isStorageInfoLimited(const QString &schoolInfoBrief);

} // namespace BizUtils

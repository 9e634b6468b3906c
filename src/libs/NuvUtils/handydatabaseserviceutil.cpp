/*
 * Keeps one page address per school, course and lesson in a named NuvSettings store. Reader and
 * writer build the key with the same helper and take the same store name, so a stored value is
 * found again under the same three ids.
 */
#include "handydatabaseserviceutil.h"

#include "nuvsettings.h"

namespace {

// "<school>/<course>/<lesson>" under the group of the page addresses.
QString keJianBanShuKey(quint64 schoolId, quint64 courseId, quint64 lessonId)
{
    // Ids 1, 2 and 3 give "KeJianBanShuUrl/1/2/3". The slashes keep ids 1, 23 apart from 12, 3.
    return QStringLiteral("KeJianBanShuUrl/%1/%2/%3").arg(schoolId).arg(courseId).arg(lessonId);
}

} // namespace

bool HandyDataBaseServiceUtil::getKeJianBanShuUrl(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                                  QString &url)
{
    const QVariant value = NuvSettings::instance(storeName())->getSetting(keJianBanShuKey(schoolId, courseId, lessonId));
    if (!value.isValid())
        return false;
    url = value.toString();
    return true;
}

void HandyDataBaseServiceUtil::setKeJianBanShuUrl(quint64 schoolId, quint64 courseId, quint64 lessonId,
                                                  const QString &url)
{
    NuvSettings::instance(storeName())->setSetting(keJianBanShuKey(schoolId, courseId, lessonId), url);
}

QString HandyDataBaseServiceUtil::storeName()
{
    return QStringLiteral("HandyDataBase");
}

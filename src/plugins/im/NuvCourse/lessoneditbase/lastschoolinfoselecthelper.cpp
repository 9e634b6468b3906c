/*
 * Remembers which school a user chose and applies that choice to a combo box whose items carry the
 * school id as user data. The setting name is the storage key, so it must be set before anything
 * is loaded or saved. selectLastSchool restores the choice when a form opens; saveSelectedSchool
 * reads the store again, puts in the current user's record and writes the list back.
 * getSchoolListItems is independent of the records and builds its items from the core engine.
 */
#include "lastschoolinfoselecthelper.h"
#include "nuvcourselog/nuvcourselog.h"

#include "NuvCoreEngine/coreengine.h"
#include "lastchoicestore.h"
#include "NuvUtils/nuvutils.h"

#include <QComboBox>
#include <QLoggingCategory>

#include <algorithm>

namespace {

// Writing and reading share this format; changing it would make the times already stored
// unreadable.
const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

// Item data that is missing or not a number reads as 0.
quint64 itemSchoolId(const QComboBox *comboBox, int index)
{
    return comboBox->itemData(index, Qt::UserRole).toULongLong();
}

} // namespace

LastSchoolInfoSelectHelper::LastSchoolInfoSelectHelper()
    : m_capacity(5)
{
}

LastSchoolInfoSelectHelper::~LastSchoolInfoSelectHelper() = default;

void LastSchoolInfoSelectHelper::setComboBox(QComboBox *comboBox)
{
    m_comboBox = comboBox;
}

void LastSchoolInfoSelectHelper::setSettingName(const QString &settingName)
{
    m_settingName = settingName;
}

// Drops the records in memory first, so a missing or unreadable setting leaves an empty list.
void LastSchoolInfoSelectHelper::load()
{
    m_records.clear();
    for (const LastChoiceStore::Record &stored : LastChoiceStore::load(m_settingName)) {
        LastSchoolInfo record;
        record.uid = stored.value(QStringLiteral("uid")).toULongLong();
        record.schoolId = stored.value(QStringLiteral("schoolId")).toULongLong();
        record.editTime = QDateTime::fromString(stored.value(QStringLiteral("editTime")),
                                                QLatin1String(kTimeFormat));
        record.schoolIds = stored.value(QStringLiteral("schoolIds"));
        m_records.append(record);
    }
    // Oldest first, which lets saveSelectedSchool evict from the front.
    std::sort(m_records.begin(), m_records.end(), [](const LastSchoolInfo &a, const LastSchoolInfo &b) {
        return a.editTime < b.editTime;
    });
}

// Writes the list exactly as it stands in memory, without merging, so the records must have been
// loaded before.
void LastSchoolInfoSelectHelper::save()
{
    QList<LastChoiceStore::Record> stored;
    for (const LastSchoolInfo &record : qAsConst(m_records)) {
        stored.append({{QStringLiteral("uid"), QString::number(record.uid)},
                       {QStringLiteral("schoolId"), QString::number(record.schoolId)},
                       {QStringLiteral("editTime"), record.editTime.toString(QLatin1String(kTimeFormat))},
                       {QStringLiteral("schoolIds"), record.schoolIds}});
    }
    LastChoiceStore::save(m_settingName, stored);
}

// Leaves the combo box at its current item unless it offers at least two, the user has a record
// and no school is new. The records are loaded even when there is nothing to choose, so
// getLastSchoolId can answer afterwards.
void LastSchoolInfoSelectHelper::selectLastSchool()
{
    if (!m_comboBox)
        return;
    load();
    if (m_comboBox->count() < 2)
        return;
    const quint64 uid = LastChoiceStore::currentUserId();
    auto it = std::find_if(m_records.cbegin(), m_records.cend(),
                           [uid](const LastSchoolInfo &r) { return r.uid == uid; });
    if (it == m_records.cend())
        return;
    // A school offered now that was not offered then may be the one the user is here for.
    if (hasNewSchool(it->schoolIds))
        return;
    // When the remembered school is no longer offered, no item matches and the current one stays.
    selectSchool(it->schoolId);
}

void LastSchoolInfoSelectHelper::saveSelectedSchool(quint64 schoolId, const QStringList &schoolIds)
{
    // Without an id or a combo box to read one from, there is nothing to store.
    if (schoolId == 0 && !m_comboBox)
        return;

    LastSchoolInfo record;
    record.uid = LastChoiceStore::currentUserId();
    record.editTime = QDateTime::currentDateTime();
    // A combo box decides the offered ids itself and the schoolIds argument is ignored; items 12,
    // 40 and 7 are stored as "12,40,7". An id of 0 stands for the current item.
    if (m_comboBox) {
        record.schoolId = schoolId != 0 ? schoolId : m_comboBox->currentData(Qt::UserRole).toULongLong();
        QStringList offered;
        for (int i = 0; i < m_comboBox->count(); ++i)
            offered.append(QString::number(itemSchoolId(m_comboBox, i)));
        record.schoolIds = offered.join(QLatin1Char(','));
    } else {
        record.schoolId = schoolId;
        record.schoolIds = schoolIds.join(QLatin1Char(','));
    }

    // Read the store again first, so that the choices other users made meanwhile, or that were
    // never loaded into this helper, survive the save.
    load();
    auto it = std::find_if(m_records.begin(), m_records.end(),
                           [&record](const LastSchoolInfo &r) { return r.uid == record.uid; });
    // A user already in the list is replaced in place and evicts nobody; the newer time moves the
    // record to the back at the next load.
    if (it != m_records.end()) {
        *it = record;
    } else {
        // With five records, a sixth user pushes out the one edited longest ago. The loop also
        // trims a longer stored list: seven records shrink to four before the new one makes five.
        while (m_records.size() >= m_capacity)
            m_records.removeFirst();
        m_records.append(record);
    }
    save();
}

// Looks only at the records in memory; 0 means that the user has none.
quint64 LastSchoolInfoSelectHelper::getLastSchoolId() const
{
    const quint64 uid = LastChoiceStore::currentUserId();
    for (const LastSchoolInfo &record : m_records) {
        if (record.uid == uid)
            return record.schoolId;
    }
    return 0;
}

// Picks the first item with the id. The box emits its change signals if that item was not current.
bool LastSchoolInfoSelectHelper::selectSchool(quint64 schoolId)
{
    if (!m_comboBox)
        return false;
    for (int i = 0; i < m_comboBox->count(); ++i) {
        if (itemSchoolId(m_comboBox, i) == schoolId) {
            m_comboBox->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// Tells whether the box offers an id that the stored list lacks; schools that have disappeared do
// not count. For "12,40", offering 12, 40 and 7 gives true, offering 12 alone gives false. An
// empty list gives false, so it does not stop the restore.
bool LastSchoolInfoSelectHelper::hasNewSchool(const QString &schoolIds) const
{
    if (!m_comboBox || schoolIds.isEmpty())
        return false;
    const QStringList parts = schoolIds.split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (int i = 0; i < m_comboBox->count(); ++i) {
        const quint64 id = itemSchoolId(m_comboBox, i);
        const bool known = std::any_of(parts.cbegin(), parts.cend(),
                                       [id](const QString &part) { return part.toULongLong() == id; });
        if (!known)
            return true;
    }
    return false;
}

bool LastSchoolInfoSelectHelper::getSchoolListItems(QList<QPair<QString, quint64>> &items)
{
    items.clear();
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    const quint64 uid = core->getCurrentUid();
    const QString account = core->getAccount();
    // This is a copy, so the renaming below does not reach the engine's own data.
    auto schools = core->getSchools();

    const QString personalText = qtTrId("ID_lessoneditbase_PersonalAccount");
    for (auto it = schools.begin(); it != schools.end(); ++it) {
        if (it->kind == 1)
            it->name = personalText;
    }

    // The extra personal item carries the user's own id. It is left out when the schools already
    // contain that id, which would otherwise be offered twice, and for virtual and school
    // accounts.
    const bool ownIdIsSchool = schools.contains(uid);
    const bool isVirtual = NuvUtils::isVirtualAccount(account);
    const bool isSchoolAccount = core->isSchoolAccount();
    const QString personalItem = (ownIdIsSchool || isVirtual || isSchoolAccount) ? QString() : personalText;

    qCInfo(nuvCourseLog) << "CreateCourseWidget::createPage1, isVirtualAccount:" << isVirtual << ", is School:"
            << isSchoolAccount << personalItem;

    // An ordinary account without schools gets false and no items, not even the personal one; a
    // school account without schools gets true and an empty list.
    if (schools.isEmpty() && !isSchoolAccount)
        return false;
    if (!personalItem.isEmpty())
        items.append({personalItem, uid});
    // The map is ordered by school id.
    for (auto it = schools.cbegin(); it != schools.cend(); ++it)
        items.append({it->name, it.key()});
    return true;
}

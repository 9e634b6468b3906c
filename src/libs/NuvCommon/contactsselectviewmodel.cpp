/*
 * Runs a check list of users with OK and Cancel buttons and the texts around it. The list is
 * filled from one cluster, from the friend clusters, or from users the caller gives, and its items
 * are the only record of what is checked. Changes to the marks end in updateState(), which counts
 * them again and sets the texts and the OK button. m_updating marks changes made by the code
 * itself, for which the limit on checked users is not applied. Disabled users appear checked but
 * never count as selected.
 */
#include "contactsselectviewmodel.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/globalstyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The user's id travels with the item under this role, as the visible text may be a name.
constexpr int kUidRole = Qt::UserRole;
constexpr int kButtonHeight = 28;
constexpr int kTextPixels = 14;
}

ContactsSelectViewModel *ContactsSelectViewModel::createContactsSelectTool(int mode,
                                                                           const NuvEngine::ClusterID &cluster,
                                                                           QWidget *parent, bool flag)
{
    Q_UNUSED(flag)
    return new ContactsSelectViewModel(mode, cluster, parent);
}

ContactsSelectViewModel::ContactsSelectViewModel(int mode, const NuvEngine::ClusterID &cluster, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
    , m_cluster(cluster)
{
    // Built without a parent, so the destructor can tell by the parent whether the widget is still
    // its own to delete.
    m_widget = new QWidget;
    m_widget->setObjectName(QStringLiteral("contactsSelectWidget"));
    auto *layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    m_selectedDesc = new QLabel(m_widget);
    m_selectedDesc->setObjectName(QStringLiteral("selectedDescLabel"));
    m_selectedDesc->setTextFormat(Qt::PlainText);
    m_selectedDesc->hide();
    layout->addWidget(m_selectedDesc);
    m_list = new QListWidget(m_widget);
    m_list->setObjectName(QStringLiteral("contactsList"));
    layout->addWidget(m_list, 1);
    m_noneLabel = new QLabel(m_widget);
    m_noneLabel->setObjectName(QStringLiteral("noneContactsLabel"));
    m_noneLabel->setTextFormat(Qt::PlainText);
    m_noneLabel->setAlignment(Qt::AlignCenter);
    m_noneLabel->hide();
    // Has the same stretch as the list, because it takes the list's place when there is nobody to
    // show.
    layout->addWidget(m_noneLabel, 1);
    m_tip = new QLabel(m_widget);
    m_tip->setObjectName(QStringLiteral("maxCheckedTip"));
    m_tip->setTextFormat(Qt::PlainText);
    m_tip->hide();
    layout->addWidget(m_tip);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(qtTrId("ID_Cancel"), m_widget);
    m_cancel->setObjectName(QStringLiteral("cancelBtn"));
    m_ok = new QPushButton(qtTrId("ID_OK"), m_widget);
    m_ok->setObjectName(QStringLiteral("okBtn"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    // The host's look: its outlined and its filled button, its text sizes.
    GlobalStyle *style = GlobalStyle::getInstance();
    style->applyCurrentStyle(m_cancel, QStringLiteral("QPushButton_IMButton_Style2"), true);
    style->applyCurrentStyle(m_ok, QStringLiteral("QPushButton_IMButton_Style1"), true);
    for (QPushButton *button : {m_cancel, m_ok})
        button->setFixedHeight(kButtonHeight);
    // The casts give the braced list one common type, which the loop needs.
    for (QWidget *text : {static_cast<QWidget *>(m_list), static_cast<QWidget *>(m_noneLabel),
                          static_cast<QWidget *>(m_selectedDesc), static_cast<QWidget *>(m_tip)})
        style->applyCurrentFontSize(text, kTextPixels);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &ContactsSelectViewModel::okBtnClicked);
    connect(m_cancel, &QPushButton::clicked, this, &ContactsSelectViewModel::cancelBtnClicked);
    connect(m_list, &QListWidget::itemChanged, this, &ContactsSelectViewModel::onItemChanged);
    // Has to come last: adding users emits itemChanged, and updateState() then uses the labels and
    // the OK button.
    fill(cluster);
}

ContactsSelectViewModel::~ContactsSelectViewModel()
{
    // The widget is ours until a frame has taken it.
    if (m_widget && !m_widget->parentWidget())
        delete m_widget;
}

void ContactsSelectViewModel::fill(const NuvEngine::ClusterID &cluster)
{
    NuvEngine::ContactsEngine *contacts = NuvEngine::ContactsEngine::instance();
    const quint64 self = NuvEngine::CoreEngine::instance()->getCurrentUid();
    // Someone who is in several clusters is listed once, under the name in the first cluster that
    // has them.
    QSet<quint64> seen;
    // Skips a missing cluster, missing members and the current user, who cannot pick themselves.
    auto offer = [&](const QSharedPointer<NuvEngine::ClusterInfo> &info) {
        if (!info)
            return;
        for (const NuvEngine::ClusterMemberInfoPtr &member : info->vaildMmembers()) {
            if (!member || member->id() == self || seen.contains(member->id()))
                continue;
            seen.insert(member->id());
            addUser(member->id(), member->displayName());
        }
    };
    // A given cluster is the only source: if it is not found the list stays empty and does not
    // fall back to the friend clusters.
    if (!cluster.isNull()) {
        offer(contacts->getClusterInfo(cluster));
        return;
    }
    for (const QSharedPointer<NuvEngine::ClusterInfo> &info : contacts->getClusterList()) {
        if (info && info->id().type() == kFriendClusterType)
            offer(info);
    }
}

void ContactsSelectViewModel::addUser(quint64 uid, const QString &name)
{
    // The former value is put back at the end instead of false, because beginSingleUsers() adds
    // users inside its own muted stretch.
    const bool updating = m_updating;
    m_updating = true;
    // The constructor puts the item into m_list, which owns it. A user without a name is shown by
    // id.
    auto *item = new QListWidgetItem(name.isEmpty() ? QString::number(uid) : name, m_list);
    item->setData(kUidRole, QVariant::fromValue<quint64>(uid));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // An item shows a check box only once it has a check state, so even the unchecked one has to
    // be set.
    item->setCheckState(Qt::Unchecked);
    // Comes last, because it overrides the flags and the mark set above.
    applyDisabled(item);
    m_updating = updating;
}

bool ContactsSelectViewModel::isDisabledUser(quint64 uid) const
{
    return std::find(m_disabledUsers.cbegin(), m_disabledUsers.cend(), uid) != m_disabledUsers.cend();
}

void ContactsSelectViewModel::applyDisabled(QListWidgetItem *item)
{
    if (!isDisabledUser(item->data(kUidRole).value<quint64>()))
        return;
    item->setCheckState(Qt::Checked);
    // Without flags the item is greyed and cannot be clicked. The missing ItemIsUserCheckable is
    // also how getSelectedUsers() and setDisableUsers() recognise a disabled user.
    item->setFlags(Qt::NoItemFlags);
}

void ContactsSelectViewModel::setDisableUsers(const std::vector<quint64> &uids)
{
    // Kept, so that users added later are disabled as well.
    m_disabledUsers = uids;
    m_updating = true;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        if (isDisabledUser(item->data(kUidRole).value<quint64>())) {
            applyDisabled(item);
        } else if (!(item->flags() & Qt::ItemIsUserCheckable)) {
            // An item that cannot be checked was disabled by the former list; it is freed and
            // starts unchecked. Going from {5} to {8} frees user 5 and greys user 8 with a mark,
            // while the others keep their marks.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    m_updating = false;
    updateState();
}

void ContactsSelectViewModel::requestSchoolSetting(quint64 schoolId, int disabledCount)
{
    m_settingSchoolId = schoolId;
    m_settingDisabledCount = disabledCount;
}

void ContactsSelectViewModel::setCheckedUsers(const std::vector<quint64> &uids)
{
    m_updating = true;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        const quint64 uid = item->data(kUidRole).value<quint64>();
        const bool checked = std::find(uids.cbegin(), uids.cend(), uid) != uids.cend();
        // Replaces the whole selection: users not in uids lose their mark, and ids that are not in
        // the list are ignored. Disabled users stay checked, and the maximum is not applied here.
        item->setCheckState(checked || isDisabledUser(uid) ? Qt::Checked : Qt::Unchecked);
    }
    m_updating = false;
    updateState();
}

void ContactsSelectViewModel::setSingleCourseId(quint64 courseId)
{
    // Used for names only, when the list is next built from given users, so it has to be set
    // before setSingleUsers().
    m_singleCourseId = courseId;
}

QString ContactsSelectViewModel::singleUserName(quint64 uid) const
{
    NuvEngine::ContactsEngine *contacts = NuvEngine::ContactsEngine::instance();
    // The name in the course comes first, then the one from the contacts. An empty result makes
    // addUser() show the id. A course id of 0 means there is no course.
    if (m_singleCourseId != 0) {
        if (const QSharedPointer<NuvEngine::ClusterInfo> course =
                contacts->getClusterInfo(NuvEngine::ClusterID(m_singleCourseId, 0), false)) {
            for (const NuvEngine::ClusterMemberInfoPtr &member : course->members()) {
                if (member && member->id() == uid && !member->displayName().isEmpty())
                    return member->displayName();
            }
        }
    }
    if (const auto user = contacts->getUserInfo(uid, false))
        return user->displayName();
    return QString();
}

void ContactsSelectViewModel::setSingleUsers(const std::vector<quint64> &uids)
{
    m_singleUsers = uids;
    beginSingleUsers();
}

void ContactsSelectViewModel::beginSingleUsers()
{
    // Read before the list is cleared, since the marks exist only in its items. They are set again
    // at the end, for users who are still offered.
    const std::vector<quint64> checked = getSelectedUsers();
    m_updating = true;
    m_list->clear();
    // With no given users the list goes back to what the constructor offered.
    if (m_singleUsers.empty())
        fill(m_cluster);
    for (quint64 uid : m_singleUsers)
        addUser(uid, singleUserName(uid));
    m_updating = false;
    setCheckedUsers(checked);
}

void ContactsSelectViewModel::clearSingleUsers()
{
    // Leaves the list empty; beginSingleUsers() is what fills it again from the cluster.
    m_singleUsers.clear();
    m_updating = true;
    m_list->clear();
    m_updating = false;
    updateState();
}

std::vector<quint64> ContactsSelectViewModel::offeredUsers() const
{
    // Lists the users in row order, disabled ones included, unlike getSelectedUsers().
    std::vector<quint64> uids;
    for (int row = 0; row < m_list->count(); ++row)
        uids.push_back(m_list->item(row)->data(kUidRole).value<quint64>());
    return uids;
}

void ContactsSelectViewModel::setCustomSelectMode(int mode)
{
    m_selectMode = mode;
}

void ContactsSelectViewModel::setMaxChecked(int maximum)
{
    // Works only in the EnSelectCustom mode, and 0 or less means no limit. Marks already made are
    // not taken back.
    m_maxChecked = maximum;
}

void ContactsSelectViewModel::enabledOkBtnSelectNone()
{
    m_okWithNone = true;
    updateState();
}

void ContactsSelectViewModel::setInvitationModelSelectingCheck(bool on)
{
    m_invitationCheck = on;
}

void ContactsSelectViewModel::setToolTip(bool show, const QString &text)
{
    // The text is stored even when show is false, because onItemChanged() shows it once the limit
    // is passed.
    m_tip->setText(text);
    m_tip->setVisible(show && !text.isEmpty());
}

void ContactsSelectViewModel::setSelectedDescText(const QString &text)
{
    m_selectedDescText = text;
    updateState();
}

void ContactsSelectViewModel::setNoneContactsLabelText(const QString &text)
{
    m_noneLabel->setText(text);
    updateState();
}

void ContactsSelectViewModel::setNoSearchResultsText(const QString &text)
{
    m_noSearchResultsText = text;
}

void ContactsSelectViewModel::onItemChanged(QListWidgetItem *item)
{
    if (m_updating || !item || item->checkState() != Qt::Checked) {
        updateState();
        return;
    }
    m_updating = true;
    // The new mark is already counted here: with a maximum of 3, the fourth one gives 4 > 3 and is
    // taken back. That emits itemChanged again, and with m_updating set the nested call only
    // refreshes the state.
    if (m_selectMode == EnSelectCustom && m_maxChecked > 0
        && static_cast<int>(getSelectedUsers().size()) > m_maxChecked) {
        item->setCheckState(Qt::Unchecked);
        m_tip->setVisible(!m_tip->text().isEmpty());
    }
    m_updating = false;
    updateState();
}

void ContactsSelectViewModel::updateState()
{
    const int checked = static_cast<int>(getSelectedUsers().size());
    // "Selected" with two users checked reads "Selected (2)"; without a text the label is hidden
    // and shows no bare count.
    m_selectedDesc->setText(m_selectedDescText.isEmpty()
                                ? QString()
                                : QStringLiteral("%1 (%2)").arg(m_selectedDescText).arg(checked));
    m_selectedDesc->setVisible(!m_selectedDescText.isEmpty());
    const bool empty = m_list->count() == 0;
    m_noneLabel->setVisible(empty && !m_noneLabel->text().isEmpty());
    m_list->setVisible(!m_noneLabel->isVisible());
    // Offering given users, OK needs a choice unless the caller allows none.
    m_ok->setEnabled(m_singleUsers.empty() || m_okWithNone || checked > 0);
}

std::vector<quint64> ContactsSelectViewModel::getSelectedUsers() const
{
    std::vector<quint64> uids;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem *item = m_list->item(row);
        // Both tests are needed: a disabled user is checked but not checkable. Three marks with
        // one of them disabled give two ids, so disabled users do not use up the maximum either.
        if (item->checkState() == Qt::Checked && (item->flags() & Qt::ItemIsUserCheckable))
            uids.push_back(item->data(kUidRole).value<quint64>());
    }
    return uids;
}

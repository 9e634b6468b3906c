#include "contactsselectviewmodel.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kUidRole = Qt::UserRole;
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
{
    m_widget = new QWidget;
    m_widget->setObjectName(QStringLiteral("contactsSelectWidget"));
    auto *layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    m_list = new QListWidget(m_widget);
    m_list->setObjectName(QStringLiteral("contactsList"));
    layout->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(qtTrId("ID_Cancel"), m_widget);
    m_cancel->setObjectName(QStringLiteral("cancelBtn"));
    m_ok = new QPushButton(qtTrId("ID_OK"), m_widget);
    m_ok->setObjectName(QStringLiteral("okBtn"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &ContactsSelectViewModel::okBtnClicked);
    connect(m_cancel, &QPushButton::clicked, this, &ContactsSelectViewModel::cancelBtnClicked);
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
    QSet<quint64> seen;
    auto offer = [&](const QSharedPointer<NuvEngine::ClusterInfo> &info) {
        if (!info)
            return;
        for (const NuvEngine::ClusterMemberInfoPtr &member : info->vaildMmembers()) {
            if (!member || member->id() == self || seen.contains(member->id()))
                continue;
            seen.insert(member->id());
            auto *item = new QListWidgetItem(member->displayName(), m_list);
            item->setData(kUidRole, QVariant::fromValue<quint64>(member->id()));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    };
    if (!cluster.isNull()) {
        offer(contacts->getClusterInfo(cluster));
        return;
    }
    for (const QSharedPointer<NuvEngine::ClusterInfo> &info : contacts->getClusterList()) {
        if (info && info->id().type() == kFriendClusterType)
            offer(info);
    }
}

void ContactsSelectViewModel::setCheckedUsers(const std::vector<quint64> &uids)
{
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        const quint64 uid = item->data(kUidRole).value<quint64>();
        const bool checked = std::find(uids.cbegin(), uids.cend(), uid) != uids.cend();
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<quint64> ContactsSelectViewModel::getSelectedUsers() const
{
    std::vector<quint64> uids;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem *item = m_list->item(row);
        if (item->checkState() == Qt::Checked)
            uids.push_back(item->data(kUidRole).value<quint64>());
    }
    return uids;
}

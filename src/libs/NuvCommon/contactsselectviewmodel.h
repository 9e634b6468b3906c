#pragma once

#include "NuvCommonEngine/clusterid.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class QListWidget;
class QPushButton;

// The client's member picker: a list of the signed-in user's friends (the members of the
// contacts engine's friend clusters, each user once, the user themself left out) with a check
// box each, and OK and Cancel buttons that only emit okBtnClicked and cancelBtnClicked: the
// frame around the picker decides what they do. GUI thread only.
class ContactsSelectViewModel : public QObject
{
    Q_OBJECT
public:
    // The cluster type whose members are the user's friends.
    static constexpr int kFriendClusterType = 1;

    // mode 0 picks among friends; the cluster names a cluster whose members are offered instead
    // (an empty id: none); the flag is kept for the callers that ask. The picker is a child of
    // parent (the caller deletes it when parent is null); its widget is deleted with it unless
    // someone else owns the widget by then.
    static ContactsSelectViewModel *createContactsSelectTool(int mode, const NuvEngine::ClusterID &cluster,
                                                             QWidget *parent, bool flag);
    ~ContactsSelectViewModel() override;

    // Checks the users the list offers (the others are ignored) and unchecks the rest.
    void setCheckedUsers(const std::vector<quint64> &uids);
    // The checked users, in list order.
    std::vector<quint64> getSelectedUsers() const;
    QWidget *getContactsSelectWidget() const { return m_widget; }

    int mode() const { return m_mode; }
    QListWidget *listWidget() const { return m_list; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void okBtnClicked();
    void cancelBtnClicked();

private:
    ContactsSelectViewModel(int mode, const NuvEngine::ClusterID &cluster, QObject *parent);
    void fill(const NuvEngine::ClusterID &cluster);

    int m_mode = 0;
    QPointer<QWidget> m_widget;
    QListWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

#pragma once

#include "NuvCommonEngine/clusterid.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The client's member picker: a list of the signed-in user's friends (the members of the
// contacts engine's friend clusters, each user once, the user themself left out) with a check
// box each, and OK and Cancel buttons that only emit okBtnClicked and cancelBtnClicked: the
// frame around the picker decides what they do. GUI thread only.
//
// A caller may offer given users instead (setSingleUsers, named as the members of the course set
// with setSingleCourseId), limit in the custom select mode how many are checked (setMaxChecked; a
// further check is refused and the tip shows) and allow OK with nothing checked
// (enabledOkBtnSelectNone; otherwise OK is off while nothing is checked).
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

    // Whether the caller's limits (setMaxChecked) apply.
    enum EnSelectMode {
        EnSelectDefault = 0,
        EnSelectCustom = 1,
    };

    // Checks the users the list offers (the others are ignored) and unchecks the rest.
    void setCheckedUsers(const std::vector<quint64> &uids);

    // The course whose members setSingleUsers names.
    void setSingleCourseId(quint64 courseId);
    quint64 singleCourseId() const { return m_singleCourseId; }
    // Offers exactly these users, in this order (instead of the friends or the cluster).
    void setSingleUsers(const std::vector<quint64> &uids);
    // Builds the list again from the users offered (without single users: the friends or the
    // cluster), keeping their checks.
    void beginSingleUsers();
    // Offers nobody any more.
    void clearSingleUsers();
    // The users the list offers, in list order.
    std::vector<quint64> offeredUsers() const;
    void setCustomSelectMode(int mode);
    int customSelectMode() const { return m_selectMode; }
    // 0: no limit. Only in the custom select mode.
    void setMaxChecked(int maximum);
    int maxChecked() const { return m_maxChecked; }
    void enabledOkBtnSelectNone();
    bool okBtnEnabledWithoutSelection() const { return m_okWithNone; }
    // The schools whose members the client's picker limits itself to. This picker's friends carry
    // no school: the list is kept for the callers that ask and filters nothing.
    void setSchoolFilter(const QList<quint64> &schoolIds) { m_schoolFilter = schoolIds; }
    QList<quint64> schoolFilter() const { return m_schoolFilter; }
    // Kept for the invitation flows that ask; this picker checks the same way either way.
    void setInvitationModelSelectingCheck(bool on);
    bool invitationModelSelectingCheck() const { return m_invitationCheck; }
    // The tip under the list (the limit of setMaxChecked); shown while show is set.
    void setToolTip(bool show, const QString &text);
    void setSelectedDescText(const QString &text);
    void setNoneContactsLabelText(const QString &text);
    // This picker has no search field: the text is kept for the callers that set it.
    void setNoSearchResultsText(const QString &text);
    QString noSearchResultsText() const { return m_noSearchResultsText; }
    // Users already present where the picker adds: they show checked and locked, and
    // getSelectedUsers leaves them out. Users the list does not offer are ignored.
    void setDisableUsers(const std::vector<quint64> &uids);
    std::vector<quint64> disabledUsers() const { return m_disabledUsers; }
    // The school whose setting limits the client's picker, and how many users are present
    // already. This picker reads no school setting: both are kept for the callers that ask.
    void requestSchoolSetting(quint64 schoolId, int disabledCount);
    quint64 schoolSettingSchoolId() const { return m_settingSchoolId; }
    int schoolSettingDisabledCount() const { return m_settingDisabledCount; }
    // The checked users that are not locked, in list order.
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
    void addUser(quint64 uid, const QString &name);
    bool isDisabledUser(quint64 uid) const;
    void applyDisabled(QListWidgetItem *item);
    QString singleUserName(quint64 uid) const;
    void onItemChanged(QListWidgetItem *item);
    void updateState();

    int m_mode = 0;
    NuvEngine::ClusterID m_cluster;
    QList<quint64> m_schoolFilter;
    QPointer<QWidget> m_widget;
    QListWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_selectedDesc = nullptr;
    QLabel *m_noneLabel = nullptr;
    QLabel *m_tip = nullptr;
    QString m_selectedDescText;
    QString m_noSearchResultsText;
    quint64 m_singleCourseId = 0;
    std::vector<quint64> m_singleUsers;
    std::vector<quint64> m_disabledUsers;
    quint64 m_settingSchoolId = 0;
    int m_settingDisabledCount = 0;
    int m_selectMode = EnSelectDefault;
    int m_maxChecked = 0;
    bool m_okWithNone = false;
    bool m_invitationCheck = false;
    bool m_updating = false;
};

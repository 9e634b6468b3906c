/*
 * Stacks a service notice above the course's web pages and decides when the notice shows.
 * Construction and chatWith both lead to processWeChatAccountTip, which asks the service only if
 * the notice is enabled, the cluster is a known course and the current user is a member of it. The
 * member's lesson identity picks which notice is asked for, and the reply fills the strip and
 * shows or hides it. Closing the strip is also reported to CoreEngine.
 */
#include "lmscoursewidget.h"

#include "NuvCommonEngine/clusterinfo.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "datelessonlistwidget/datelessonlistrequests.h"
#include "lmscourserequests.h"
#include "lmswebwidget.h"
#include "nuvcourselog/nuvcourselog.h"
#include "wechatserveraccounttipwidget2/wechatserveraccounttipwidget2.h"

#include <QVBoxLayout>

namespace {

enum NoticeSource {
    NoticeSourceLearner = 2,
    NoticeSourceStaff = 3,
};

// Teachers, assistants and the school's own staff (193) get the staff's notice.
constexpr int kLessonIdentitySchoolStaff = 193;

// An identity that is not listed falls through to the learner's source, so a further staff
// identity has to be added to the condition. Identity 193 gives 3, an unlisted one gives 2.
NoticeSource noticeSourceOf(int lessonIdentity)
{
    if (lessonIdentity == NuvEngine::ClusterMemberInfo::LessonIdentityTeacher
        || lessonIdentity == NuvEngine::ClusterMemberInfo::LessonIdentityAssistant
        || lessonIdentity == kLessonIdentitySchoolStaff)
        return NoticeSourceStaff;
    return NoticeSourceLearner;
}

} // namespace

LMSCourseWidget::LMSCourseWidget(quint64 schoolId, quint64 courseId, QWidget *parent, bool showWeChatTip,
                                 NuvWebView::Theme theme)
    : QWidget(parent)
    , m_clusterId(courseId)
    , m_showWeChatTip(showWeChatTip)
{
    setObjectName(QStringLiteral("LMSCourseWidget"));
    m_weChatTip = new WeChatServerAccountTipWidget2(this);
    m_weChatTip->setFixedHeight(WeChatTipHeight);
    m_weChatTip->hide();
    connect(m_weChatTip, &WeChatServerAccountTipWidget2::singalClose, this,
            &LMSCourseWidget::onWeChatServerAccountTipWidgetClosed);

    // Built with the outer parent; adding it to this widget's layout below makes this widget its
    // parent, so it is destroyed together with the tab.
    m_webWidget = new LMSWebWidget(schoolId, courseId, parent, theme);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_weChatTip);
    layout->addWidget(m_webWidget);

    processWeChatAccountTip();
}

LMSCourseWidget::~LMSCourseWidget() = default;

void LMSCourseWidget::chatWith(quint64 clusterId)
{
    m_clusterId = clusterId;
    processWeChatAccountTip();
}

void LMSCourseWidget::processWeChatAccountTip()
{
    if (!m_showWeChatTip)
        return;
    const NuvEngine::ClusterID clusterId(m_clusterId, NuvEngine::ClusterTypeCourse);
    const QSharedPointer<NuvEngine::ClusterInfo> cluster =
        NuvEngine::ContactsEngine::instance()->getClusterInfo(clusterId, false);
    if (!cluster || cluster->id().type() != NuvEngine::ClusterTypeCourse)
        return;
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    if (!core->isShowWeChatServerAccountTip())
        return;
    const quint64 uid = core->getCurrentUid();
    const NuvEngine::ClusterMemberInfoPtr member = cluster->getMember(uid);
    if (!member)
        return;
    // The lambda may capture this because this is also the request's context, and the callback
    // does not run after the context has died.
    LMSCourseRequests::requestWeChatNotice(uid, noticeSourceOf(member->lessonIdentity()), this,
                                           [this](const DateLessonWeChatNotice &notice) {
                                               onWeChatAccountTipReply(notice);
                                           });
}

void LMSCourseWidget::onWeChatAccountTipReply(const DateLessonWeChatNotice &notice)
{
    if (!notice.ok) {
        qCInfo(nuvCourseLog) << "wechat account notice check failed, errno" << notice.errorNo << "network error"
                             << notice.networkError;
        return;
    }
    // A reply that asks for display but brings no text hides the strip, so no empty bar appears.
    const bool display = notice.display && !notice.content.isEmpty();
    qCInfo(nuvCourseLog) << "wechat account notice display" << notice.display << "content" << notice.content;
    m_weChatTip->setContentTextValue(notice.content);
    m_weChatTip->setVisible(display);
}

void LMSCourseWidget::onWeChatServerAccountTipWidgetClosed()
{
    m_weChatTip->hide();
    NuvEngine::CoreEngine::instance()->closeWeChatServerAccountTip();
}

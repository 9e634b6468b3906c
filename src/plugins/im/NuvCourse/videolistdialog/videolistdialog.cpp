/*
 * Runs the single playback window: it splits a lesson's recordings into a classroom and a camera
 * list, plays the chosen one and records how far the viewer got. openPlaybackVideo stores the data
 * and builds the camera list, then the classroom list; both ask getLastPlayPostion where to
 * resume. A choice goes through playChosen, which loads a direct video at once and a protected one
 * when its token arrives. m_currentIndex is the choice, m_loadedIndex what the player holds, and
 * the progress written on each timer tick follows the latter.
 */
#include "videolistdialog.h"
#include "ui_videolistdialog.h"
#include "videolistrequests.h"

#include "nuvcourselog/nuvcourselog.h"
#include "recordprogressinfomanager/recordprogressinfomanager.h"
#include "videoplaybackform/videoplaybackform.h"
#include "widgetcontainer/widgetcontainer.h"

#include "NuvCamera/nuvavplayer.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvCourseEngine/courseinfo.h"
#include "NuvCourseEngine/lessoninfo.h"
#include "NuvCourseEngine/snapshotlesson.h"
#include "NuvUtils/customedeventfilter.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutils.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvUtils/windisplayaffinity.h"
#include "NuvWidgets/animatedwatermark.h"
#include "NuvWidgets/arrowbubbletextwidget.h"
#include "NuvWidgets/avatarlabel.h"
#include "NuvWidgets/framelessmanager.h"
#include "NuvWidgets/maxtwolinelabelwithiconwidget.h"
#include "NuvWidgets/nuvmodal.h"
#include "WebProxyEngine/reportplaybackwatchstatusmodel.h"
#include "asyncfuture/asyncfuture.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <QWindow>

#include <algorithm>

using NuvEngine::WebProxyEngine::ReportPlaybackWatchStatusModel;
using NuvEngine::WebProxyEngine::VIDEO_DATA_INFO;
using NuvEngine::WebProxyEngine::VIDEO_PLAYBACK_INFO;

// Set by openPlaybackVideo when no window exists and cleared by the destructor. The window deletes
// itself on close, so the pointer must not be kept elsewhere across a close.
VideoListDialog *VideoListDialog::m_instance = nullptr;
// Unix time of the latest openPlaybackVideo call. Opening another lesson in the same window sets
// it anew, so the duration the destructor tracks counts from the last opening.
quint32 VideoListDialog::m_openTimeSecs = 0;

namespace {

// Interval between two progress records while the window is open.
constexpr int kSyncIntervalMs = 3000;
constexpr int kButtonsPerRow = 6;
constexpr int kWatchRuleIconSpacing = 6; // between the viewings line and its info icon
constexpr int kOpeningStatus = 6;
// Saved with the progress of camera videos. Classroom progress is saved with an empty channel, and
// getLastPlayPostion tells the two lists apart by that alone.
const char kCameraChannel[] = "camera.3";
const char kButtonStyle[] =
    "QPushButton{border: 1px solid #9B9B9B;border-radius:4px;font-size: 14px; color: #A3A3A3;}"
    "QPushButton:checked{border:1px solid #009265;border-radius:4px;color: #009265;}";

// The opening status of a list build: 0, the video's length in seconds and its address.
QSharedPointer<OpaqueCommonPod> openingStatusPod(qint64 durationSecs, const QString &address)
{
    return QSharedPointer<OpaqueCommonPod>::create(QVariant(0), QVariant::fromValue<qint64>(durationSecs),
                                                   QVariant(address));
}

// Clears a checked button of an exclusive group: the group refuses to uncheck it directly.
void clearCheckedButton(QButtonGroup *group)
{
    QAbstractButton *checked = group->checkedButton();
    if (!checked)
        return;
    // Switching checkable off drops the checked state too; switching it on again leaves the button
    // unchecked and clickable.
    checked->setCheckable(false);
    checked->setCheckable(true);
}

void emptyLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        // takeAt() hands over the layout item, but the widget belongs to its parent and would stay
        // visible, so it is deleted as well. Deleting a button also takes it out of its group,
        // which frees its id for the new list.
        delete item->widget();
        delete item->layout();
        delete item;
    }
}

// A numbered, checkable button of a list; its id in the group is its index.
QPushButton *makeListButton(int index, QButtonGroup *group)
{
    // The label counts from 1 and the id from 0: the button reading "3" has id 2, which the
    // group's idClicked signal passes on as the list index.
    auto *button = new QPushButton(QString::number(index + 1));
    button->setCheckable(true);
    button->setFixedSize(36, 36);
    group->addButton(button, index);
    return button;
}

// Lesson kinds whose member names come with the class group: the member look-up fetches nothing.
bool isClassGroupLessonKind(int kind)
{
    return kind == 1 || kind == 7 || kind == 8;
}

} // namespace

// Opens the window, or refills the one already open. The order matters: lesson, watch rule and
// both lists have to be stored before a list is built, because the build looks up the resume point
// in them and starts a video straight away.
void VideoListDialog::openPlaybackVideo(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                        const QVector<VIDEO_DATA_INFO> &videos, bool showWatermark, bool antiRecord,
                                        int userType, QString lessonType, QWidget *anchor,
                                        QSharedPointer<OpaqueCommonPod> pod,
                                        QSharedPointer<LessonRecordInfoPod> recordInfo)
{
    if (!m_instance) {
        m_instance = new VideoListDialog(nullptr);
        if (anchor) {
            const QWidget *top = anchor->window();
            // Centres the new window on the anchor's. An anchor window of 1000x800 at (100, 100)
            // has its centre at (599, 499); a player of 800x600 has its own at (399, 299), so it
            // moves to (200, 200).
            m_instance->move(top->geometry().center() - m_instance->rect().center());
            // The window has no parent, so this connection is what ties it to the anchor. With
            // WA_DeleteOnClose the close also deletes it.
            connect(anchor, &QObject::destroyed, m_instance, &QWidget::close);
        }
        m_instance->m_anchor = anchor;
    } else {
        // Has to come before the lists are replaced: this is the last report on the video of the
        // previous opening.
        m_instance->m_watchStatusModel->reportData(m_instance->m_currentUrl, true);
    }
    VideoListDialog *window = m_instance;
    // The lists are built anew: the video still in the player belongs to the old ones, and no
    // progress is kept for it until a video of the new lists is in the player.
    window->m_loadedIndex = -1;
    window->m_videos = videos;
    window->m_showWatermark = showWatermark;
    window->m_pod = pod;
    window->m_recordInfo = recordInfo;

    // antiRecordWindow also stores the flag that playChosen later hands to the player, so it has
    // to run before the lists are built.
    window->antiRecordWindow(antiRecord);
    window->setLessonRecordInfo(recordInfo);
    // Brings a minimized window back but keeps a maximized one maximized, as only the minimized
    // bit is cleared.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->setLesson(lesson, showWatermark);
    qCInfo(nuvCourseLog) << "open playback on thread" << QThread::currentThreadId();

    window->m_videoList.clear();
    window->m_camVideoList.clear();
    // The order of the input is kept within each list. getLastPlayPostion and the step to the next
    // segment count on ascending start times.
    for (const VIDEO_DATA_INFO &video : videos) {
        const VideoItemInfo item = VideoItemInfo::fromVideoData(video);
        (item.isCameraVideo() ? window->m_camVideoList : window->m_videoList).append(item);
    }
    window->m_ui->groupBox_videoList->hide();
    window->m_ui->groupBox_camVideoList->hide();
    // The camera list goes first and is told whether classroom videos exist. Where both builds
    // choose a video, the classroom one comes later and wins.
    if (!window->m_camVideoList.isEmpty()) {
        window->m_ui->groupBox_camVideoList->show();
        window->initCamVideoList(window->m_videoList.isEmpty());
    }
    if (!window->m_videoList.isEmpty()) {
        window->m_ui->groupBox_videoList->show();
        window->initVideoList(window->m_videoList);
    }
    if (videos.isEmpty())
        qCInfo(nuvCourseLog) << "open playback: no videos, the window is not shown";

    window->m_userType = userType;
    window->m_lessonType = lessonType;
    NuvTrack::instance()->track(QStringLiteral("BrowseCourseSchedulePageView"),
                                {{QStringLiteral("page_name"), QStringLiteral("回放视频")}});
    m_openTimeSecs = quint32(QDateTime::currentSecsSinceEpoch());
    qCInfo(nuvCourseLog) << "NuvTrack BrowseCourseSchedulePageView:" << window->m_userType << window->m_lessonType;
}

VideoListDialog *VideoListDialog::instance()
{
    return m_instance;
}

VideoListDialog::VideoListDialog(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::VideoListDialog)
    , m_videoGroup(new QButtonGroup(this))
    , m_camVideoGroup(new QButtonGroup(this))
{
    // Frameless before the children exist: changing the flag afterwards passes the window through
    // a new parent, which styles the whole tree once more.
    setWindowFlag(Qt::FramelessWindowHint, true);
    m_ui->setupUi(this);
    m_ui->scrollArea->setTransparentBackground(true);
    m_ui->widget_left_container->setWidget(m_ui->widget_left);
    // The lists' buttons take their looks from their box: a sheet of their own would be parsed
    // again for each of them.
    m_ui->groupBox_videoList->setStyleSheet(QLatin1String(kButtonStyle));
    m_ui->groupBox_camVideoList->setStyleSheet(QLatin1String(kButtonStyle));

    m_ui->groupBox_teacher->setTitle(qtTrId("ID_Teacher_Teach"));
    m_ui->groupBox_courseInfo->setTitle(qtTrId("ID_CourseInfo"));
    m_ui->groupBox_camVideoList->setTitle(qtTrId("ID_videolistdialog_VideoScene"));
    m_ui->groupBox_videoList->setTitle(qtTrId("ID_videolistdialog_ClassroomVideo"));
    m_ui->verticalGroupBox->setTitle(qtTrId("ID_videolistdialog_VideoList"));

    connect(m_ui->btn_minimize, &QToolButton::clicked, this, &QWidget::showMinimized);
    connect(m_ui->btn_maximize, &QToolButton::clicked, this, &VideoListDialog::onShowMaximized);
    connect(m_ui->btn_close, &QToolButton::clicked, this, &QWidget::close);
    setAttribute(Qt::WA_DeleteOnClose);

    // Exclusive only within each group. Across the two lists the slots clear the other group's
    // button themselves, so that a single video is marked.
    m_videoGroup->setExclusive(true);
    m_camVideoGroup->setExclusive(true);
    // idClicked comes from user clicks, not from setChecked(), so the slots can check a button
    // without being called again.
    connect(m_videoGroup, &QButtonGroup::idClicked, this, &VideoListDialog::onCurrentVideoChanged);
    connect(m_camVideoGroup, &QButtonGroup::idClicked, this, &VideoListDialog::onCurrentCamVideoChanged);

    connect(m_ui->widget_left, &VideoPlaybackForm::toggleFullscreen, this, &VideoListDialog::onSwitchFullscreen);
    connect(m_ui->widget_left, &VideoPlaybackForm::playStopped, this, &VideoListDialog::onPlayStopped);

    m_syncTimer = new QTimer(this);
    m_syncTimer->setObjectName(QStringLiteral("playbackSyncTimer"));
    connect(m_syncTimer, &QTimer::timeout, this, &VideoListDialog::onSyncTimeout);
    m_syncTimer->setInterval(kSyncIntervalMs);

    m_watchStatusModel = new ReportPlaybackWatchStatusModel(this);
    connect(m_ui->widget_left, &VideoPlaybackForm::signalStateChanged, this,
            [this](EnPlayStatus status, QSharedPointer<OpaqueCommonPod> pod) {
                m_watchStatusModel->onPlayerStateChanged(int(status), pod);
            });
    // Measures the time between two progress records; recordPlaybackData restarts it each time.
    // The first record therefore counts from the creation of the window.
    m_playClock.start();

    // windowHandle() is null until the native window exists, so the handle is created before it is
    // passed to addWindow.
    FramelessManager::createWindowHandle(this);
    FramelessManager::Options options;
    options.titleBarHeight = m_ui->widget_title->height();
    options.banDoubleClickMaximize = false;
    options.resizable = true;
    FramelessManager::addWindow(windowHandle(), options);
}

VideoListDialog::~VideoListDialog()
{
    // Whole seconds since the latest opening, not the time the video really played.
    const quint32 duration = quint32(QDateTime::currentSecsSinceEpoch()) - m_openTimeSecs;
    QMap<QString, QVariant> params = viewPlaybackParams();
    params.insert(QStringLiteral("event_duration"), duration);
    NuvTrack::instance()->track(QStringLiteral("ViewPlayback"), params);
    qCInfo(nuvCourseLog) << "NuvTrack ViewPlayback Quit:" << duration << m_userType << m_lessonType;
    // The bubble is created without a parent, so it does not go with the child widgets and has to
    // be deleted here.
    if (m_tipBubble)
        m_tipBubble->deleteLater();
    if (m_instance == this)
        m_instance = nullptr;
    qCInfo(nuvCourseLog) << "playback window gone on thread" << QThread::currentThreadId();
    delete m_ui;
}

QMap<QString, QVariant> VideoListDialog::viewPlaybackParams() const
{
    // The lesson and user types are added only when their codes are known. User type 1 gives the
    // first name of the list and 4 the last; 0 or 5 leaves the key out.
    QMap<QString, QVariant> params{{QStringLiteral("lesson_id"), QVariant::fromValue<quint64>(m_lessonId)}};
    if (m_lessonType == QLatin1String("1"))
        params.insert(QStringLiteral("lesson_type"), QStringLiteral("标准课"));
    else if (m_lessonType == QLatin1String("2"))
        params.insert(QStringLiteral("lesson_type"), QStringLiteral("公开课"));
    static const QStringList userTypes{QStringLiteral("学生"), QStringLiteral("老师"), QStringLiteral("助教"),
                                       QStringLiteral("班主任")};
    if (m_userType >= 1 && m_userType <= userTypes.size())
        params.insert(QStringLiteral("user_type"), userTypes.at(m_userType - 1));
    return params;
}

// Lesson details ------------------------------------------------------------------------------

void VideoListDialog::setLesson(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, bool showWatermark)
{
    m_lesson = lesson;
    qCInfo(nuvCourseLog) << "lesson set" << (lesson ? lesson->schoolId : 0) << (lesson ? lesson->courseId : 0)
                         << (lesson ? lesson->lessonId : 0);
    if (lesson) {
        m_lessonId = lesson->lessonId;
        NuvEngine::CourseEngine *engine = NuvEngine::CourseEngine::instance();
        AsyncFuture::observe(engine->getCourseInfo(lesson->schoolId, lesson->courseId, false))
            .subscribe(this, [this](const NuvEngine::CourseInfoPtr &course) {
                QLabel *label = m_ui->label_courseInfo;
                const QString text = course ? course->issue : QString();
                label->setText(text);
                if (!text.isEmpty()) {
                    // Measures the wrapped text at the label's present width, with 2000 extra
                    // pixels of height so that the rectangle does not limit it. The result becomes
                    // the minimum height, so a long text is not cut off.
                    const QRect bounds = label->fontMetrics().boundingRect(
                        QRect(0, 0, label->width(), label->height() + 2000),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
                    label->setMinimumHeight(bounds.height());
                }
            });
        AsyncFuture::observe(engine->getLessonInfo(lesson))
            .subscribe(this, [this, lesson](const NuvEngine::LessonInfoPtr &info) {
                if (!info)
                    return;
                m_ui->label_title->setText(info->name);
                setWindowTitle(info->name);
                qCInfo(nuvCourseLog) << "get cluster member nickname, cid" << lesson->courseId;
                qCInfo(nuvCourseLog) << "teacherUid:" << info->teacherUid;
                // The name from the lesson is the fallback. The nickname from the class group
                // replaces it only if the look-up returned a non-null member for the teacher's id.
                QString name = info->teacherName;
                const auto members = NuvEngine::ContactsEngine::instance()->getClusterMembers(
                    NuvEngine::ClusterID(lesson->courseId, 0), std::vector<quint64>{info->teacherUid},
                    !isClassGroupLessonKind(info->lessonType));
                const auto found = members.find(info->teacherUid);
                if (found != members.end() && found->second)
                    name = found->second->nickname();
                m_ui->label_teacherName->setText(name);
                m_ui->label_teacherAvatar->updateAvatar(info->teacherUid, m_ui->label_teacherAvatar->size());
            });
    }
    if (showWatermark) {
        // Made once and reused by later openings. It is a child of the player form, so raise() is
        // what puts it above the form's other children.
        if (!m_watermark)
            m_watermark = new AnimatedWaterMark(m_ui->widget_left);
        m_watermark->show();
        m_watermark->raise();
    } else if (m_watermark) {
        // Deleted directly, so the pointer is cleared by hand; raiseWatermark and the next
        // setLesson test it.
        delete m_watermark;
        m_watermark = nullptr;
    }
}

// Watch-count rule ----------------------------------------------------------------------------

void VideoListDialog::setLessonRecordInfo(QSharedPointer<LessonRecordInfoPod> recordInfo)
{
    if (!recordInfo)
        return;
    // Only the value 1 turns the rule on. The counts and canPlay are stored in any case but have
    // no effect while it is off.
    m_showWatchRule = recordInfo->canShow == 1;
    m_limitCount = recordInfo->limitCount;
    m_playCount = recordInfo->playCount;
    m_canPlay = recordInfo->canPlay;
}

bool VideoListDialog::isPlayForbidden() const
{
    // A canPlay of 0 blocks playing only together with a shown rule; without the rule the video
    // plays whatever the value is.
    return m_showWatchRule && m_canPlay == 0;
}

void VideoListDialog::updateWatchRule()
{
    // fillButtonGrid calls this before a video is chosen, so the player knows whether it may play
    // by the time it gets an address.
    m_ui->widget_left->setPlayEnabled(!isPlayForbidden());
    if (!m_showWatchRule) {
        if (m_watchRuleLabel)
            m_watchRuleLabel->hide();
        // Takes back the top margin that showWatchRule sets for the label.
        m_ui->verticalLayout_3->setContentsMargins(m_defaultListMargins);
        return;
    }
    showWatchRule();
}

void VideoListDialog::showWatchRule()
{
    // Bubble and label are built on the first call and reused. Each call then refreshes the text
    // and the margins, so a new opening shows its own counts.
    if (!m_tipBubble) {
        m_tipBubble = new ArrowBubbleTextWidget(nullptr, 12, 8, 235, 22, 10, QColor(0x3f3f3f),
                                                ArrowBubbleTextButtonWidget::ArrowTop, 210, 0, false, 0, 10,
                                                QColor());
        m_tipBubble->setVerticalSizePolicy(QSizePolicy::Expanding);
        m_tipBubble->setObjectName(QStringLiteral("videoPlaybackTipBubble"));
        m_tipBubble->setComposedFixedWidth();
        m_tipBubble->setRootLayoutContentMargins(16, 20, 16, 12);
        m_tipBubble->setText(qtTrId("ID_VideoPlayback_RulesTipForWatchTimes"));
        // The timer fires after this method has returned, when the bubble may already be gone; the
        // QPointer is null in that case.
        QPointer<ArrowBubbleTextWidget> bubble(m_tipBubble);
        QTimer::singleShot(1, this, [bubble] {
            if (bubble)
                bubble->adjustHeightByTxtLabelContent(203);
        });
    }
    if (!m_watchRuleLabel) {
        m_watchRuleLabel =
            new MaxTwoLineLabelWithIconWidget(m_ui->groupBox_videoList, true, 214, 12, QString(), true, false,
                                              kWatchRuleIconSpacing);
        m_watchRuleLabel->setObjectName(QStringLiteral("watchRuleLabel"));
        // Light on the dark column.
        m_watchRuleLabel->getTextLabel()->setStyleSheet(QStringLiteral("color: #A3A3A3;"));
        QLabel *icon = m_watchRuleLabel->getIconLabel();
        new CustomedEventFilter(
            icon,
            [this, icon](QObject *, QEvent *) {
                if (!m_tipBubble)
                    return false;
                // The bubble's right edge ends up 30 pixels to the right of the icon's left edge
                // and its top 10 pixels below the icon's bottom row. A bubble 235 pixels wide thus
                // starts 205 pixels left of the icon.
                const QPoint corner = icon->mapToGlobal(icon->rect().bottomLeft());
                m_tipBubble->move(corner + QPoint(30 - m_tipBubble->width(), 10));
                m_tipBubble->raise();
                m_tipBubble->show();
                return false;
            },
            {QEvent::MouseButtonRelease}, icon);
        // The bubble is a window of its own, so a click elsewhere takes its activation away, and
        // that hides it.
        new CustomedEventFilter(
            m_tipBubble,
            [this](QObject *, QEvent *) {
                if (m_tipBubble)
                    m_tipBubble->hide();
                return false;
            },
            {QEvent::WindowDeactivate}, this);
        m_watchRuleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        m_watchRuleLabel->setContentsMargins(6, 0, 0, 0);
        // Index 0 puts the line ahead of what the layout already holds.
        m_ui->verticalLayout_3->insertWidget(0, m_watchRuleLabel);
    }
    // The first placeholder takes the limit and the second the viewings so far. Both are read when
    // the timer fires, not when it is started.
    QTimer::singleShot(1, this, [this] {
        if (m_watchRuleLabel)
            m_watchRuleLabel->setText(
                qtTrId("ID_VideoPlayback_TotalTimesWatchedTimes").arg(m_limitCount).arg(m_playCount), true);
    });
    m_watchRuleLabel->show();
    // Only the top margin differs from the default; the other three sides stay as they are without
    // the rule.
    QMargins margins = m_defaultListMargins;
    margins.setTop(14);
    m_ui->verticalLayout_3->setContentsMargins(margins);
}

// Exclusion from screen capture ---------------------------------------------------------------

std::tuple<quint64, quint64> VideoListDialog::antiRecordWindow(bool enable)
{
    // Kept because playChosen and onM3u8Token pass the flag to the player with each video they
    // load.
    m_antiRecord = enable;
    const DWORD affinity = enable ? WDA_MONITOR : WDA_NONE;
    // winId() creates the native window if there is none yet, so this also works before the first
    // show. With WDA_MONITOR the content appears on the monitor only, and a capture does not get
    // it.
    const quint64 success = SetWindowDisplayAffinity(reinterpret_cast<HWND>(winId()), affinity) != 0 ? 1 : 0;
    // Read directly after the failed call, before another system call can overwrite the code. The
    // caller gets {1, 0} on success and {0, code} on failure.
    const quint64 lastError = success ? 0 : GetLastError();
    qCInfo(nuvCourseLog) << "enable" << enable << " value:" << affinity << " ret:" << success
                         << " lastError:" << lastError;
    return {success, lastError};
}

// Window behaviour ----------------------------------------------------------------------------

void VideoListDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#292b37")));
}

void VideoListDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // In full screen the container is out of the layout, so nothing else would fit it to the new
    // size.
    if (isFullScreen())
        m_ui->widget_left_container->setGeometry(rect());
}

void VideoListDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        // A style sheet can select on this property, but Qt does not evaluate it again when the
        // value changes; hence the repolish.
        m_ui->btn_maximize->setProperty("max", windowState().testFlag(Qt::WindowMaximized));
        NuvUtils::repolish(m_ui->btn_maximize);
    }
    QWidget::changeEvent(event);
}

void VideoListDialog::onShowMaximized()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void VideoListDialog::onSwitchFullscreen(bool fullscreen)
{
    if (fullscreen) {
        // Out of the layout and above its siblings, the container can cover the whole window,
        // title bar included. Left in the layout, it would be put back into its cell at the next
        // layout pass.
        m_ui->containerLayout->removeWidget(m_ui->widget_left_container);
        m_ui->widget_left_container->raise();
        showFullScreen();
        // Sets the size even if showFullScreen() leads to no further resize event.
        m_ui->widget_left_container->setGeometry(rect());
    } else {
        // Back in the layout, the container gets its geometry from there again.
        m_ui->containerLayout->addWidget(m_ui->widget_left_container, 0, Qt::Alignment());
        showNormal();
    }
    m_ui->widget_left->setFullscreenState(fullscreen);
}

// Lists ---------------------------------------------------------------------------------------

QPushButton *VideoListDialog::createVideoButton(int index)
{
    return makeListButton(index, m_videoGroup);
}

QPushButton *VideoListDialog::createCamVideoButton(int index)
{
    return makeListButton(index, m_camVideoGroup);
}

void VideoListDialog::fillButtonGrid(QGridLayout *grid, int count, QPushButton *(VideoListDialog::*makeButton)(int))
{
    // The old buttons have to go first: the new ones take the same ids, starting at 0 again.
    emptyLayout(grid);
    grid->setSpacing(10);
    updateWatchRule();
    // Fills row by row: index 7 goes to row 1, column 1. The method pointer decides which group,
    // and so which list, the button belongs to.
    for (int i = 0; i < count; ++i)
        grid->addWidget((this->*makeButton)(i), i / kButtonsPerRow, i % kButtonsPerRow, 1, 1, Qt::AlignCenter);
    // With fewer than six videos the buttons stay left-aligned in a row of six cells.
    for (int cell = count; cell < kButtonsPerRow; ++cell)
        grid->addItem(new QSpacerItem(48, 36, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, cell, 1, 1,
                      Qt::AlignCenter);
}

void VideoListDialog::initCamVideoList(bool classroomListEmpty)
{
    m_camReportEnabled = classroomListEmpty;
    fillButtonGrid(m_ui->gridLayout_camVideoList, m_camVideoList.size(), &VideoListDialog::createCamVideoButton);
    int index = 0;
    qint64 position = 0;
    bool isClassroomList = false;
    // With no saved progress the outputs keep their values 0, 0 and false. The first camera video
    // is then started here, and the classroom build replaces it with its own first video if there
    // is one.
    getLastPlayPostion(index, position, isClassroomList);
    if (isClassroomList) {
        // The classroom build chooses; without classroom videos the first camera video plays.
        if (!classroomListEmpty)
            return;
        qCInfo(nuvCourseLog) << "resume point in the classroom list, which is empty: first camera video";
        index = 0;
        position = 0;
    }
    if (!m_camVideoList.isEmpty()) {
        // Without this reset, an index equal to that of the previous opening would look like a
        // repeated click and be ignored.
        m_currentIndex = -1;
        // The next choice replaces nothing from the new lists, so the slot must not report a video
        // as left.
        m_firstCamSelection = true;
        m_firstStatePending = true;
        // Holds only for the call below: playChosen uses it at once or copies it into the token
        // request. Set back to 0 afterwards, it lets videos the viewer clicks start from the
        // beginning.
        m_startPosition = position;
        onCurrentCamVideoChanged(index);
        m_startPosition = 0;
        m_syncTimer->start();
    }
    showAndRaise();
    m_camReportEnabled = true;
}

void VideoListDialog::initVideoList(const QVector<VideoItemInfo> &list)
{
    m_videoList = list;
    // The buttons are made even when the camera list holds the resume point, so the viewer can
    // still switch over.
    fillButtonGrid(m_ui->gridLayout_videoList, m_videoList.size(), &VideoListDialog::createVideoButton);
    int index = 0;
    qint64 position = 0;
    bool isClassroomList = false;
    const bool found = getLastPlayPostion(index, position, isClassroomList);
    if (found && !isClassroomList)
        return; // the camera build chose the camera video that holds it
    if (!m_videoList.isEmpty()) {
        // The same reset as in the camera build: index 0 may be chosen again although it was the
        // last index before.
        m_currentIndex = -1;
        m_firstVideoSelection = true;
        m_firstStatePending = true;
        if (found) {
            m_startPosition = position;
            onCurrentVideoChanged(index);
            m_startPosition = 0;
        } else {
            // m_startPosition is 0 here, since each place that sets it clears it again right after
            // its call.
            onCurrentVideoChanged(0);
        }
        m_syncTimer->start();
    }
    showAndRaise();
}

void VideoListDialog::showAndRaise()
{
    // While the player fills the screen, neither show() nor raise() is to disturb it.
    if (m_ui->widget_left->isFullScreen())
        return;
    if (isVisible())
        show();
    else
        NuvModal::show(this);
    raise();
}

bool VideoListDialog::refreshLessonIds()
{
    // Without a lesson there is no key for the saved progress: the look-up finds nothing and
    // recordPlaybackData writes nothing.
    if (!m_lesson) {
        qCInfo(nuvCourseLog) << "snapLesson is Empty";
        return false;
    }
    m_schoolId = m_lesson->schoolId;
    m_lessonId = m_lesson->lessonId;
    m_courseId = m_lesson->courseId;
    qCInfo(nuvCourseLog) << "lesson ids" << m_schoolId << m_courseId << m_lessonId;
    return true;
}

// Finds the segment that holds the saved wall-clock time. With segments at 10:00 (1800 s) and
// 10:40 (1200 s), a saved 10:45 gives index 1 and 300000 ms. A saved 10:35 falls into the gap, as
// 2100 s exceed the 1800 s of the first segment, and gives false.
bool VideoListDialog::getLastPlayPostion(int &index, qint64 &positionMs, bool &isClassroomList)
{
    if (!refreshLessonIds())
        return false;
    RecordProgressInfo saved;
    if (!RecordProgressInfoManager::instance()->getPlaybackInfo(m_schoolId, m_lessonId, saved, true))
        return false;
    // Set before the later checks, so it tells the saved list even when false is returned.
    // initCamVideoList relies on that and leaves the choice to the classroom build.
    isClassroomList = saved.channel.isEmpty();
    const QVector<VideoItemInfo> &list = isClassroomList ? m_videoList : m_camVideoList;
    if (isClassroomList)
        qCInfo(nuvCourseLog) << "VideoList Size is " << list.size();
    int k = -1;
    for (const VideoItemInfo &entry : list) {
        // Counts the segments that began by the saved time, which equals the index of the last one
        // only if the list ascends by start time.
        if (entry.startTime <= saved.playNewTime)
            ++k;
    }
    // The saved time lies before the first segment, or the list is empty.
    if (k < 0)
        return false;
    const qint64 seconds = list.at(k).startTime.secsTo(saved.playNewTime);
    if (seconds > list.at(k).duration)
        return false;
    index = k;
    positionMs = seconds * 1000;
    return true;
}

// Choosing a video ----------------------------------------------------------------------------

QString VideoListDialog::classroomAddress(const VideoItemInfo &entry) const
{
    QUrl address = entry.url;
    QUrlQuery query(address);
    // Removed first so that the address carries exactly one "u". For user 9, "?a=1&u=5" becomes
    // "?a=1&u=9".
    query.removeAllQueryItems(QStringLiteral("u"));
    query.addQueryItem(QStringLiteral("u"), QString::number(NuvEngine::CoreEngine::instance()->getCurrentUid()));
    address.setQuery(query);
    return address.toString();
}

QString VideoListDialog::protectedAddress(const VideoItemInfo &entry)
{
    // The entry holds only the path of the playlist; the player and the reports get it joined to
    // the web base.
    return NuvUtils::urlSplicing({NuvEngine::CoreEngine::instance()->getWebBase(), entry.pm3u8.toString()});
}

void VideoListDialog::onCurrentVideoChanged(int index)
{
    // The same index in the other list is a different video, so the active list has to match as
    // well.
    if (index == m_currentIndex && m_videoListActive)
        return;
    // Has to run before playChosen, which overwrites the index and the list flag that
    // reportVideoLeft reads.
    if (!m_firstVideoSelection)
        reportVideoLeft();
    else
        m_firstVideoSelection = false;
    m_videoListActive = true;
    if (m_camVideoGroup->checkedButton()) {
        clearCheckedButton(m_camVideoGroup);
        update();
    }
    // A click has already checked the button, but a resumed video or the step to the next segment
    // has not.
    if (QAbstractButton *button = m_videoGroup->button(index))
        button->setChecked(true);
    if (index >= 0 && index < m_videoList.size())
        playChosen(index, false);
    // Loading a video may change what lies on top within the player form, so the watermark is
    // raised after each choice.
    raiseWatermark();
}

void VideoListDialog::onCurrentCamVideoChanged(int index)
{
    if (index == m_currentIndex && !m_videoListActive)
        return;
    if (!m_firstCamSelection) {
        if (m_camReportEnabled)
            reportVideoLeft();
    } else {
        m_firstCamSelection = false;
    }
    // onPlayStopped reads this to continue in the list the viewer chose from, even while a token
    // is still awaited.
    m_videoListActive = false;
    if (m_videoGroup->checkedButton()) {
        clearCheckedButton(m_videoGroup);
        update();
    }
    if (QAbstractButton *button = m_camVideoGroup->button(index))
        button->setChecked(true);
    const bool accepted = index >= 0 && index < m_camVideoList.size();
    if (accepted)
        playChosen(index, true);
    raiseWatermark();
    if (accepted) {
        // For a protected video this is the relative playlist address; onM3u8Token stores the full
        // one when it loads the video.
        const VideoItemInfo &entry = m_camVideoList.at(index);
        m_currentUrl = entry.isProtected() ? entry.pm3u8.toString() : entry.url.toString();
    }
}

void VideoListDialog::playChosen(int index, bool camera)
{
    // Makes token replies to earlier choices stale. It counts for direct videos too, or a late
    // token could replace one that is already playing.
    ++m_choiceSerial;
    m_playingCamVideo = camera;
    m_currentIndex = index;
    // A copy, not a reference: the token request keeps the entry, and the lists may have been
    // replaced by the time of the reply.
    const VideoItemInfo entry = (camera ? m_camVideoList : m_videoList).at(index);
    const QString address = camera ? entry.url.toString() : classroomAddress(entry);
    qCInfo(nuvCourseLog).noquote() << (camera ? "camera video" : "classroom video") << index
                                   << NuvAVPlayer::loggableSource(address);
    if (entry.isProtected()) {
        qCInfo(nuvCourseLog).noquote() << "protected playlist" << entry.pm3u8.path();
        // Nothing is loaded yet. m_loadedIndex still names the video before this one, and its
        // progress goes on being recorded until the reply comes.
        requestM3u8Token(index, entry, camera);
        return;
    }
    m_ui->widget_left->setFilePath(address, m_startPosition, m_antiRecord, nullptr);
    setLoadedVideo(index, camera);
    m_currentUrl = address;
    m_watchStatusModel->setUrlToContextInfo(address, index, m_lessonId, entry.fileId);
    // Sent once for each build of the lists. If classroom videos exist, a camera video does not
    // send it, and the flag waits for the first classroom video that is loaded.
    if (m_firstStatePending && (!camera || m_videoList.isEmpty())) {
        m_firstStatePending = false;
        sendOpeningStatus(entry, address);
    }
}

void VideoListDialog::sendOpeningStatus(const VideoItemInfo &entry, const QString &address)
{
    m_watchStatusModel->onPlayerStateChanged(kOpeningStatus, openingStatusPod(entry.duration, address));
}

void VideoListDialog::reportVideoLeft()
{
    // Goes by the video chosen last, not by the active list, because m_playingCamVideo changes
    // only in playChosen.
    const QVector<VideoItemInfo> &list = m_playingCamVideo ? m_camVideoList : m_videoList;
    // The index is -1 right after a list build has reset it; there is no video to report then.
    if (m_currentIndex < 0 || m_currentIndex >= list.size())
        return;
    const VideoItemInfo &entry = list.at(m_currentIndex);
    QString text = m_playingCamVideo ? entry.url.toString() : classroomAddress(entry);
    if (entry.isProtected())
        text = protectedAddress(entry);
    // Built from the entry again, since m_currentUrl may hold only the relative address of a
    // protected camera video.
    m_currentUrl = text;
    m_watchStatusModel->reportData(text, false);
}

void VideoListDialog::raiseWatermark()
{
    if (m_watermark)
        m_watermark->raise();
}

// Goes on to the next segment of the same list. After the last one nothing is started, and
// playback does not cross over to the other list.
void VideoListDialog::onPlayStopped()
{
    if (m_videoListActive) {
        const int id = m_videoGroup->checkedId();
        if (id + 1 < m_videoList.size())
            onCurrentVideoChanged(id + 1);
        return;
    }
    const int id = m_camVideoGroup->checkedId();
    if (id + 1 < m_camVideoList.size())
        onCurrentCamVideoChanged(id + 1);
}

// Protected streams ---------------------------------------------------------------------------

void VideoListDialog::requestM3u8Token(int index, const VideoItemInfo &entry, bool camera)
{
    // Serial and start position are copied now. By the time of the reply the serial may have moved
    // on, and the list build has set m_startPosition back to 0.
    const quint64 choice = m_choiceSerial;
    const qint64 startPosition = m_startPosition;
    VideoListRequests::requestM3u8Token(
        entry.pm3u8.toString(), this, [this, choice, index, entry, camera, startPosition](const PlaybackM3u8Token &reply) {
            onM3u8Token(reply, choice, index, entry, camera, startPosition);
        });
}

void VideoListDialog::onM3u8Token(const PlaybackM3u8Token &reply, quint64 choice, int index,
                                  const VideoItemInfo &entry, bool camera, qint64 startPosition)
{
    // If video A was chosen under serial 5 and B under 6, the reply for A still carries 5 and ends
    // here.
    if (choice != m_choiceSerial) {
        // Another video was chosen since: this reply would replace it.
        qCInfo(nuvCourseLog) << "playlist token of an earlier choice dropped";
        return;
    }
    if (!reply.ok) {
        // The choice points at the refused video: the one before it no longer plays, and the
        // viewer reads why this one does not, and that the others of the list still may.
        qCInfo(nuvCourseLog) << "playlist token refused: the video stays unloaded";
        // With -1 the timer's ticks record nothing until another video is loaded.
        m_loadedIndex = -1;
        m_ui->widget_left->showUnplayable(protectedAddress(entry), startPosition, refusalText(reply, camera));
        return;
    }
    // Lives only until this method returns, and setFilePath gets its address. fileUrl keeps the
    // relative path, while the address passed beside it is the full one.
    M3u8Info info;
    info.fileUrl = entry.pm3u8.toString();
    info.publicKey = QString::fromUtf8(reply.publicKey);
    info.privateKey = reply.privateKey;
    info.token = reply.token.toUtf8();
    info.auth = reply.auth.toUtf8();
    const QString address = protectedAddress(entry);
    m_ui->widget_left->setFilePath(address, startPosition, m_antiRecord, &info);
    setLoadedVideo(index, camera);
    m_currentUrl = address;
    m_watchStatusModel->setUrlToContextInfo(address, index, m_lessonId, entry.fileId);
    // The same rule as for direct videos in playChosen; whichever path loads first clears the flag
    // for both.
    if (m_firstStatePending && (!camera || m_videoList.isEmpty())) {
        m_firstStatePending = false;
        sendOpeningStatus(entry, address);
    }
}

QString VideoListDialog::refusalText(const PlaybackM3u8Token &reply, bool camera) const
{
    // A reason made up of spaces counts as none, so the viewer gets the general sentence instead
    // of one with a blank in it.
    QString text = reply.errorText.trimmed().isEmpty()
                       ? qtTrId("ID_videolistdialog_RecordingNotGranted")
                       : qtTrId("ID_videolistdialog_RecordingRefused").arg(reply.errorText.trimmed());
    // The sum covers both lists whichever flag is passed. The hint needs at least two videos, as a
    // single refused one leaves nothing else to choose.
    if ((camera ? m_camVideoList : m_videoList).size() + (camera ? m_videoList : m_camVideoList).size() > 1)
        text += QLatin1Char('\n') + qtTrId("ID_videolistdialog_ChooseAnotherSegment");
    return text;
}

void VideoListDialog::setLoadedVideo(int index, bool camera)
{
    // Set together with the list flag right after setFilePath, so that the pair names the video
    // the player holds.
    m_loadedIndex = index;
    m_loadedCamera = camera;
}

// Watch progress ------------------------------------------------------------------------------

void VideoListDialog::onSyncTimeout()
{
    recordPlaybackData(false);
}

// Works out the resume time and the share watched. With segments of 600 s at 10:00 and 400 s at
// 10:20, a position of 100000 ms in the second gives 10:21:40 and (600 + 100) / 1000, which is 70
// percent.
void VideoListDialog::recordPlaybackData(bool)
{
    // Only the video in the player counts: while a protected one waits for its token the one
    // before it still plays, and a refused one plays nothing.
    const QVector<VideoItemInfo> &list = m_loadedCamera ? m_camVideoList : m_videoList;
    const QString channel = m_loadedCamera ? QString::fromLatin1(kCameraChannel) : QString();
    const int index = m_loadedIndex;
    // Covers -1, where no video of the present lists is loaded, and an index beyond the end of the
    // list.
    if (index < 0 || index >= list.size())
        return;
    // Also refreshes the school, course and lesson ids used as keys further down.
    if (!refreshLessonIds())
        return;
    NuvEngine::CoreEngine *core = NuvEngine::CoreEngine::instance();
    if (!core) {
        qCInfo(nuvCourseLog) << "CoreEngine instance Is Nullptr";
        return;
    }
    qCInfo(nuvCourseLog) << "progress of user" << core->getCurrentUid();

    qint64 position = 0;
    // The return value tells whether playback has reached the end; the position comes back through
    // the pointer in milliseconds.
    const bool ended = m_ui->widget_left->getPlayPosition(&position);
    const VideoItemInfo &current = list.at(index);
    VIDEO_PLAYBACK_INFO record;
    record.playNewTime = current.startTime.addSecs(position / 1000);
    // Time passed since the previous record, in whole seconds. The clock is not stopped with the
    // player, so a pause counts too.
    record.playTime = m_playClock.elapsed() / 1000;
    m_playClock.restart();
    qCInfo(nuvCourseLog) << "playTime" << record.playTime;

    qint32 sum = 0;
    qint32 watched = 0;
    for (const VideoItemInfo &entry : list) {
        sum += qint32(entry.duration);
        // Compares start times strictly, so the current segment is not counted in full; its own
        // part is added from the position below. Earlier segments count as watched even if the
        // viewer skipped them.
        if (entry.startTime < current.startTime)
            watched += qint32(entry.duration);
    }
    watched += qint32(position / 1000);
    // Avoids a division by zero when the segments carry no duration. The percentage below then
    // takes the sum of 1 as fully watched.
    if (sum == 0)
        sum = 1;
    qCInfo(nuvCourseLog) << "position" << position;
    // A finished segment moves the resume point to the start of the next one. After the last
    // segment it returns to the start of the first, so the next opening begins there.
    if (ended) {
        const bool last = index == list.size() - 1;
        record.playNewTime = last ? list.first().startTime : list.at(index + 1).startTime;
    }
    record.videoSumTime = sum;
    // The position may run past the listed duration; the cap keeps the share at 100 percent or
    // less.
    watched = std::min(watched, sum);
    record.topProcess = sum == 1 ? 100 : int(watched * 1.0 / sum * 100.0);
    record.channel = channel;

    RecordProgressInfoManager *cache = RecordProgressInfoManager::instance();
    RecordProgressInfo cached;
    // Progress does not fall when the viewer goes back: with 80 in the cache and 70 worked out
    // now, 80 is kept.
    if (cache->getPlaybackInfo(m_schoolId, m_lessonId, cached, false))
        record.topProcess = std::max(record.topProcess, cached.topProcess);
    cache->updatePlaybackInfo(m_schoolId, m_courseId, m_lessonId, record.playNewTime, record.topProcess,
                              record.channel);
    // The model gets the record after the maximum is applied, so it carries the same percentage as
    // the cache.
    m_watchStatusModel->setRecordInfo(record);
}

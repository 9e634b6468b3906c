/*
 * Plays one source at a time inside a stack of pages and reports what happens through
 * signalStateChanged. Each new source gets a fresh player: setFilePath reports the switch, swaps
 * the players and loads, and onLoaded then seeks to the start position and plays. Until that seek
 * has landed, m_holdStartPosition makes the slider and the reports show the start position instead
 * of the player's own. The progress slider works in milliseconds, and its pressed, moved and
 * released signals drive the seeking, also for the arrow keys. When playing is locked the controls
 * stay disabled and a player that starts is paused at once.
 */
#include "videoplaybackform.h"

#include "nuvcourselog/nuvcourselog.h"
#include "ui_videoplaybackform.h"

#include "NuvUtils/customedeventfilter.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/errorwidget.h"
#include "NuvWidgets/icontextview.h"
#include "NuvWidgets/nuvsliderstyle.h"
#include "NuvWidgets/simplemessagepopup.h"
#include "NuvWidgets/waitingspinnerwidget.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QShortcut>
#include <QStackedLayout>
#include <QStyle>
#include <QTimeLine>
#include <QTimer>
#include <QTimerEvent>

namespace {

constexpr int kJumpMs = 5000;
constexpr int kMuteFadeMs = 100;
constexpr int kMuteFadeUpVolume = 40;
constexpr int kSpeedMenuGap = 22;
constexpr int kSpeedMenuCheckMs = 3000;
constexpr int kLockPopupMs = 1500;
constexpr int kLockPopupPosition = 460;
constexpr int kBigPlaySize = 66;

// The values are indexes into the page stack, so they must match the order in which
// installPageStack adds the pages.
enum EnPage { VideoPage = 0, ErrorPage = 1, RecordNoticePage = 2 };

// The label of a speed of the menu; a speed the menu does not offer plays at normal speed.
QString speedLabel(int speed)
{
    // Callers cut off the leading "x" and parse the rest as the speed factor, so "x1.25" gives
    // 1.25. A label has to keep that form.
    switch (speed) {
    case PlaySpeed1_25x:
        return QStringLiteral("x1.25");
    case PlaySpeed1_5x:
        return QStringLiteral("x1.5");
    case PlaySpeed2x:
        return QStringLiteral("x2.0");
    default:
        return QStringLiteral("x1.0");
    }
}

// Applies the style sheet again after a property it selects on changed.
void repolishNow(QWidget *widget)
{
    // A property selector in a style sheet is evaluated when the widget is polished, so changing
    // the property alone would leave the old look.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

VideoPlaybackForm::VideoPlaybackForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::VideoPlaybackForm)
    , m_muteFade(new QTimeLine(kMuteFadeMs, this))
    , m_clickTimer(new QTimer(this))
    , m_stateToStatus({{StoppedState, PlayStatusStopped}, {PlayingState, PlayStatusPlaying},
                       {PausedState, PlayStatusPaused}})
{
    // Both types are arguments of signalStateChanged; a queued connection can only carry types
    // that are registered.
    qRegisterMetaType<EnPlayStatus>("EnPlayStatus");
    qRegisterMetaType<QSharedPointer<OpaqueCommonPod>>("QSharedPointer<OpaqueCommonPod>");

    m_ui->setupUi(this);
    m_ui->btn_Speed->setText(qtTrId("ID_videoplayback_DoubleSpeed"));

    // The first click on the video starts this timer, and its timeout toggles the pause. A second
    // click in time stops it, so a single click takes effect one double-click interval late.
    m_clickTimer->setTimerType(Qt::PreciseTimer);
    m_clickTimer->setInterval(QApplication::doubleClickInterval());
    m_clickTimer->setSingleShot(true);
    connect(m_clickTimer, &QTimer::timeout, this, &VideoPlaybackForm::togglePauseVideo);

    m_ui->errorWidget->setTheme(0);
    // Until a source brings its page stack, the container shows neither page nor button.
    m_ui->errorWidget->hide();
    m_ui->btn_bigPlay->hide();
    // They stay disabled until onLoaded, when the slider has a range to seek in.
    setControlsEnabled(false);

    auto *sliderStyle = new NuvSliderStyle(this);
    m_ui->horizontalSlider->setStyle(sliderStyle);
    auto addShortcut = [this](const QKeySequence &keys, void (VideoPlaybackForm::*slot)()) {
        auto *shortcut = new QShortcut(keys, this);
        // Works wherever the focus is inside the window, not just on this form.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    addShortcut(QKeySequence(Qt::Key_Right), &VideoPlaybackForm::forwardVideo);
    addShortcut(QKeySequence(Qt::Key_Left), &VideoPlaybackForm::backwardVideo);
    addShortcut(QKeySequence(Qt::Key_Space), &VideoPlaybackForm::togglePauseVideo);
    addShortcut(QKeySequence(QKeySequence::FullScreen), &VideoPlaybackForm::onSwitchFullscreen);

    QSlider *progress = m_ui->horizontalSlider;
    connect(m_ui->btn_play, &QPushButton::clicked, this, &VideoPlaybackForm::onPlayClicked);
    connect(m_ui->btn_bigPlay, &QPushButton::clicked, this, &VideoPlaybackForm::onPlayClicked);
    // Press and move count as a seek in progress, the release as its end; onStartSeek tells them
    // apart by the flag.
    connect(progress, &QSlider::sliderPressed, this, [this, progress] { onStartSeek(progress->value(), false); });
    connect(progress, &QSlider::sliderMoved, this, [this](int value) { onStartSeek(value, false); });
    connect(progress, &QSlider::sliderReleased, this, [this, progress] { onStartSeek(progress->value(), true); });
    // The fade changes the volume step by step through the same method that the volume slider
    // uses.
    connect(m_muteFade, &QTimeLine::frameChanged, this, &VideoPlaybackForm::setVolume);
    m_ui->horizontalSlider_volume->setStyle(sliderStyle);
    connect(m_ui->horizontalSlider_volume, &QSlider::valueChanged, this, &VideoPlaybackForm::setVolume);
    connect(m_ui->btn_mute, &QPushButton::clicked, this, &VideoPlaybackForm::setMute);
    // Follows the value and not the drag, so the time label is also right when playback moves the
    // slider.
    connect(progress, &QSlider::valueChanged, this, &VideoPlaybackForm::setCurrentTimeString);
    connect(m_ui->btn_max, &QPushButton::clicked, this, &VideoPlaybackForm::onSwitchFullscreen);

    m_spinner = new WaitingSpinnerWidget(this, true, false);
    m_spinner->setText(qtTrId("ID_loading"), false);
    m_recordNotice = new VerticalIconTextView(m_ui->video_container);
    m_recordNotice->setObjectName(QStringLiteral("recordNotice"));
    m_recordNotice->setText(qtTrId("ID_Course_PleaseCloseRecordAndThenPlay"));
    m_recordNotice->setLabelFixedSize(-1, 100, false);
    m_recordNotice->hide();

    m_speedMenu = new SpeedPlayMenu(this);
    m_speedMenu->setAttribute(Qt::WA_TranslucentBackground);
    connect(m_ui->btn_Speed, &QPushButton::clicked, this, &VideoPlaybackForm::onSpeedPlayClicked);
    connect(m_speedMenu, &SpeedPlayMenu::signalSpeedPlay, this, &VideoPlaybackForm::onSelectSpeed);
    m_speedMenu->hide();
    // Zero stands for "no timer running"; startTimer gives a non-zero id on success.
    m_speedMenuTimerId = 0;

    installClickFilters();
}

// The player goes first because its signals are still connected here and their slots use m_ui.
VideoPlaybackForm::~VideoPlaybackForm()
{
    if (m_player) {
        if (QWidget *video = m_player->widget())
            video->removeEventFilter(this);
        delete m_player;
        m_player = nullptr;
    }
    delete m_ui;
}

void VideoPlaybackForm::setFilePath(const QString &filePath, qint64 startPosition, bool antiRecord,
                                    M3u8Info *m3u8Info)
{
    Q_UNUSED(antiRecord)
    m_seekToStartPending = true;
    // Sent before the fields change, so the report still carries the path and the last position of
    // the source being left.
    emitPlayStatus(SourceSwitchedCause);
    m_filePath = filePath;
    m_position = startPosition;

    NuvAVPlayer *oldPlayer = m_player;
    // Stopping the old player later must not reach onStateChanged: it would report a stop and emit
    // playStopped for a source that has already been replaced.
    if (oldPlayer)
        disconnect(oldPlayer, nullptr, this, nullptr);
    m_player = new NuvAVPlayer(this, {});
    m_sourceLoaded = false;
    m_sourceFailed = false;
    // Classroom addresses carry the user in their query: the log keeps scheme, host and path.
    qCInfo(nuvCourseLog) << "filepath" << NuvAVPlayer::loggableSource(filePath);
    // Comes before the old player is dropped because the big play button is a child of the old
    // video widget. Moving it into the new page keeps it from being deleted with the old one.
    attachPlayer();
    if (oldPlayer)
        dropPlayer(oldPlayer);

    m_startPosition = startPosition;
    // A source that starts at 0 has no start seek to wait for, so its positions count from the
    // beginning.
    m_holdStartPosition = startPosition > 0;
    // The address in the key info just tells a protected source from a plain one; what gets played
    // is filePath in both cases. Key and token are set before the file and before load.
    if (!m3u8Info || m3u8Info->fileUrl.isEmpty()) {
        m_player->setFile(filePath);
    } else {
        m_player->setCryptoMode(true);
        m_player->setCryptoHlsParam(m3u8Info->privateKey, m3u8Info->token, m3u8Info->auth);
        m_player->setFile(filePath);
    }
    m_player->load();
    setControlsEnabled(false);
    showLoading();
}

// Expects a player whose signals to this form are already disconnected, as both callers see to, so
// the stop below causes no report.
void VideoPlaybackForm::dropPlayer(NuvAVPlayer *player)
{
    player->stop();
    if (QWidget *video = player->widget()) {
        video->removeEventFilter(this);
        video->hide();
        video->deleteLater();
    }
    // The next source is often chosen from this player's own end-of-media report, and its pipeline
    // may still post to it: it goes from the event loop, never from inside its signal.
    player->deleteLater();
}

// Builds a new stack around the given video page for each source. The error page and the notice
// are reused, and the big play button moves into the centre of the new page.
void VideoPlaybackForm::installPageStack(QWidget *videoPage)
{
    videoPage->setParent(m_ui->video_container);
    m_ui->btn_bigPlay->setFixedSize(kBigPlaySize, kBigPlaySize);
    auto *centre = new QHBoxLayout(videoPage);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch();
    centre->addWidget(m_ui->btn_bigPlay);
    centre->addStretch();

    auto *stack = new QStackedLayout;
    stack->setContentsMargins(0, 0, 0, 0);
    // The first widget added becomes the current one, so a new stack opens on the video page.
    stack->addWidget(videoPage);
    stack->addWidget(m_ui->errorWidget);
    stack->addWidget(m_recordNotice);
    // A widget takes a new layout only when it has none. Deleting the old layout leaves its
    // widgets alive, as they belong to the container.
    delete m_ui->video_container->layout();
    m_ui->video_container->setLayout(stack);
    m_pageStack = stack;
}

// Puts a reason on the error page in place of a player. The start position is kept, so
// getPlayPosition still tells where the viewer should continue.
void VideoPlaybackForm::showUnplayable(const QString &filePath, qint64 startPosition, const QString &text)
{
    m_seekToStartPending = true;
    emitPlayStatus(SourceSwitchedCause);
    m_filePath = filePath;
    m_position = startPosition;
    m_startPosition = startPosition;
    // There is no player whose seek could end the hold.
    m_holdStartPosition = false;
    m_sourceLoaded = false;
    m_sourceFailed = true;
    qCInfo(nuvCourseLog) << "unplayable" << NuvAVPlayer::loggableSource(filePath);
    if (NuvAVPlayer *oldPlayer = m_player) {
        disconnect(oldPlayer, nullptr, this, nullptr);
        // Cleared before the old player is dropped, so that methods testing m_player already treat
        // the form as empty.
        m_player = nullptr;
        dropPlayer(oldPlayer);
    }
    // An empty video page, so that the big play button has a home while no player exists.
    auto *blank = new QWidget;
    blank->setObjectName(QStringLiteral("noVideo"));
    installPageStack(blank);
    m_ui->btn_bigPlay->hide();
    m_ui->horizontalSlider->setValue(0);
    m_ui->label_duration->setText(NuvAVPlayer::formatTime(0, false));
    setControlsEnabled(false);
    setPlayButtonsLook(false);
    m_ui->errorWidget->setErrorHint(text, m_ui->video_container->size());
    setCurrentPage(ErrorPage);
    hideLoading();
}

// Runs before the file is set, so that the connections exist by the time loading sends its first
// signals.
void VideoPlaybackForm::attachPlayer()
{
    m_ui->horizontalSlider->setValue(0);
    m_ui->label_duration->setText(NuvAVPlayer::formatTime(0, false));

    QWidget *video = m_player->widget();
    installPageStack(video);
    // Clicks land on the player's own widget, and eventFilter turns them into pause or full
    // screen.
    video->installEventFilter(this);

    m_player->setUsePcmPlayer(false);
    // The slider holds the volume between sources; a new player takes it over from there.
    m_player->setVolume(m_ui->horizontalSlider_volume->value());

    connect(m_player, &NuvAVPlayer::loaded, this, &VideoPlaybackForm::onLoaded);
    connect(m_player, &NuvAVPlayer::error, this, &VideoPlaybackForm::onError);
    connect(m_player, &NuvAVPlayer::stateChanged, this, &VideoPlaybackForm::onStateChanged);
    connect(m_player, &NuvAVPlayer::positionChanged, this, &VideoPlaybackForm::onPositionChanged);
    connect(m_player, &NuvAVPlayer::mediaStatusChanged, this, &VideoPlaybackForm::onMediaStatusChanged);
    connect(m_player, &NuvAVPlayer::seekFinished, this, &VideoPlaybackForm::onSeekFinished);

    // The speed chosen for one video carries over to the next.
    const QString label = speedLabel(m_speedMenu ? m_speedMenu->currentSpeed() : 0);
    m_ui->btn_Speed->setText(label);
    bool ok = false;
    // The factor comes out of the label: "x1.5" without its first character parses as 1.5.
    const float factor = label.mid(1).toFloat(&ok);
    if (ok)
        m_player->setAudioPlaySpeed(factor);

    m_ui->btn_bigPlay->hide();
    m_seekLimit = 0;
    // Deferred to the event loop, so the popup of a locked form appears after the caller has
    // finished switching the source. With this form as context, the call is dropped if the form
    // dies first.
    QTimer::singleShot(1, this, [this] { checkOutOfWatchedTimes(); });
}

void VideoPlaybackForm::setPlayEnabled(bool enabled)
{
    // Set before the controls are touched, because setControlsEnabled refuses to enable anything
    // while the lock is on.
    m_playLocked = !enabled;
    setControlsEnabled(enabled);
}

void VideoPlaybackForm::setFullscreenState(bool fullscreen)
{
    // This property is the form's record of the full screen state, and onSwitchFullscreen reads it
    // to decide which way to toggle. The window has to call this after each change.
    m_ui->btn_max->setProperty("max", fullscreen);
    repolishNow(m_ui->btn_max);
    if (m_spinner->isSpinning())
        raiseLoading();
}

// Returns true when the video counts as ended, and position must not be null. With a duration of
// 60000, a player at 42000 gives 42000 and false; at the end of the media, or at 60000 and beyond,
// it gives 60000 and true.
bool VideoPlaybackForm::getPlayPosition(qint64 *position)
{
    // Until the source has loaded, and on its error page, the place to come back to is where it
    // was to start: "ended" would move the viewer on to the next video.
    if (!m_player || !m_sourceLoaded || m_sourceFailed || m_holdStartPosition) {
        *position = qMax<qint64>(m_startPosition, 0);
        return false;
    }
    if (m_player->mediaStatus() != EndOfMedia) {
        qint64 current = m_player->position();
        // A negative position from the player is taken as the beginning.
        if (current < 1)
            current = 0;
        if (current < m_seekLimit) {
            *position = current;
            return false;
        }
    }
    *position = m_seekLimit;
    return true;
}

void VideoPlaybackForm::onLoaded()
{
    setCurrentPage(VideoPage);
    const qint64 duration = m_player->duration();
    // The slider counts milliseconds in an int, which is enough for about 24 days of video.
    m_ui->horizontalSlider->setRange(0, int(duration));
    if (m_holdStartPosition && !m_ui->horizontalSlider->isSliderDown())
        m_ui->horizontalSlider->setValue(int(qMin(m_startPosition, duration)));
    m_ui->label_duration->setText(NuvAVPlayer::formatTime(duration, false));
    m_sourceLoaded = true;
    setControlsEnabled(true);
    m_player->setVolume(m_ui->horizontalSlider_volume->value());
    m_ui->btn_bigPlay->hide();
    m_duration = duration;
    // From here on getPlayPosition can tell a running video from an ended one.
    m_seekLimit = duration;
    // Seek first, so that the video does not start from its beginning; until the seek has landed
    // every report carries the start position.
    if (m_startPosition > 0 && m_startPosition <= duration && m_seekToStartPending) {
        // A further loaded signal for the same source must not throw the viewer back to the start
        // position.
        m_seekToStartPending = false;
        m_player->seek(m_startPosition);
    } else {
        // Also reached when the start lies past the end: a start of 90000 in a video of 60000 puts
        // the slider at 60000 for a moment, then the video plays from its beginning and the
        // positions take over.
        m_holdStartPosition = false;
    }
    // Called for a locked form as well; onStateChanged pauses the player as soon as it reports
    // that it is playing.
    m_player->play();
}

void VideoPlaybackForm::onError(const NUVAVPlayerError &error)
{
    // Makes getPlayPosition answer with the start position instead of asking the failed player.
    m_sourceFailed = true;
    setControlsEnabled(false);
    const QString text = qtTrId("ID_QtAVvideoshow_ErrorWithTwoParameter")
                             .arg(error.error())
                             .arg(error.ffmpegErrorString(), 0, QLatin1Char(' '));
    qCWarning(nuvCourseLog).noquote() << text;
    m_ui->errorWidget->setErrorHint(text, m_ui->video_container->size());
    setCurrentPage(ErrorPage);
    hideLoading();
}

void VideoPlaybackForm::onStateChanged(emPlayState state)
{
    setCurrentPage(VideoPage);
    if (state == PlayingState) {
        setPlayButtonsLook(true);
        m_ui->btn_bigPlay->hide();
        if (m_spinner->isSpinning())
            raiseLoading();
    } else if (state == PausedState || state == StoppedState) {
        // The big button invites the viewer to resume, so it appears on a pause and not on a stop.
        if (state == PausedState)
            m_ui->btn_bigPlay->show();
        setPlayButtonsLook(false);
        hideLoading();
    }

    // Has to be set before any report, since emitPlayStatus derives the status from it.
    m_playerState = state;
    if (state == StoppedState) {
        // The last position tick may fall short of the end, so the slider is moved there; the time
        // label follows through valueChanged.
        m_ui->horizontalSlider->setValue(m_ui->horizontalSlider->maximum());
        // The stop report carries the last position; then the position starts again. playStopped
        // comes last: its receiver may load the next source, whose start position must stay.
        emitPlayStatus();
        m_position = 0;
        emit playStopped();
        // The receiver of playStopped may have replaced m_player already, so nothing may follow
        // that works on the player.
        return;
    }
    // Playing is reported even when the lock is about to pause the player, so listeners see the
    // start before the pause.
    emitPlayStatus();
    if (m_playLocked && state == PlayingState)
        m_player->pause(true);
}

void VideoPlaybackForm::setPlayButtonsLook(bool showPause)
{
    const QString look = m_playLocked ? QStringLiteral("disabled") : QString();
    m_ui->btn_play->setProperty("showPause", showPause);
    m_ui->btn_play->setProperty("class", look);
    m_ui->btn_bigPlay->setProperty("class", look);
    repolishNow(m_ui->btn_play);
    // The big button is hidden while the video plays, so its look is refreshed only for the other
    // states.
    if (!showPause)
        NuvUtils::repolish(m_ui->btn_bigPlay);
}

void VideoPlaybackForm::onMediaStatusChanged(emPlayMediaStatus status)
{
    switch (status) {
    case LoadingMedia:
    case StalledMedia:
    case BufferingMedia:
        // A paused or stopped player may buffer without a spinner. The first load shows one
        // anyway, because setFilePath starts it.
        if (m_player && m_player->state() == PlayingState)
            showLoading();
        break;
    case LoadedMedia:
    case BufferedMedia:
        hideLoading();
        break;
    default:
        break;
    }
}

void VideoPlaybackForm::onPositionChanged(qint64 newPos)
{
    // The backend starts a source at 0 while the seek to the start position is under way.
    if (m_holdStartPosition)
        newPos = m_startPosition;
    // While the viewer holds the handle, playback must not pull it away.
    if (!m_ui->horizontalSlider->isSliderDown())
        m_ui->horizontalSlider->setValue(int(newPos));
    m_position = newPos;
    // A position that arrives while paused, for example after a seek, updates the slider but is
    // not reported as progress.
    if (m_playerState == PlayingState)
        emitPlayStatus(PositionTickCause);
}

void VideoPlaybackForm::onSeekFinished(qint64 newPosInMs)
{
    if (m_holdStartPosition) {
        // The start seek has landed: from now on the player's own positions count.
        m_holdStartPosition = false;
        m_position = newPosInMs;
        if (!m_ui->horizontalSlider->isSliderDown())
            m_ui->horizontalSlider->setValue(int(newPosInMs));
    }
    emitPlayStatus();
}

void VideoPlaybackForm::onAntiStealRecord(bool isRecording, bool force)
{
    Q_UNUSED(isRecording)
    Q_UNUSED(force)
}

// Turns a cause into one status report, or two on the first tick after a seek. If the viewer drags
// while the video plays, listeners get Seeking for each press and move, then Playing and Progress
// together on the next tick. A cause not handled below reports the status that belongs to the
// player state.
void VideoPlaybackForm::emitPlayStatus(EnStatusCause cause)
{
    int status = m_stateToStatus.value(m_playerState, PlayStatusStopped);
    const bool playing = m_playerState == PlayingState;
    auto makePod = [this] {
        // Listeners read the pod by place: position, duration, path. The values are taken when the
        // report is made, so callers update the fields first.
        return QSharedPointer<OpaqueCommonPod>::create(QVariant(m_position), QVariant(m_duration),
                                                       QVariant(m_filePath));
    };
    if (cause == SeekingCause) {
        status = PlayStatusSeeking;
        // Seeking replaced the playing status for the listeners, so they need a new Playing once
        // positions move again. A seek while paused needs none.
        if (playing)
            m_resumeAfterSeek = true;
    } else if (cause == SourceSwitchedCause) {
        status = PlayStatusSourceSwitched;
        m_resumeAfterSeek = false;
    } else if (cause == PositionTickCause) {
        status = PlayStatusProgress;
        if (m_resumeAfterSeek && playing) {
            m_resumeAfterSeek = false;
            emit signalStateChanged(PlayStatusPlaying, makePod());
        }
    }
    // After a stop, a pause or a new source, the next Playing comes from the state change itself;
    // a leftover flag would report it twice.
    if (status == PlayStatusStopped || status == PlayStatusPaused || status == PlayStatusSourceSwitched)
        m_resumeAfterSeek = false;
    emit signalStateChanged(EnPlayStatus(status), makePod());
}

void VideoPlaybackForm::setControlsEnabled(bool enabled)
{
    // The lock wins over enabling, which lets onLoaded ask for the controls without checking it.
    // Disabling goes through at any time.
    if (enabled && m_playLocked)
        return;
    m_ui->horizontalSlider->setEnabled(enabled);
    m_ui->btn_play->setEnabled(enabled);
    m_ui->btn_bigPlay->setEnabled(enabled);
}

// Tells the viewer about the lock and returns true if there is one, so that a caller can give up
// its action.
bool VideoPlaybackForm::checkOutOfWatchedTimes()
{
    if (!m_playLocked)
        return false;
    SimpleMessagePopup::popupSimpleMessage(qtTrId("ID_VideoPlayback_OutOfWatchedTimes"), kLockPopupMs,
                                           parentWidget(), kLockPopupPosition);
    return true;
}

void VideoPlaybackForm::installClickFilters()
{
    // On the widgets themselves, so that clicks on the disabled controls still tell the viewer why.
    auto check = [this](QObject *, QEvent *) {
        checkOutOfWatchedTimes();
        return false;
    };
    new CustomedEventFilter(m_ui->btn_play, check, {QEvent::MouseButtonRelease}, this);
    new CustomedEventFilter(m_ui->btn_bigPlay, check, {QEvent::MouseButtonRelease}, this);
    new CustomedEventFilter(m_ui->horizontalSlider, check, {QEvent::MouseButtonPress}, this);
}

void VideoPlaybackForm::setCurrentPage(int index)
{
    // No stack exists before the first source; a page asked for then is ignored.
    if (m_pageStack)
        m_pageStack->setCurrentIndex(index);
}

void VideoPlaybackForm::showLoading()
{
    m_spinner->start();
    m_spinner->raise();
}

void VideoPlaybackForm::hideLoading()
{
    m_spinner->stop();
}

void VideoPlaybackForm::raiseLoading()
{
    m_spinner->raise();
}

void VideoPlaybackForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_ui->errorWidget->isVisible())
        m_ui->errorWidget->resize(m_ui->video_container->size());
    if (m_spinner->isSpinning())
        showLoading();
}

// Also reached by the space bar and by a click on the video, since togglePauseVideo clicks
// btn_play.
void VideoPlaybackForm::onPlayClicked()
{
    if (!m_player)
        return;
    // isPlaying is also true while paused: the button toggles between the two.
    if (m_player->isPlaying())
        m_player->pause(!m_player->isPaused());
    else
        m_player->play();
}

void VideoPlaybackForm::onStartSeek(int value, bool isMouseRelease)
{
    // The viewer's own seek replaces the start position.
    m_holdStartPosition = false;
    // The report carries the last played position, not the target. The release sends none of its
    // own; onSeekFinished reports when the player gets there.
    if (!isMouseRelease)
        emitPlayStatus(SeekingCause);
    if (m_player)
        m_player->seek(value);
}

void VideoPlaybackForm::setCurrentTimeString(int value)
{
    m_ui->label_position->setText(NuvAVPlayer::formatTime(value, false));
}

// Fades instead of jumping: from 70 the volume runs down to 0 within 100 ms, and from 0 it runs up
// to 40. A click during a fade stops it and decides by the volume reached so far, so at 12 on the
// way up it mutes again.
void VideoPlaybackForm::setMute()
{
    if (m_muteFade->state() == QTimeLine::Running)
        m_muteFade->stop();
    const int volume = m_ui->horizontalSlider_volume->value();
    if (volume == 0) {
        // Unmuting comes back to a moderate volume, not to the one before muting.
        m_muteFade->setFrameRange(0, kMuteFadeUpVolume);
        m_muteFade->setDirection(QTimeLine::Forward);
    } else {
        m_muteFade->setFrameRange(0, volume);
        // Run backwards, the range from 0 to the volume starts at the present volume and ends at
        // 0.
        m_muteFade->setDirection(QTimeLine::Backward);
    }
    m_muteFade->start();
}

void VideoPlaybackForm::setVolume(int volume)
{
    m_ui->btn_mute->setProperty("mute", volume == 0);
    repolishNow(m_ui->btn_mute);
    // This calls setVolume once more through valueChanged when the value differs. The nested call
    // finds the value already set, so the slider emits nothing and the loop ends.
    m_ui->horizontalSlider_volume->setValue(volume);
    if (m_player)
        m_player->setVolume(volume);
}

void VideoPlaybackForm::onSwitchFullscreen()
{
    // Only asks for the switch. The button's look and the recorded state change when the window
    // answers through setFullscreenState.
    emit toggleFullscreen(!m_ui->btn_max->property("max").toBool());
}

void VideoPlaybackForm::onSpeedPlayClicked()
{
    QPushButton *button = m_ui->btn_Speed;
    QPoint point = button->mapTo(m_speedMenu->parentWidget(), QPoint(button->width() / 2, 0));
    // Centres the menu above the button. For a button 40 wide at (500, 600) and a menu of 60 by
    // 160, the anchor is (520, 600) and the menu goes to (490, 418).
    point -= QPoint(m_speedMenu->width() / 2, m_speedMenu->height() + kSpeedMenuGap);
    m_speedMenu->move(point);
    m_speedMenu->raise();
    m_speedMenu->show();
    // Opening the menu again restarts the waiting time, and no second timer is left running
    // without a stored id.
    if (m_speedMenuTimerId)
        killTimer(m_speedMenuTimerId);
    m_speedMenuTimerId = startTimer(kSpeedMenuCheckMs, Qt::CoarseTimer);
}

void VideoPlaybackForm::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_speedMenuTimerId || !m_speedMenuTimerId) {
        QWidget::timerEvent(event);
        return;
    }
    // The menu stays as long as the cursor is over it at each check, so it closes up to 3 s after
    // the cursor has left.
    if (!m_speedMenu->rect().contains(m_speedMenu->mapFromGlobal(QCursor::pos()))) {
        m_speedMenu->hide();
        killTimer(m_speedMenuTimerId);
        m_speedMenuTimerId = 0;
    }
}

// Without a player just the label changes; attachPlayer reads the speed from the menu when the
// next source comes. The menu's check timer runs on and ends at its first tick with the cursor
// outside.
void VideoPlaybackForm::onSelectSpeed(ePlaySpeed speed)
{
    const QString label = speedLabel(speed);
    qCInfo(nuvCourseLog).noquote() << "Recv Changed Speed: " + label;
    bool ok = false;
    const float factor = label.mid(1).toFloat(&ok);
    if (ok && m_player)
        m_player->setAudioPlaySpeed(factor);
    m_speedMenu->hide();
    m_ui->btn_Speed->setText(label);
}

void VideoPlaybackForm::forwardVideo()
{
    jumpBy(kJumpMs);
}

void VideoPlaybackForm::backwardVideo()
{
    jumpBy(-kJumpMs);
}

void VideoPlaybackForm::jumpBy(int deltaMs)
{
    // The lock is tested first, so that the viewer learns the reason even when there is nothing to
    // jump in.
    if (checkOutOfWatchedTimes() || !m_player || m_player->state() == StoppedState)
        return;
    QSlider *progress = m_ui->horizontalSlider;
    // Stays inside the video: with a duration of 60000, a jump forward from 58000 ends at 60000
    // and a jump back from 3000 ends at 0.
    const int target = qBound(progress->minimum(), progress->sliderPosition() + deltaMs, progress->maximum());
    // Through the bar's own pressed, moved and released signals, as a drag would go.
    const bool wasDown = progress->isSliderDown();
    progress->setSliderDown(true);
    progress->setValue(target);
    // Restores the earlier state, so a handle that the viewer is dragging stays held and sends no
    // release.
    progress->setSliderDown(wasDown);
}

void VideoPlaybackForm::togglePauseVideo()
{
    // The result is not needed: a locked btn_play is disabled and ignores click(). No mouse event
    // is involved, so the click filters do not show the popup a second time.
    checkOutOfWatchedTimes();
    m_ui->btn_play->click();
}

bool VideoPlaybackForm::eventFilter(QObject *watched, QEvent *event)
{
    // Compared with the present player's widget, so a late click on a video that is being replaced
    // does nothing.
    if (m_player && watched == m_player->widget() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A second release within the double-click interval toggles full screen and no pause.
        if (m_clickTimer->isActive()) {
            m_clickTimer->stop();
            onSwitchFullscreen();
        } else {
            m_clickTimer->start();
        }
    }
    return QWidget::eventFilter(watched, event);
}

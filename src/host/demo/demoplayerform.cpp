/*
 * Plays a media source in the module's player form and reports the form once it has something to
 * show. open() shows the form and starts the media, then lets progress, a player error and a time
 * limit compete to call shown; the first one wins.
 */
#include "demoplayerform.h"

#include "demolog.h"

#include "NuvCamera/nuvavplayer.h"
#include "videoplaybackform/videoplaybackform.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

constexpr int kShownAfterMs = 1000;
constexpr int kShownAtTheLatestMs = 8000;

} // namespace

QString DemoPlayerForm::builtInClip()
{
    return QStringLiteral(NUV_DEMO_CLIP);
}

QWidget *DemoPlayerForm::open(const QString &media, bool offscreen, const std::function<void(QWidget *)> &shown)
{
    // The form has no parent, so closing it is what frees it.
    auto *form = new VideoPlaybackForm;
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (offscreen)
        form->setAttribute(Qt::WA_DontShowOnScreen);
    form->setWindowTitle(QFileInfo(media).fileName());
    form->resize(798, 444);
    form->show();
    qCInfo(demoLog).noquote() << "demo: the player form plays" << NuvAVPlayer::loggableSource(media);
    form->setFilePath(media, 0, false, nullptr);
    if (!shown)
        return form;

    // Once only: a second of video, the error page, or the time limit, whichever comes first.
    auto done = std::make_shared<bool>(false);
    // The lambda is copied into each connection, so the flag is shared; a bool captured by value
    // would be separate in each copy. The form is the context of all three, so none runs after it
    // is gone.
    auto finish = [form, done, shown] {
        if (*done)
            return;
        *done = true;
        shown(form);
    };
    QObject::connect(form, &VideoPlaybackForm::signalStateChanged, form,
                     [finish](EnPlayStatus status, const QSharedPointer<OpaqueCommonPod> &pod) {
                         if (status == PlayStatusProgress && pod->value(1).toLongLong() >= kShownAfterMs)
                             finish();
                     });
    // Queued, so that the form has shown its error page first.
    if (NuvAVPlayer *player = form->findChild<NuvAVPlayer *>())
        QObject::connect(player, &NuvAVPlayer::error, form, finish, Qt::QueuedConnection);
    // Covers media that neither advances nor fails; after an earlier finish it does nothing.
    QTimer::singleShot(kShownAtTheLatestMs, form, finish);
    return form;
}

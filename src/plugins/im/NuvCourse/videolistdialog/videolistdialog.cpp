#include "videolistdialog.h"

#include "NuvCourseEngine/snapshotlesson.h"
#include "NuvUtils/opaquecommonpod.h"
#include "NuvWidgets/nuvmodal.h"

#include <QLabel>
#include <QVBoxLayout>

using NuvEngine::WebProxyEngine::VIDEO_DATA_INFO;

VideoListDialog::VideoListDialog(QWidget *parent)
    : NuvCustomNormalDialog(parent)
{
    setObjectName(QStringLiteral("VideoListDialog"));
    setTitleText(qtTrId("ID_videolist_Title"));
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(32, 24, 32, 32);
    layout->setSpacing(12);
    auto *notBuilt = new QLabel(qtTrId("ID_videolist_NotBuiltYet"), content);
    notBuilt->setObjectName(QStringLiteral("label_notBuilt"));
    notBuilt->setTextFormat(Qt::PlainText);
    notBuilt->setWordWrap(true);
    notBuilt->setAlignment(Qt::AlignCenter);
    notBuilt->setStyleSheet(QStringLiteral("color: #666; font-size: 14px;"));
    m_listLabel = new QLabel(content);
    m_listLabel->setObjectName(QStringLiteral("label_videos"));
    m_listLabel->setTextFormat(Qt::PlainText);
    m_listLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_listLabel->setStyleSheet(QStringLiteral("color: #232323; font-size: 13px;"));
    layout->addWidget(notBuilt);
    layout->addWidget(m_listLabel, 1);
    setCenterWidget(content);
    resize(560, 360);
}

VideoListDialog::~VideoListDialog() = default;

void VideoListDialog::openPlaybackVideo(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson,
                                        const QVector<VIDEO_DATA_INFO> &videos, bool avoidRecord, bool antiRecord,
                                        int userType, QString lessonType, QWidget *parent,
                                        QSharedPointer<OpaqueCommonPod> pod,
                                        QSharedPointer<LessonRecordInfoPod> recordInfo)
{
    auto *dialog = new VideoListDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->m_lesson = lesson;
    dialog->m_videos = videos;
    dialog->m_avoidRecord = avoidRecord;
    dialog->m_antiRecord = antiRecord;
    dialog->m_userType = userType;
    dialog->m_lessonType = lessonType;
    dialog->m_pod = pod;
    dialog->m_recordInfo = recordInfo;
    dialog->showVideos();
    NuvModal::show(dialog);
}

void VideoListDialog::showVideos()
{
    QStringList lines;
    for (const VIDEO_DATA_INFO &video : qAsConst(m_videos)) {
        lines << qtTrId("ID_videolist_VideoLine")
                     .arg(video.startTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                     .arg(video.duration)
                     .arg(video.cidExt.isEmpty() ? qtTrId("ID_videolist_MainCamera") : video.cidExt);
    }
    m_listLabel->setText(lines.join(QLatin1Char('\n')));
}

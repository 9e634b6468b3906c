#include "publiclessondetaildialog.h"

#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/globalstyle.h"

#include <QLabel>
#include <QVBoxLayout>

PublicLessonDetailDialog::PublicLessonDetailDialog(DialogScene scene, QWidget *parent)
    : QWidget(parent)
    , m_scene(scene)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("widget_content"));
    outer->addWidget(m_content);

    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->addStretch(1);
    auto *notBuilt = new QLabel(qtTrId("ID_publiclessondetail_NotBuiltYet"), m_content);
    notBuilt->setObjectName(QStringLiteral("label_notBuilt"));
    notBuilt->setTextFormat(Qt::PlainText);
    notBuilt->setAlignment(Qt::AlignCenter);
    notBuilt->setWordWrap(true);
    notBuilt->setStyleSheet(QStringLiteral("color: #666; font-size: 14px;"));
    layout->addWidget(notBuilt);
    m_nameLabel = new QLabel(m_content);
    m_nameLabel->setObjectName(QStringLiteral("label_lessonName"));
    // A lesson's name is the server's text.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setStyleSheet(QStringLiteral("color: #232323; font-size: 16px;"));
    layout->addWidget(m_nameLabel);
    layout->addStretch(2);
}

PublicLessonDetailDialog::~PublicLessonDetailDialog() = default;

QWidget *PublicLessonDetailDialog::createDetailDialog(
    const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, QWidget *parent)
{
    return createDetailDialog(lesson, SceneDialog, parent);
}

QWidget *PublicLessonDetailDialog::createDetailDialog(const NuvEngine::PublicCourseSearchResult &hit,
                                                      QWidget *parent)
{
    auto *dialog = new PublicLessonDetailDialog(SceneSearch, parent);
    dialog->m_calls << QStringLiteral("initSearchHit:%1").arg(hit.lesson.lessonId);
    dialog->showLesson(hit.lesson.lessonId, hit.lesson.name);
    return dialog;
}

QWidget *PublicLessonDetailDialog::createDetailDialog(
    const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, DialogScene scene, QWidget *parent)
{
    auto *dialog = new PublicLessonDetailDialog(scene, parent);
    dialog->initLesson(lesson);
    return dialog;
}

void PublicLessonDetailDialog::changeContentStyle()
{
    m_calls << QStringLiteral("changeContentStyle");
    GlobalStyle::getInstance()->applyCurrentStyle(m_content,
                                                  QStringLiteral("QWidget_NormalWhiteBg_NoneBorder2"),
                                                  true);
}

void PublicLessonDetailDialog::initFromType(int fromType)
{
    m_calls << QStringLiteral("initFromType:%1").arg(fromType);
    m_fromType = fromType;
}

bool PublicLessonDetailDialog::initLesson(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson)
{
    m_calls << QStringLiteral("initLesson:%1").arg(lesson ? lesson->lessonId : 0);
    if (!lesson)
        return false;
    // The name, when the engine holds the record now; nothing waits for it.
    QString name;
    const QFuture<NuvEngine::LessonInfoPtr> info = NuvEngine::CourseEngine::instance()->getLessonInfo(lesson);
    if (info.isResultReadyAt(0) && info.resultAt(0))
        name = info.resultAt(0)->name;
    showLesson(lesson->lessonId, name);
    return true;
}

void PublicLessonDetailDialog::showLesson(quint64 lessonId, const QString &name)
{
    m_lessonId = lessonId;
    m_nameLabel->setText(name);
}

/*
 * Builds the share address of a lesson and announces it later through the event loop. The
 * constructor sets the address at once, but the mail texts stay empty until finishUrl sets
 * m_urlReady and emits the signal. Widgets constructed during a hold wait in a shared list, which
 * holdUrls(false) empties by scheduling finishUrl for each survivor.
 */
#include "publiccoursejoinwidget.h"

#include "NuvCoreEngine/coreengine.h"
#include "NuvUtils/nuvutils.h"

#include <QPointer>
#include <QTimer>
#include <QVector>

namespace {

const QString kSharePath = QStringLiteral("/publiccourse/share");

bool s_held = false;

// Guarded pointers, because a widget may be destroyed while it waits; its entry then reads as
// null.
QVector<QPointer<PublicCourseJoinWidget>> &heldWidgets()
{
    static QVector<QPointer<PublicCourseJoinWidget>> widgets;
    return widgets;
}

} // namespace

PublicCourseJoinWidget::PublicCourseJoinWidget(quint64 schoolId, quint64 courseId, const NuvEngine::LessonInfo &lesson,
                                               QWidget *parent, bool showTitle, bool showInvite)
    : ClusterJoinWidget(parent)
    , m_schoolId(schoolId)
    , m_courseId(courseId)
    , m_lesson(lesson)
{
    // The title row and the invite list belong to the client's own join page, not shown here.
    Q_UNUSED(showTitle)
    Q_UNUSED(showInvite)
    setShareUrl(NuvUtils::urlSplicing({NuvEngine::CoreEngine::instance()->getWebBase(), kSharePath,
                                       QString::number(lesson.lessonId)}));
    if (s_held) {
        heldWidgets().append(this);
        return;
    }
    // The zero timer lets the creator connect to the signal first; with this as context, the call
    // is dropped if the widget dies before.
    QTimer::singleShot(0, this, &PublicCourseJoinWidget::finishUrl);
}

PublicCourseJoinWidget::~PublicCourseJoinWidget() = default;

QString PublicCourseJoinWidget::getEmailTitle() const
{
    return m_urlReady ? m_lesson.name : QString();
}

QString PublicCourseJoinWidget::getEmailContent() const
{
    if (!m_urlReady)
        return QString();
    return qtTrId("ID_PublicCourseJoin_EmailBody") + QLatin1Char('\n') + m_lesson.name + QLatin1Char('\n') +
           shareUrl();
}

void PublicCourseJoinWidget::holdUrls(bool held)
{
    s_held = held;
    if (held)
        return;
    // Copying and then clearing the list keeps a second release from announcing the same widgets
    // again.
    const QVector<QPointer<PublicCourseJoinWidget>> widgets = heldWidgets();
    heldWidgets().clear();
    for (const QPointer<PublicCourseJoinWidget> &widget : widgets) {
        if (widget)
            QTimer::singleShot(0, widget.data(), &PublicCourseJoinWidget::finishUrl);
    }
}

void PublicCourseJoinWidget::finishUrl()
{
    m_urlReady = true;
    emit onGetUrlFinished();
}

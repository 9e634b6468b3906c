/*
 * Builds a fixed-size dialog for evaluating a lesson after class: it styles the frame's title bar,
 * then creates the evaluation panel and sets it as the center widget. The panel does the
 * evaluating, while the frame listens for two events, the panel's close signal and the core
 * engine's kick-out, and both lead to the same close slot.
 */
#include "summaryafterclassstudent.h"

#include "NuvCoreEngine/coreengine.h"

#include <QMargins>
#include <QPushButton>

namespace {

const QSize FrameSize(448, 340);

} // namespace

SummaryAfterClassStudent::SummaryAfterClassStudent(quint64 schoolId, quint64 lessonId, quint64 count,
                                                   CourseEvalSingle::ShowType showType, QWidget *parent)
    : NuvCustomNormalDialog(FrameType, parent, Qt::WindowFlags(), nullptr, false)
{
    setObjectName(QStringLiteral("SummaryAfterClassStudent"));
    setTileFixHeight(24);
    setTitleLabelHeight(52);
    setTitleTextLeftSpacing(10);
    setCurrentTitleMargin(QMargins(16, 14, 16, 14));
    setTitleCanClicked(false);
    getTitle5()->setStyleSheet(QStringLiteral(
        "#pTitleLabel5{background:transparent; color:#232323; font-weight:500; font-size: 16px; border:none; "
        "text-align:left;} #pTitleLabel5:disabled{background:transparent;color:#232323;}"));
    setTitleText(qtTrId("ID_courseevalsingle_AfterClassEvaluation"));
    m_evaluation = new CourseEvalSingle(schoolId, lessonId, count, showType, parent);
    // The panel has to exist before this connection is made; its close signal then ends the whole
    // dialog through the base class's slot.
    connect(m_evaluation, &CourseEvalSingle::signal_close, this, &NuvCustomNormalDialog::slot_close);
    setCenterWidget(m_evaluation, true);
    setFixedSize(FrameSize);
    // The panel only hides itself on a kick-out; an empty frame must not stay behind.
    connect(NuvEngine::CoreEngine::instance(), &NuvEngine::CoreEngine::signalKickout, this,
            &NuvCustomNormalDialog::slot_close);
}

SummaryAfterClassStudent::~SummaryAfterClassStudent() = default;

/*
 * Runs a dialog in which the current user rates a lesson with stars and a comment. The constructor
 * asks the server for the saved rating and fills the header from the lesson record, which may
 * arrive later. A saved comment puts the panel in a read-only state until the edit button is
 * clicked; otherwise it can be edited at once. Edits are mirrored in m_nScore and m_comment, which
 * decide whether the OK button is enabled, and m_bUpdating keeps a second save from starting while
 * one is running. applyLock overrides all of this for an ended lesson in the normal show type.
 */
#include "courseevalsingle.h"
#include "courseevalsinglerequests.h"
#include "ui_courseevalsingle.h"

#include "nuvcourselog/nuvcourselog.h"

#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/balloontipinroom.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "WebProxyEngine/webproxyerror.h"
#include "asyncfuture/asyncfuture.h"
#include "NuvUtils/nuvnetworkresult.h"

#include <QFile>
#include <QPointer>

#include <algorithm>

using namespace NuvEngine;

namespace {

const QSize AvatarSize(24, 24);
const QSize PanelSize(448, 288);
constexpr int LessonNameWidth = 290;
constexpr int LessonNameFontSize = 16;
constexpr int LessonNameFontWeight = 75;
constexpr int LessonNameHeight = 18;
constexpr int CountHeight = 20;
constexpr int TipModeWhenOverflowing = 1;
constexpr int ButtonTextPadding = 16;
// Lesson types whose members' nicknames are not fetched when missing.
bool fetchesMissingNicknames(quint16 lessonType)
{
    return lessonType != 1 && lessonType != 7 && lessonType != 8;
}

} // namespace

CourseEvalSingle::CourseEvalSingle(quint64 schoolId, quint64 classroomId, quint64 studentCount, ShowType showType,
                                   QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CourseEvalSingle)
    , m_schoolId(schoolId)
    , m_classroomId(classroomId)
    , m_studentCount(studentCount)
    , m_showType(showType)
    , m_pParent(parent)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("courseevalsingle"));
    ui->widget->setObjectName(QStringLiteral("courseevalsingle"));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    // The saved rating is asked for before anything is shown.
    initFromServer();

    ui->commentWidget->setFocusOnShow(true);
    ui->btnredo->setText(qtTrId("ID_courseevalsingle_ReEdit"));
    ui->btn_ok->setText(qtTrId("ID_courseevalsingle_Submit"));
    GlobalStyle *style = GlobalStyle::getInstance();
    style->applyCurrentStyle(ui->btnredo, QStringLiteral("QPushButton_IMButton_Style4"), true);
    style->applyCurrentStyle(ui->btn_ok, QStringLiteral("QPushButton_IMButton_Style1"), true);
    // "Edit again" keeps room on both sides of its words, in the font its style gives it.
    ui->btnredo->ensurePolished();
    // The style's own minimum width still counts when it is larger: a text of 60 pixels needs 60 +
    // 2 * 16 = 92.
    ui->btnredo->setMinimumWidth(std::max(ui->btnredo->minimumWidth(),
                                          ui->btnredo->fontMetrics().horizontalAdvance(ui->btnredo->text())
                                              + 2 * ButtonTextPadding));
    // Applied before initLessonInfo, because fillHeader uses this label's font metrics to elide
    // the lesson name.
    style->applyCurrentFontSize(ui->label_lessonname, LessonNameFontSize, LessonNameFontWeight);
    ui->label_lessonname->setFixedHeight(LessonNameHeight);
    ui->label_count->setFixedHeight(CountHeight);
    // Names and lesson texts come from the server: never read as markup.
    for (QLabel *label : {ui->label_lessonname, ui->label_count, ui->label_time, ui->label_name})
        label->setTextFormat(Qt::PlainText);

    connect(ui->scoreWidget, &CourseScoreEditor::scoreChanged, this, &CourseEvalSingle::onScoreChanged);
    connect(ui->commentWidget, &CourseCommentEditor::textChanged, this, &CourseEvalSingle::onTextChanged);
    connect(ui->commentWidget, &CourseCommentEditor::signal_showMaxInput, this,
            &CourseEvalSingle::slot_showMaxInput);
    connect(CoreEngine::instance(), &CoreEngine::signalKickout, this, &QWidget::close);

    initLessonInfo();

    ui->verticalLayout_3->setSpacing(9);
    ui->widget_title->setFixedHeight(82);
    ui->widget_2->setFixedHeight(24);
    ui->horizontalLayout_2->setContentsMargins(20, 8, 20, 0);
    ui->widget->setContentsMargins(12, 0, 12, 0);
    ui->widget_commentwiget->setFixedHeight(98);
    setFixedSize(PanelSize);
    QFile sheet(QStringLiteral(":/LessonEval/images/courseevalsingle.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
    // Stays hidden until showRating receives a saved comment. Its visibility is also state:
    // on_btn_ok_clicked reads it to tell viewing from editing.
    ui->btnredo->hide();
}

CourseEvalSingle::~CourseEvalSingle()
{
    delete ui;
}

void CourseEvalSingle::slot_close()
{
    close();
}

void CourseEvalSingle::initLessonInfo()
{
    ui->label_splitLine1->setText(QString());
    ui->label_splitLine1->setFixedSize(13, 10);

    CourseEngine *engine = CourseEngine::instance();
    const SnapshotLessonPtr lesson = engine->snapshotLesson(m_classroomId);
    LessonInfoPtr detail;
    // Without a snapshot the course id and the lesson state keep their initial values, and the
    // header is filled with empty texts below.
    if (lesson) {
        m_courseId = lesson->courseId;
        m_nLessonState = engine->lessonStatusById(lesson->lessonId);
        const QFuture<LessonInfoPtr> future = engine->getLessonInfo(lesson);
        // resultAt blocks until a result exists, so it is called here only when one is ready.
        if (future.isResultReadyAt(0)) {
            detail = future.resultAt(0);
        } else {
            // Never waited for: the header fills in when the record arrives.
            QPointer<CourseEvalSingle> guard(this);
            // The callback can run after the dialog is gone, hence the guard. The result count is
            // checked because a future can finish without any result, for instance when it is
            // cancelled.
            AsyncFuture::observe(future).subscribe(this, [guard, future] {
                if (guard && future.resultCount() > 0)
                    guard->fillHeader(future.resultAt(0));
            });
        }
    }
    // Runs with a null record too, which clears the labels until the late one replaces them.
    fillHeader(detail);
    ui->label_count->setText(qtTrId("ID_blackboardsaveandshare_ParameterCount").arg(m_studentCount));

    // A queued call runs from this dialog's event loop, whichever thread emits the signal. Qt
    // copies the argument for it, so the vector type has to be known to the meta-type system.
    connect(AvatarManager::instance(), &AvatarManager::userAvatarChanged, this,
            &CourseEvalSingle::updateListenerAvatar, Qt::QueuedConnection);
    ui->commentWidget->setTipMode(TipModeWhenOverflowing);
    applyLock();
}

void CourseEvalSingle::fillHeader(const LessonInfoPtr &detail)
{
    QString timeText;
    QString teacherName;
    QString lessonName;
    // Reset first, so that a call without a record also stops avatar updates for an earlier
    // teacher.
    m_teacherUid = 0;
    if (detail) {
        teacherName = detail->teacherName;
        if (detail->teacherUid != 0) {
            qCInfo(nuvCourseLog) << "get cluster member nickname, cid" << m_courseId << "uid:" << detail->teacherUid;
            const ContactsEngine::NicknameMap nicknames = ContactsEngine::instance()->getClusterMemberNicknames(
                ClusterID(m_courseId, 0), {detail->teacherUid}, {}, false,
                fetchesMissingNicknames(detail->lessonType), false, false, false);
            // A nickname within the course takes precedence over the name in the lesson record,
            // which remains when none is found.
            const auto found = nicknames.find(detail->teacherUid);
            if (found != nicknames.end())
                teacherName = found->second;
        }
        // The start time comes from the snapshot and the length from the record, so the text stays
        // empty unless both exist.
        if (const SnapshotLessonPtr lesson = CourseEngine::instance()->snapshotLesson(m_classroomId))
            timeText = QStringLiteral("%1 (%2)").arg(lesson->startTimeText(), detail->lengthText());
        m_teacherUid = detail->teacherUid;
        lessonName = detail->name;
    }
    ui->label_lessonname->setText(
        ui->label_lessonname->fontMetrics().elidedText(lessonName, Qt::ElideRight, LessonNameWidth));
    ui->label_pic->setFixedSize(AvatarSize);
    // No avatar is asked for before the teacher is known.
    if (m_teacherUid != 0)
        ui->label_pic->updateAvatar(m_teacherUid, AvatarSize);
    else
        ui->label_pic->clear();
    ui->label_name->setText(teacherName);
    ui->label_time->setText(timeText);
}

void CourseEvalSingle::applyLock()
{
    // Both conditions must hold for the lock. It only switches controls off, so it has to run
    // after code that may enable them, as showRating does at its end.
    if (m_nLessonState != LessonStatusEnded || m_showType != ShowTypeNormal)
        return;
    ui->btnredo->setEnabled(false);
    ui->btn_ok->setEnabled(false);
    ui->commentWidget->setCommentEditable(false);
    ui->scoreWidget->setStarsEnabled(false);
}

void CourseEvalSingle::initFromServer()
{
    // The rating is looked up by school, classroom and the current user.
    CourseEvalSingleRequests::requestTeacherRating(
        m_schoolId, m_classroomId, CoreEngine::instance()->getCurrentUid(), this,
        [this](const QByteArray &json, int networkError, int errorNo, const QString &errorString) {
            onGetTeacherCommentFinished(json, networkError, errorNo, errorString);
        });
}

void CourseEvalSingle::onGetTeacherCommentFinished(QByteArray replyJsonData, int networkError, int errorNo,
                                                   QString errorString)
{
    const TeacherRating rating =
        CourseEvalSingleRequests::readTeacherRating(replyJsonData, networkError, errorNo, errorString);
    // The rating itself is the user's own words: only the field names go to the log.
    qCInfo(nuvCourseLog) << "get teacher comment finished" << networkError << errorNo;
    qCInfo(nuvCourseLog).noquote() << "studentUid list: " + rating.fields.join(QLatin1Char(' '));
    // A saved rating that could not be read must not pass for none: the panel stays unrated and says so.
    showRating(rating.stars, rating.comment);
    if (!rating.isSuccess()) {
        ThemeMessageBox<0>::warning(this, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                    WebProxyError::convertGetTeacherCommentError(networkError, errorNo),
                                    QMessageBox::Ok, QMessageBox::NoButton);
    }
}

void CourseEvalSingle::showRating(int score, const QString &comment)
{
    // The members are set before resetOkButtonStatus, which reads them and not the widgets.
    m_nScore = score;
    m_comment = comment;
    ui->scoreWidget->setScore(score);
    ui->commentWidget->setComment(comment);
    resetOkButtonStatus();
    // The comment alone chooses the state: 4 stars with an empty comment leave the panel editable,
    // with OK enabled because the score is not 0.
    if (comment.isEmpty()) {
        ui->btn_ok->setText(qtTrId("ID_SummaryAfterClass_Release"));
    } else {
        ui->commentWidget->setCommentEditable(false);
        ui->scoreWidget->setStarsEnabled(false);
        ui->btnredo->show();
        ui->btnredo->setEnabled(true);
        ui->btn_ok->setText(qtTrId("ID_Ok_courseevalsingle"));
    }
    applyLock();
}

void CourseEvalSingle::onScoreChanged()
{
    m_nScore = ui->scoreWidget->score();
    resetOkButtonStatus();
}

void CourseEvalSingle::onTextChanged()
{
    m_comment = ui->commentWidget->comment();
    resetOkButtonStatus();
}

void CourseEvalSingle::resetOkButtonStatus()
{
    // With 0 stars and no comment there is nothing to send; 3 stars alone or a comment alone is
    // enough. While a save is running the button stays off, even if the user goes on editing.
    ui->btn_ok->setEnabled(!m_bUpdating && (!m_comment.isEmpty() || m_nScore != 0));
}

// Connected by its name when setupUi runs, as is on_btn_ok_clicked, so renaming the button or the
// slot breaks the link without a compile error.
void CourseEvalSingle::on_btnredo_clicked()
{
    ui->commentWidget->setCommentEditable(true);
    ui->scoreWidget->setStarsEnabled(true);
    // Hiding this button is what makes the next click on OK send the rating instead of closing the
    // panel.
    ui->btnredo->hide();
    ui->btn_ok->setEnabled(true);
    ui->btn_ok->setText(qtTrId("ID_SummaryAfterClass_Release"));
}

void CourseEvalSingle::on_btn_ok_clicked()
{
    qCInfo(nuvCourseLog) << "ok button clicked";
    // An edit button that can be used means a saved rating is only being viewed, so OK just asks
    // for the panel to be closed and sends nothing.
    if (ui->btnredo->isVisible() && ui->btnredo->isEnabled()) {
        emit signal_close();
        return;
    }
    if (m_bUpdating)
        return;
    m_nScore = ui->scoreWidget->score();
    m_comment = ui->commentWidget->comment();
    if (m_nScore < 1 && m_comment.isEmpty()) {
        ui->btn_ok->setEnabled(true);
        return;
    }
    // Set before the request goes out, so that the reply handler is what clears it.
    m_bUpdating = true;
    ui->btn_ok->setEnabled(false);
    CourseEvalSingleRequests::requestSaveTeacherRating(
        m_schoolId, m_classroomId, CoreEngine::instance()->getCurrentUid(), m_nScore, m_comment, this,
        [this](int networkError, int errorNo) { onUpdateTeacherCommentFinished(networkError, errorNo, QString()); });
}

void CourseEvalSingle::onUpdateTeacherCommentFinished(int networkError, int errorNo, QString errorString)
{
    Q_UNUSED(errorString)
    qCInfo(nuvCourseLog) << "update teacher comment finished" << networkError << errorNo;
    // Cleared for success and failure alike; otherwise a failed save would block every later one.
    m_bUpdating = false;
    if (NuvUtils::isReplySuccess(networkError, errorNo)) {
        slot_showMaxInput(m_nLessonState == LessonStatusEnded
                              ? qtTrId("ID_courseevalsingle_ReviewHasPublishedAndCannotModify")
                              : qtTrId("ID_SummaryAfterClass_UpdateCompleted"));
        // The dialog does not close itself here; that is left to the receiver of the signal.
        emit signal_close();
        return;
    }
    // Nothing was saved: the same rating can be sent again.
    ui->btn_ok->setEnabled(true);
    ThemeMessageBox<0>::warning(this, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                WebProxyError::convertUpdateTeacherCommentError(networkError, errorNo),
                                QMessageBox::Ok, QMessageBox::NoButton);
}

void CourseEvalSingle::updateListenerAvatar(std::vector<quint64> users)
{
    // A uid of 0 means that the teacher is not known yet, so no avatar is loaded.
    if (m_teacherUid != 0 && std::find(users.begin(), users.end(), m_teacherUid) != users.end())
        ui->label_pic->updateAvatar(m_teacherUid, AvatarSize);
}

void CourseEvalSingle::slot_showMaxInput(QString message)
{
    // The tip belongs to the dialog's parent, not to the dialog, so the message shown after a save
    // is not destroyed together with the panel.
    auto *tip = new BalloonTipInRoom(m_pParent);
    tip->setText(message, Qt::PlainText, false);
    tip->setTopmost();
    tip->show();
}

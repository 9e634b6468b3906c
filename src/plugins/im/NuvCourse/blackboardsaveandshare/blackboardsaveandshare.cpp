/*
 * Shows a lesson's closing page: a header above a stack of two pages, one to save and share, one
 * to evaluate students. The bits of m_mode hold an entry and a view; init builds the pages for
 * them, and later switches change only the view bits and call updateView, which turns the mode
 * into stack page, heights, header style and avatar size. Titles, heights and button states go out
 * as signals. The header is filled from the lesson's record, at once or when it arrives. init has
 * to come first, since the constructor leaves the stack empty.
 */
#include "blackboardsaveandshare.h"
#include "ui_blackboardsaveandshare.h"

#include "LessonEval/courseevalstudents.h"
#include "courseutils/courseutils.h"
#include "nuvcourselog/nuvcourselog.h"

#include "NuvCommonEngine/clusterid.h"
#include "NuvContactsEngine/contactsengine.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvHomework/saveandshareedbfilewidget.h"
#include "NuvHomework/saveandshareedbfilewidgetoutclassroom.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/imageop.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/balloontipinroom.h"
#include "asyncfuture/asyncfuture.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

using namespace NuvEngine;

namespace {

constexpr int LessonNameWidth = 290;
constexpr int DividerWidth = 13;
constexpr int DividerHeight = 10;
constexpr int OpenEvalWidth = 92;
constexpr int OpenEvalHeight = 28;
constexpr int ReportLabelHeight = 44;
constexpr int PageHeightEvaluation = 460;
constexpr int PageHeightSaveAndShare = 456;
constexpr int AvatarSmall = 18;
constexpr int AvatarLarge = 24;
// What the homework library's widget is asked for; its meaning is the library's own.
constexpr qint64 EdbFileKind = 1;
const char EdbFileKey[] = "asssss";

// One row of the mode table: what a view of the page looks like.
struct ViewLook
{
    int stackPage;
    int pageHeight;
    int headerStyle;
    int titleHeight;
    int avatarSize;
};

const ViewLook EvaluationLook{BlackboardSaveAndShare::PageEvaluation, PageHeightEvaluation,
                              BlackboardSaveAndShare::HeaderCompact, BlackboardSaveAndShare::TitleHeightEvaluation,
                              AvatarSmall};

} // namespace

BlackboardSaveAndShare::BlackboardSaveAndShare(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::BlackboardSaveAndShare)
{
    // The pages that come with the form are taken out of the stack next, so that those added by
    // init get the first two places. removeWidget does not delete them.
    ui->setupUi(this);
    // The pages are made by init, for the mode.
    while (QWidget *page = ui->stackedWidget->widget(0))
        ui->stackedWidget->removeWidget(page);
    ui->btn_openeval->setText(qtTrId("ID_blackboardsaveandshare_AfterClassEvaluationInBtn"));
    QFile style(QStringLiteral(":/BlackbordAndEval/blackboardsaveandshare.qss"));
    // A style file that cannot be opened is passed over, and the page goes on without it.
    if (style.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(style.readAll()));
    // Names, counts and times come from the server: never read as rich text.
    ui->lessonNameLabel->setTextFormat(Qt::PlainText);
    ui->label_Name->setTextFormat(Qt::PlainText);
    ui->label_StudentCount->setTextFormat(Qt::PlainText);
    ui->label_time->setTextFormat(Qt::PlainText);
    ui->btn_openeval->setFixedSize(OpenEvalWidth, OpenEvalHeight);
    GlobalStyle *styles = GlobalStyle::getInstance();
    styles->applyCurrentStyle(ui->btn_openeval, QStringLiteral("QPushButton_IMButton_Style1"), true);
    styles->applyCurrentStyle(ui->label_StudentCount, QStringLiteral("QLabel_ClassRoomNormal"), false);
    styles->applyCurrentStyle(ui->label_Name, QStringLiteral("QLabel_ClassRoomNormal"), false);
    styles->applyCurrentStyle(ui->label_time, QStringLiteral("QLabel_ClassRoomNormal"), false);
}

BlackboardSaveAndShare::~BlackboardSaveAndShare()
{
    qCInfo(nuvCourseLog) << "release BlackboardSaveAndShare";
    delete ui;
}

void BlackboardSaveAndShare::init(quint64 schoolId, quint64 courseId, quint64 lessonId, const QString &lessonName,
                                  int mode, std::vector<BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA> students)
{
    m_lessonName = lessonName;
    m_lessonId = lessonId;
    m_mode = mode;
    m_studentCount = int(students.size());
    const int view = m_mode & ViewMask;

    // Both places in the stack are filled in every mode, because updateView addresses the pages by
    // fixed index. An evaluation-only view leaves this page empty, and a save-and-share-only view
    // gets a bare widget in the second place. The views that can be switched build both pages in
    // full.
    auto *savePage = new QWidget(this);
    if (view != ViewEvaluationOnly) {
        auto *layout = new QVBoxLayout(savePage);
        layout->setSpacing(0);
        layout->setContentsMargins(32, 0, 32, 0);
        layout->addWidget(SaveAndShareEdbFileWidgetOutClassRoom::GetShowWidget(
            qint64(lessonId), EdbFileKind, QLatin1String(EdbFileKey), QStringList{lessonName}, this,
            QColor(255, 255, 255, 0)));
        layout->addStretch();
        m_reportLabel = new QLabel(savePage);
        m_reportLabel->setObjectName(QStringLiteral("label_report"));
        m_reportLabel->setAlignment(Qt::AlignCenter);
        m_reportLabel->setFixedHeight(ReportLabelHeight);
        m_reportLabel->setText(qtTrId("ID_blackboardsaveandshare_CourseReportsgenerating"));
        m_reportLabel->setStyleSheet(
            QStringLiteral("font-size:12px; font-weight:400; color:#808080; line-height:12px;"));
        layout->addWidget(m_reportLabel);
    }
    ui->stackedWidget->addWidget(savePage);

    if (view != ViewSaveAndShareOnly) {
        m_evaluation = CourseEvalStudents::create(this, schoolId, courseId, lessonId, lessonName, students,
                                                  (m_mode & EntryClassroomExit) != 0);
        connect(m_evaluation, &CourseEvalStudents::signal_showMaxInput, this, &BlackboardSaveAndShare::slot_showToast);
        connect(m_evaluation, &CourseEvalStudents::signal_showTitle, this, &BlackboardSaveAndShare::slot_showTitle);
        connect(m_evaluation, &CourseEvalStudents::signal_CommentOK, this, &BlackboardSaveAndShare::slot_commentOK);
        connect(m_evaluation, &CourseEvalStudents::signal_onBatch, this, &BlackboardSaveAndShare::slot_onBatch);
        // Presses seen by this page's own event filter are passed on, so that the evaluation
        // widget can react to a click outside it.
        connect(this, &BlackboardSaveAndShare::signal_mousePress, m_evaluation, &CourseEvalStudents::slot_focusOut);
        // The evaluation widget becomes the filter of this page's events, not the other way round.
        installEventFilter(m_evaluation);
        // Opens the limits wide, from 0 to 9999, so that the stack settles the widget's size.
        m_evaluation->setMinimumSize(0, 0);
        m_evaluation->setMaximumSize(9999, 9999);
        ui->stackedWidget->addWidget(m_evaluation);
    } else {
        ui->stackedWidget->addWidget(new QWidget(this));
    }

    // Goes before updateView, which uses the teacher and the lesson name set here for the avatar
    // and the shortened title.
    initLessonInfo();
    updateView();
    // updateView hides the button only under the two entries it knows; this covers an
    // evaluation-only mode with any other entry as well.
    if (view == ViewEvaluationOnly) {
        ui->btn_openeval->hide();
        emit signal_hideGoBackBtn(true);
    }
}

void BlackboardSaveAndShare::showSaveView()
{
    // Only the view bits are exchanged. The entry bits stay, so updateView remains in the same
    // entry's branch.
    m_mode = (m_mode & ~ViewEvaluation) | ViewSaveAndShare;
    updateView();
}

// Follows Qt's on_object_signal naming, by which setupUi connects it to the button; renaming
// either one would cut the link without a compile error.
void BlackboardSaveAndShare::on_btn_openeval_clicked()
{
    m_mode = (m_mode & ~ViewSaveAndShare) | ViewEvaluation;
    updateView();
}

void BlackboardSaveAndShare::slot_commentOK()
{
    // An evaluation-only page has no other view to go back to, so it closes once the comment is
    // done; otherwise the save view returns.
    if ((m_mode & ViewMask) == ViewEvaluationOnly)
        close();
    else
        showSaveView();
}

void BlackboardSaveAndShare::slot_onBatch(bool on)
{
    // The back button is hidden in an evaluation-only view, so during a batch only the close
    // button needs its state changed there.
    if ((m_mode & ViewMask) != ViewEvaluationOnly)
        emit signal_disableGoBackBtn(on);
    emit signal_disableCloseBtn(on);
}

void BlackboardSaveAndShare::slot_showTitle(bool show)
{
    ui->widget_header->setVisible(show);
}

void BlackboardSaveAndShare::slot_showToast(QString text)
{
    // Plain text, above the other windows; the toast goes by itself and belongs to the page's parent.
    auto *tip = new BalloonTipInRoom(parentWidget());
    tip->setText(text, Qt::PlainText, false);
    tip->setTopmost();
    tip->show();
}

void BlackboardSaveAndShare::updateListenerAvatar(std::vector<quint64> users)
{
    // A size below 1 means no look has been chosen yet, so there is nothing to scale to;
    // updateView loads the avatar once it picks one.
    if (m_avatarSize < 1)
        return;
    for (quint64 uid : users) {
        if (uid == m_teacherUid)
            loadAvatar();
    }
}

bool BlackboardSaveAndShare::eventFilter(QObject *watched, QEvent *event)
{
    // Presses on the window's frame count too. The event is only observed here and goes on to the
    // base's filter.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::NonClientAreaMouseButtonPress)
        emit signal_mousePress();
    return QWidget::eventFilter(watched, event);
}

void BlackboardSaveAndShare::initLessonInfo()
{
    for (QLabel *divider : {ui->label_splitLine1, ui->label_splitLine2}) {
        divider->setText(QString());
        divider->setFixedHeight(DividerHeight);
        divider->setFixedWidth(DividerWidth);
    }
    CourseEngine *engine = CourseEngine::instance();
    const SnapshotLessonPtr lesson = engine->snapshotLesson(m_lessonId);
    // A detail record not held yet fills the header when it arrives; nothing waits for it.
    const QFuture<LessonInfoPtr> detail = engine->getLessonInfo(lesson);
    // A record already held is returned and fills the header once. Otherwise the function
    // subscribes to it, and the header is filled twice: now with an empty record, showing just the
    // student count, and again on arrival. With this page as context, the callback is dropped if
    // the page goes first.
    const std::optional<LessonInfoPtr> now = AsyncFuture::valueNowOrFollow(detail, [this, lesson, detail] {
        AsyncFuture::observe(detail).subscribe(this, [this, lesson](const LessonInfoPtr &info) {
            fillHeader(lesson, info);
            // For a late record, updateView has already drawn the avatar for teacher 0, so it is
            // loaded again for the real one.
            if (m_avatarSize > 0)
                loadAvatar();
        });
    });
    fillHeader(lesson, now.value_or(LessonInfoPtr()));
    // Queued, so the slot runs from the event loop and not inside the avatar manager's own call.
    connect(AvatarManager::instance(), &AvatarManager::userAvatarChanged, this,
            &BlackboardSaveAndShare::updateListenerAvatar, Qt::QueuedConnection);
}

void BlackboardSaveAndShare::fillHeader(const SnapshotLessonPtr &lesson, const LessonInfoPtr &info)
{
    QString timeText;
    QString teacherName;
    // Cleared first, so that a missing lesson or record leaves no teacher or name from an earlier
    // fill.
    m_teacherUid = 0;
    m_headerName.clear();
    if (lesson && info) {
        teacherName = info->teacherName;
        if (info->teacherUid != 0) {
            qCInfo(nuvCourseLog) << "get cluster member nickname, cid" << lesson->courseId << "uid:"
                                 << info->teacherUid;
            // A nickname found for the teacher in the course's cluster replaces the record's name,
            // which stays when the map has no entry.
            const ContactsEngine::NicknameMap nicknames = ContactsEngine::instance()->getClusterMemberNicknames(
                ClusterID(lesson->courseId, 0), {info->teacherUid}, {}, false,
                CourseUtils::nicknamesFetchMissing(info->lessonType), false, false, false);
            const auto nickname = nicknames.find(info->teacherUid);
            if (nickname != nicknames.end())
                teacherName = nickname->second;
        }
        // Filling both places in one call keeps a percent sign in the start time from being read
        // as a place for the length.
        timeText = QStringLiteral("%1 (%2)").arg(lesson->startTimeText(), info->lengthText());
        m_teacherUid = info->teacherUid;
        m_headerName = info->name;
    }
    // Needs m_headerName already set, as it reads the name from there.
    showLessonName();
    ui->label_Name->setText(teacherName);
    ui->label_StudentCount->setText(qtTrId("ID_blackboardsaveandshare_ParameterCount").arg(m_studentCount));
    ui->label_time->setText(timeText);
}

// Shortens from m_headerName each time and not from the label, which has lost the full name once
// it was cut. It has to run again after each change of name or font, since the same 290 pixels
// hold more letters in a smaller font.
void BlackboardSaveAndShare::showLessonName()
{
    ui->lessonNameLabel->setText(
        ui->lessonNameLabel->fontMetrics().elidedText(m_headerName, Qt::ElideRight, LessonNameWidth));
}

void BlackboardSaveAndShare::setTitle(const char *id)
{
    const QString title = qtTrId(id);
    setWindowTitle(title);
    emit signal_changeTitle(title);
}

// First turns the mode into a look, then applies it. From the classroom exit, ViewSaveAndShare
// gives height 456, the summary header, an avatar of 24, the report label and the evaluation
// button. Pressing that button leads to ViewEvaluation: height 460, the compact header, an avatar
// of 18, no evaluation button, and a back button on offer.
void BlackboardSaveAndShare::updateView()
{
    const int entry = m_mode & EntryMask;
    const int view = m_mode & ViewMask;
    // Which look the row gives; none leaves stack, heights and header as they are.
    std::optional<ViewLook> look;
    bool reportShown = false;
    if (entry == EntryClassroomExit) {
        // Evaluation views replace this title at once, so a listener hears two titles and has to
        // keep the last.
        setTitle("ID_blackboardsaveandshare_CourseSummary");
        if (view == ViewEvaluation || view == ViewEvaluationOnly) {
            setTitle("ID_blackboardsaveandshare_AfterClassEvaluation");
            ui->btn_openeval->hide();
            emit signal_hideGoBackBtn(view == ViewEvaluationOnly);
            look = EvaluationLook;
        } else if (view == ViewSaveAndShare || view == ViewSaveAndShareOnly) {
            // Only the switchable view offers the way to the evaluation; its save-only counterpart
            // has no evaluation page to show.
            ui->btn_openeval->setVisible(view == ViewSaveAndShare);
            emit signal_hideGoBackBtn(true);
            reportShown = true;
            look = ViewLook{PageSaveAndShare, PageHeightSaveAndShare,
                            view == ViewSaveAndShare ? HeaderSummary : HeaderCompact, TitleHeightSaveAndShare,
                            AvatarLarge};
        }
    } else if (entry == EntryCoursePages) {
        // Nothing can be switched from the course pages, so both buttons go before the view is
        // looked at, and just the two single-page views have a look here.
        ui->btn_openeval->hide();
        emit signal_hideGoBackBtn(true);
        if (view == ViewEvaluationOnly) {
            setTitle("ID_blackboardsaveandshare_AfterClassEvaluation");
            look = EvaluationLook;
        } else if (view == ViewSaveAndShareOnly) {
            setTitle("ID_blackboardsaveandshare_SaveAndShare");
            look = ViewLook{PageSaveAndShare, PageHeightSaveAndShare, HeaderSaveAndShare, TitleHeightSaveAndShare,
                            AvatarLarge};
        }
    }
    if (!look)
        return;
    // The label exists only if init filled the save page, hence the check.
    if (m_reportLabel && look->stackPage == PageSaveAndShare)
        m_reportLabel->setVisible(reportShown);
    ui->stackedWidget->setCurrentIndex(look->stackPage);
    setFixedHeight(look->pageHeight);
    setHeaderStyle(look->headerStyle);
    // Sent before the early return below, so listeners get the height even when the avatar's size
    // stays the same.
    emit signal_titleHeightChange(look->titleHeight);
    if (look->avatarSize == m_avatarSize)
        return;
    // Stored before loadAvatar, which scales the picture to it. A change from 24 to 18 comes
    // through here; a new teacher at an unchanged size does not, and is handled where the record
    // arrives.
    m_avatarSize = look->avatarSize;
    ui->label_pic->setFixedSize(m_avatarSize, m_avatarSize);
    loadAvatar();
    for (QLabel *label : {ui->label_Name, ui->label_StudentCount, ui->label_time})
        label->setFixedHeight(m_avatarSize);
}

void BlackboardSaveAndShare::setHeaderStyle(int level)
{
    // These starting values are the summary header and serve any level not named below.
    // HeaderSaveAndShare keeps the sizes but takes the grey, normal-weight name; HeaderCompact
    // also shrinks the height to 67, the spacing to 6 and both fonts to 12.
    int headerHeight = 88;
    int spacing = 10;
    int nameSize = 16;
    QFont::Weight nameWeight = QFont::Bold;
    int textSize = 14;
    QString name = QStringLiteral("lessonNameLabel");
    if (level == HeaderCompact) {
        name = QStringLiteral("lessonNameLabelgrey");
        headerHeight = 67;
        spacing = 6;
        nameSize = 12;
        nameWeight = QFont::Normal;
        textSize = 12;
    } else if (level == HeaderSaveAndShare) {
        name = QStringLiteral("lessonNameLabelgrey");
        nameWeight = QFont::Normal;
    }
    // The style sheet picks the label's rule by this name. Access through ui is unaffected, but a
    // findChild for a fixed name would miss the label in one of the styles.
    ui->lessonNameLabel->setObjectName(name);
    // The rule of the new name applies only once the style is set anew.
    ui->lessonNameLabel->style()->unpolish(ui->lessonNameLabel);
    ui->lessonNameLabel->style()->polish(ui->lessonNameLabel);
    ui->widget_header->setFixedHeight(headerHeight);
    ui->verticalLayout_3->setSpacing(spacing);
    GlobalStyle *styles = GlobalStyle::getInstance();
    styles->applyCurrentFontSize(ui->lessonNameLabel, nameSize, nameWeight);
    for (QLabel *label : {ui->label_StudentCount, ui->label_Name, ui->label_time})
        styles->applyCurrentFontSize(label, textSize, QFont::Normal);
    // The elide follows the font the name is shown in.
    showLessonName();
}

// Needs m_avatarSize above 0, which each caller here makes sure of. While the teacher is unknown
// it asks for uid 0.
void BlackboardSaveAndShare::loadAvatar()
{
    const QPixmap avatar = AvatarManager::instance()->getUserAvatar(m_teacherUid);
    ui->label_pic->setPixmap(ImageOp::magicAvatarSvg(avatar, QSize(m_avatarSize, m_avatarSize),
                                                     NuvUtils::screenDeviceRatio(this)));
}

/*
 * Shows a lesson's students in a table, split into a present and an absent tab, where the teacher
 * gives stars and comments one by one or to several marked rows at once and then releases them to
 * the service. The page keeps the full student list, and the table model is refilled for the
 * checked tab. Comments are typed in an editor floating over the cell, whose text has to reach the
 * model before a reset rebuilds the cells. Attendance arrives later from the class statistics and
 * moves students between the tabs. Releasing runs from the model's JSON through the page's own
 * signal to the request and its result handler.
 */
#include "courseevalstudents.h"
#include "ui_courseevalstudents.h"

#include "LessonEval/coursecheckboxheader.h"
#include "LessonEval/coursecommenteditor.h"
#include "LessonEval/coursecommenteditorforevalstudentedit.h"
#include "LessonEval/courseevaldelegate.h"
#include "LessonEval/courseevaltablemodel.h"
#include "LessonEval/coursescoreeditor.h"
#include "nuvcourselog/nuvcourselog.h"

#include "CommEngine/model.h"
#include "NuvCoreEngine/avatarmanager.h"
#include "NuvCoreEngine/coreengine.h"
#include "NuvCourseEngine/courseengine.h"
#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/globalstyle.h"
#include "NuvUtils/imageop.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvhttpresponseparser.h"
#include "NuvUtils/nuvtrack.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "WebProxyEngine/webproxyerror.h"
#include "NuvUtils/nuvnetworkresult.h"

#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace {

using Presence = BlackboardSaveAndShareOrEval;

constexpr int AvatarSize = 30;
constexpr int RowHeight = 50;
constexpr int ButtonFontSize = 14;
constexpr int LessonEnded = 3;
// From this many students on the shown tab the page above hides its header while scrolling.
constexpr int ScrollHeaderStudents = 8;
// Applied to the columns in order from the first. The last section is stretched to fill the table,
// so its 10 is just a starting width.
constexpr int ColumnWidths[] = {200, 76, 64, 96, 180, 10};

// Tests the attended bit alone: a student who also carries the late or left-early flag still
// counts as present.
bool isPresent(const BlackboardSaveAndShareOrEval::STUDENT_EVAL_DATA &student)
{
    return student.presentStatus & Presence::PresenceAttended;
}

} // namespace

// Construction takes two steps: the constructor sets up the widgets, init brings the data and
// creates the model. Most handlers use m_pModel, so a page must not be used between the two.
CourseEvalStudents *CourseEvalStudents::create(QWidget *parent, quint64 schoolId, quint64 courseId,
                                               quint64 classroomId, const QString &lessonName, StudentList students,
                                               bool openedOnClassroomExit)
{
    auto *page = new CourseEvalStudents(parent);
    page->init(schoolId, courseId, classroomId, lessonName, students, openedOnClassroomExit);
    return page;
}

CourseEvalStudents::CourseEvalStudents(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CourseEvalStudents)
{
    ui->setupUi(this);
    ui->widget_Batchevaluation->hide();
    ui->widget_ScoreEditor->setScore(0);
    ui->textEdit_commentEditor->setComment(QString());
    ui->label_scoretitle->setText(qtTrId("ID_courseevalstudents_Title"));
    ui->batch_cancel->setText(qtTrId("ID_Cancel"));
    ui->batch_ok->setText(qtTrId("ID_OK"));
    ui->batchButton->setText(qtTrId("ID_courseevalstudents_Batch"));
    ui->okButton->setText(qtTrId("ID_SummaryAfterClass_Release"));

    // Text and stars feed the same slot, which works out afresh whether the batch OK button may be
    // pressed.
    connect(ui->textEdit_commentEditor, &CourseCommentEditor::textChanged, this,
            &CourseEvalStudents::slot_commentEditor_Change);
    connect(ui->widget_ScoreEditor, &CourseScoreEditor::scoreChanged, this,
            &CourseEvalStudents::slot_commentEditor_Change);
    connect(ui->textEdit_commentEditor, &CourseCommentEditor::signal_showMaxInput, this,
            &CourseEvalStudents::signal_showMaxInput);
    // The page listens to its own signal: the OK button emits it and onUpdateStudentComment sends
    // the request.
    connect(this, &CourseEvalStudents::updateStudentComment, this, &CourseEvalStudents::onUpdateStudentComment);
    connect(NuvEngine::CoreEngine::instance(), &NuvEngine::CoreEngine::signalKickout, this, &QWidget::close);
    // The page filters its own events, so a mouse press that reaches it, also one a child left
    // unhandled, ends the typing in a floating editor.
    installEventFilter(this);

    GlobalStyle *style = GlobalStyle::getInstance();
    style->applyCurrentStyle(ui->okButton, QStringLiteral("QPushButton_IMButton_Style1"), true);
    style->applyCurrentStyle(ui->batch_ok, QStringLiteral("QPushButton_IMButton_Style1"), true);
    style->applyCurrentStyle(ui->batch_cancel, QStringLiteral("QPushButton_IMButton_Style4"), true);
    for (QWidget *button : {static_cast<QWidget *>(ui->okButton), static_cast<QWidget *>(ui->batchButton),
                            static_cast<QWidget *>(ui->batch_ok), static_cast<QWidget *>(ui->batch_cancel)}) {
        style->applyCurrentFontSize(button, ButtonFontSize, QFont::Normal);
        button->setCursor(Qt::PointingHandCursor);
    }
    // The score editor is taken out and put back at position 1 because the alignment is given on
    // insertion; centred, it keeps its own size instead of filling the width.
    ui->verticalLayout_4->removeWidget(ui->widget_ScoreEditor);
    ui->verticalLayout_4->insertWidget(1, ui->widget_ScoreEditor, 0, Qt::AlignCenter);
}

CourseEvalStudents::~CourseEvalStudents()
{
    qCInfo(nuvCourseLog) << "release EvaStudents";
    // Closing moves the focus out of the comment editors, whose signals must not reach a page
    // that is half gone.
    for (CourseCommentEditor *editor : findChildren<CourseCommentEditor *>())
        disconnect(editor, nullptr, this, nullptr);
    // Frees just the struct of pointers; the widgets are children of the page and go with the
    // QWidget destructor.
    delete ui;
}

// The order matters: the student data comes first, then the model, then the table that shows it,
// and the statistics request last.
void CourseEvalStudents::init(quint64 schoolId, quint64 courseId, quint64 classroomId, const QString &lessonName,
                              const StudentList &students, bool openedOnClassroomExit)
{
    m_schoolId = schoolId;
    m_courseId = courseId;
    m_classroomId = classroomId;
    m_lessonName = lessonName;
    m_studentData = students;
    m_bOpenedOnClassroomExit = openedOnClassroomExit;
    const double ratio = NuvUtils::screenDeviceRatio(this);
    // Works on the page's own copy of the list. Avatars are rendered at the screen's pixel ratio,
    // and the ratings that came with the list count as unchanged.
    for (auto &student : m_studentData) {
        student.avatar = ImageOp::magicAvatarSvg(AvatarManager::instance()->getUserAvatar(student.studentUid),
                                                 QSize(AvatarSize, AvatarSize), ratio);
        student.commentChanged = false;
    }
    for (QPushButton *tab : {ui->btn_Attendance, ui->btn_Absence}) {
        tab->setObjectName(QStringLiteral("tabBtn"));
        connect(tab, &QPushButton::released, this, &CourseEvalStudents::slot_tabSelectChanged);
    }

    m_pModel = new CourseEvalTableModel(this);
    m_pModel->setDisable(false);
    ui->batchButton->setEnabled(true);
    connect(m_pModel, &CourseEvalTableModel::signal_getStudentCommentFinished, this,
            &CourseEvalStudents::slot_modelUpdateDataFinished);
    connect(m_pModel, &CourseEvalTableModel::signal_noSelectAll, this, &CourseEvalStudents::slot_noSelectAll);
    connect(m_pModel, &CourseEvalTableModel::signal_hasSelected, this, &CourseEvalStudents::slot_hasSelected);
    connect(m_pModel, &CourseEvalTableModel::signal_bNeedRelase, this, &CourseEvalStudents::slot_bNeedRelase);
    // A reset rebuilds the cell editors: what is being typed goes into the model first.
    connect(m_pModel, &QAbstractItemModel::modelAboutToBeReset, this, &CourseEvalStudents::commitFloatingEditors);
    // Connected after the commit above, so it runs second. A reset invalidates the persistent
    // indexes kept for rows out of view; editors for the new rows have to be asked for again
    // through openPersistentEditor.
    connect(m_pModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_pendingEditors.clear(); });
    slot_bNeedRelase(false);

    setUpTable();

    // Set after the tabs got their object names and the table was built. If the resource can't be
    // opened, the page gets an empty sheet.
    QFile sheet(QStringLiteral(":/LessonEval/images/couseevalstudents.qss"));
    setStyleSheet(sheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheet.readAll()) : QString());

    // Sent last because setUpTable connects the handler for the answer. Until that arrives the
    // tabs follow the presentStatus passed in with the list.
    NuvEngine::CoreEngine::instance()->requestClassTimeStatistics(m_classroomId, m_courseId, m_schoolId);
}

void CourseEvalStudents::setUpTable()
{
    QTableView *table = ui->tableView;
    table->setShowGrid(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(RowHeight);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::MultiSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Created without a parent: the table takes the header over in setHorizontalHeader. The
    // delegate below is given the page as its parent, since a view doesn't own its delegate.
    auto *header = new CourseCheckBoxHeader(Qt::Horizontal, nullptr);
    table->setHorizontalHeader(header);

    auto *delegate = new CourseEvalDelegate(this);
    connect(delegate, &CourseEvalDelegate::signal_showMaxInput, this, &CourseEvalStudents::signal_showMaxInput);
    connect(m_pModel, &CourseEvalTableModel::signal_setDisable, delegate, &CourseEvalDelegate::signal_setDisable);
    table->setItemDelegate(delegate);
    // Has to come before the column widths, as the header has no sections to resize until a model
    // is set.
    table->setModel(m_pModel);

    for (int column = 0; column < int(std::size(ColumnWidths)); ++column)
        table->setColumnWidth(column, ColumnWidths[column]);
    header->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Scrolling does two things: it may hide or show the header of the page above, and it creates
    // the cell editors of rows coming into view.
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, &CourseEvalStudents::slot_valueChanged);
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, &CourseEvalStudents::openPendingEditors);
    // A taller viewport uncovers rows without any scrolling, so eventFilter watches its resize as
    // well.
    table->viewport()->installEventFilter(this);

    updateTabCount();

    // The header's check box works both ways: a click on it goes to the model, and row changes
    // come back through onRowStatusChanged and selectionChanged to set its state.
    connect(this, &CourseEvalStudents::selectionChanged, header, &CourseCheckBoxHeader::onSelectionChanged);
    connect(this, &CourseEvalStudents::signal_headerShow, header, &CourseCheckBoxHeader::slot_headerShow);
    connect(header, &CourseCheckBoxHeader::checkBoxClicked, m_pModel, &CourseEvalTableModel::onHeaderCheckBoxClicked);
    connect(this, &CourseEvalStudents::batchEdit, m_pModel, &CourseEvalTableModel::onBatchEdit);
    // CoreEngine is a shared instance whose answers may concern another lesson, which is why the
    // handler compares the ids first.
    connect(NuvEngine::CoreEngine::instance(), &NuvEngine::CoreEngine::signalGetClassTimeStatisticsAll, this,
            &CourseEvalStudents::onGetClassTimeStatisticsAll);
    connect(m_pModel, &CourseEvalTableModel::rowStatusChanged, this, &CourseEvalStudents::onRowStatusChanged);
}

// With 30 students of whom 27 have the attended bit, the tabs read 27 and 3. The model is refilled
// before the batch button is updated, because the button depends on the model's count.
void CourseEvalStudents::updateTabCount()
{
    const int present = int(std::count_if(m_studentData.begin(), m_studentData.end(), isPresent));
    const int absent = int(m_studentData.size()) - present;
    ui->btn_Attendance->setText(qtTrId("ID_courseevalstudents_AttendanceStudent").arg(present));
    ui->btn_Absence->setText(qtTrId("ID_courseevalstudents_AbsenceStudent").arg(absent));
    m_pModel->updateData(ui->btn_Attendance->isChecked(), true);
    updateBatchButton();
}

void CourseEvalStudents::updateBatchButton()
{
    // Batch rating needs at least two rows on the shown tab; with one or none the button stays
    // disabled.
    ui->batchButton->setEnabled(m_pModel->count() >= 2);
}

void CourseEvalStudents::slot_tabSelectChanged()
{
    // Taking the focus away lets a typing editor hand over its text the normal way; the commit
    // after it deals with the editors still registered, before updateData replaces the rows.
    slot_hide_editer();
    // Leaving the tab rebuilds the cell editors.
    commitFloatingEditors();
    m_pModel->updateData(ui->btn_Attendance->isChecked(), false);
    updateBatchButton();
}

void CourseEvalStudents::onGetClassTimeStatisticsAll(qulonglong schoolId, qulonglong classroomId,
                                                     std::map<quint64, NuvEngine::StatisticsTimeInfo> presentPersons)
{
    if (schoolId != m_schoolId || classroomId != m_classroomId)
        return;
    qCInfo(nuvCourseLog) << "class times statistics";
    // Late and left early are judged only after the lesson's end; before that a student is just
    // present or absent.
    const bool ended = NuvEngine::CourseEngine::instance()->lessonStatusById(m_classroomId) == LessonEnded;
    // The map holds the lesson's own times under the classroom id, next to the students' entries
    // under their user ids.
    const auto lesson = presentPersons.find(m_classroomId);
    // Without the lesson's own times nobody can be called late or early.
    const bool timed = ended && lesson != presentPersons.end();
    const quint32 lessonStart = timed ? lesson->second.startTime : 0;
    const quint32 lessonEnd = timed ? lesson->second.endTime : 0;
    for (auto &student : m_studentData) {
        const auto found = presentPersons.find(student.studentUid);
        // A student without an entry, or with an entry that says not attended, becomes absent, and
        // flags from an earlier answer are cleared.
        if (found == presentPersons.end() || found->second.attended == 0) {
            student.presentStatus = Presence::PresenceNone;
            continue;
        }
        student.presentStatus = Presence::PresenceAttended;
        if (!timed)
            continue;
        // There is no tolerance. For a lesson from 1000 to 4600, a student there from 1060 to 4500
        // gets both flags, and one there from 1000 to 4600 gets neither.
        if (lessonStart < found->second.startTime)
            student.presentStatus |= Presence::PresenceLate;
        if (lessonEnd > found->second.endTime)
            student.presentStatus |= Presence::PresenceLeftEarly;
    }
    qCInfo(nuvCourseLog) << "class times statistics end";
    // The new statuses may have moved students to the other tab, so the counts and the shown rows
    // are renewed.
    updateTabCount();
    emit m_pModel->signal_sortvector();
}

void CourseEvalStudents::sortStudentData()
{
    // Puts students without a rating first and keeps the order inside both groups: A rated, B not,
    // C rated, D not becomes B, D, A, C.
    std::stable_partition(m_studentData.begin(), m_studentData.end(),
                          [](const auto &student) { return !CourseEvalTableModel::isEvaluated(student); });
}

// Creates a cell editor at once only for a row in or near the view; the others wait in
// m_pendingEditors until a scroll or resize brings them close. This spares a long list from
// building widgets for every row up front.
void CourseEvalStudents::openPersistentEditor(const QModelIndex &index)
{
    if (rowNearView(index.row()))
        ui->tableView->openPersistentEditor(index);
    else
        m_pendingEditors.append(QPersistentModelIndex(index));
}

bool CourseEvalStudents::rowNearView(int row) const
{
    // One row of margin on either side, so that a small scroll shows live cells at once.
    const int top = ui->tableView->rowViewportPosition(row);
    // With rows of 50, a row whose top is at -99 still counts and one at -100 doesn't. In a
    // viewport 400 high the lower limit is 450, so the row starting at 400, just out of sight, is
    // included.
    return top + 2 * RowHeight > 0 && top < ui->tableView->viewport()->height() + RowHeight;
}

void CourseEvalStudents::openPendingEditors()
{
    for (auto it = m_pendingEditors.begin(); it != m_pendingEditors.end();) {
        // The row behind a waiting index can disappear; such an entry is dropped. Erasing returns
        // the next entry, so the iterator is advanced by hand only when the entry stays.
        if (!it->isValid()) {
            it = m_pendingEditors.erase(it);
        } else if (rowNearView(it->row())) {
            ui->tableView->openPersistentEditor(*it);
            it = m_pendingEditors.erase(it);
        } else {
            ++it;
        }
    }
}

// The inner container gets the same limit as the page, so the two can't disagree about the size;
// setMaxSize works the same way.
void CourseEvalStudents::setMinSize(int width, int height)
{
    setMinimumSize(width, height);
    ui->widget->setMinimumSize(width, height);
}

void CourseEvalStudents::setMaxSize(int width, int height)
{
    setMaximumSize(width, height);
    ui->widget->setMaximumSize(width, height);
}

bool CourseEvalStudents::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport is watched for its size alone: presses inside the table don't end the typing
    // from here. Events are passed on to the base class and not swallowed.
    if (watched == ui->tableView->viewport()) {
        if (event->type() == QEvent::Resize)
            openPendingEditors();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress)
        slot_hide_editer();
    return QWidget::eventFilter(watched, event);
}

void CourseEvalStudents::showEvent(QShowEvent *event)
{
    // The page asks for the focus itself, so that showing it doesn't start with the cursor in one
    // of the inputs.
    setFocus();
    QWidget::showEvent(event);
}

void CourseEvalStudents::onRowStatusChanged(int row, bool state)
{
    Q_UNUSED(row)
    Q_UNUSED(state)
    const int checked = m_pModel->selectedRows().size();
    // The signal's arguments are ignored and the marks counted again. Three of three rows marked
    // checks the header box, two of three clears it, and a single marked row on a one-row tab
    // leaves it clear.
    const int rows = m_pModel->rowCount();
    emit selectionChanged(rows == checked && rows >= 2);
}

void CourseEvalStudents::slot_modelUpdateDataFinished()
{
    updateTabCount();
}

void CourseEvalStudents::slot_noSelectAll()
{
    emit selectionChanged(false);
}

void CourseEvalStudents::slot_valueChanged(int value)
{
    // m_nScrollValue is 0 while the header is shown and otherwise the value at which it was
    // hidden. With 20 students, 0 to 12 hides it, 12 to 30 is ignored here, and 30 to 0 shows it
    // again. With 5 students nothing is stored on the way down, so the return to 0 changes
    // nothing.
    if ((value != 0 && m_nScrollValue != 0) || value == m_nScrollValue)
        return;
    // Only a long tab hides the header; back at the top it returns on any tab, also on a short one
    // that a tab switch brought to the top (it cannot scroll to bring the header back itself).
    const int present = int(std::count_if(m_studentData.begin(), m_studentData.end(), isPresent));
    const int shown = ui->btn_Attendance->isChecked() ? present : int(m_studentData.size()) - present;
    if (value != 0 && shown < ScrollHeaderStudents)
        return;
    m_nScrollValue = value;
    emit signal_showTitle(m_nScrollValue <= 0);
}

// Lays a larger editor over the cell that just got the focus and moves the typing there. The cell
// is found through sender(), so this has to be called by a signal of a CourseCommentEditor.
void CourseEvalStudents::slot_edit_focusIn(const QString &comment)
{
    Q_UNUSED(comment)
    auto *cell = qobject_cast<CourseCommentEditor *>(sender());
    if (!cell) {
        qCWarning(nuvCourseLog) << "CourseEvalStudents::slot_edit_focusIn" << "sender type error";
        return;
    }
    // While one floating editor has the focus, no second one is opened.
    for (const auto &entry : m_editorMap) {
        if (entry.first->hasEditFocus())
            return;
    }
    CourseCommentEditor *editor = new CourseCommentEditorForEvalStudentEdit(this);
    m_editorMap[editor] = 1;
    cell->clearEditFocus();
    // The cell's row may be rebuilt before the floating editor lets go: it writes for the student.
    const QModelIndex cellIndex = ui->tableView->indexAt(cell->geometry().center());
    // An invalid index gives the uid 0. The lookup takes the cell's geometry as viewport
    // coordinates, which holds for editors the table places itself.
    const quint64 uid = cellIndex.data(CourseEval::StudentUidRole).toULongLong();
    m_editorStudent.insert(editor, uid);
    editor->setFixedWidth(cell->width());
    // The cell and the floating editor have different parents, so the position goes through global
    // coordinates. As a child of the page, the editor isn't clipped at the table's edge.
    editor->move(mapFromGlobal(cell->mapToGlobal(QPoint(0, 0))));
    editor->setFocus();
    editor->setComment(cell->comment());

    // Queued on the editor itself: should a reset commit and delete the editor first, the call goes
    // with it instead of reaching a pointer that is gone (or another editor at its address).
    connect(
        editor, &CourseCommentEditor::signal_edit_focusOut, editor,
        [this, editor](const QString &text) { slot_delete_editer(editor, nullptr, text); }, Qt::QueuedConnection);
    connect(editor, &CourseCommentEditor::signal_showMaxInput, this, &CourseEvalStudents::signal_showMaxInput);
    const QPointer<CourseCommentEditor> cellGuard(cell);
    // This connection is direct, so the text is written as soon as the focus leaves, while the
    // removal connected above waits in the event queue. Having the page as receiver lets
    // commitFloatingEditors and the destructor cut it off.
    connect(editor, &CourseCommentEditor::signal_edit_focusOut, this,
            [this, uid, cellGuard](const QString &text) { writeFloatingComment(uid, text, cellGuard); });
    editor->show();
}

// Stores the text of a floating editor for its student: through the cell while that still exists,
// otherwise by looking up the uid in the model.
void CourseEvalStudents::writeFloatingComment(quint64 uid, const QString &text,
                                              const QPointer<CourseCommentEditor> &cell)
{
    if (cell) {
        // The cell passes it on to the model and takes the framed look.
        cell->slot_setComment(text);
        return;
    }
    // The model's current rows are searched, so a commit has to happen before they are replaced.
    // If none of them has the uid, nothing is written.
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        const QModelIndex comment = m_pModel->index(row, CourseEval::ColumnComment);
        if (comment.data(CourseEval::StudentUidRole).toULongLong() == uid) {
            m_pModel->setData(comment, text, Qt::EditRole);
            return;
        }
    }
}

void CourseEvalStudents::commitFloatingEditors()
{
    // The editors are copied out and the map emptied before anything else is called, so that
    // whatever follows from the writing or hiding finds no registered editor.
    std::vector<CourseCommentEditor *> editors;
    for (const auto &entry : m_editorMap)
        editors.push_back(entry.first);
    m_editorMap.clear();
    for (CourseCommentEditor *editor : editors) {
        // Hiding takes the focus away; without this cut the focus-out signal would write the text
        // a second time.
        disconnect(editor, nullptr, this, nullptr);
        // No cell is passed because the cells are about to be rebuilt, so the text goes straight
        // to the model. take() also removes the uid entry.
        writeFloatingComment(m_editorStudent.take(editor), editor->comment(), nullptr);
        editor->hide();
        editor->deleteLater();
    }
}

void CourseEvalStudents::slot_delete_editer(CourseCommentEditor *editptr, CourseCommentEditor *sendptr,
                                            QString strcomment)
{
    Q_UNUSED(sendptr)
    Q_UNUSED(strcomment)
    const auto found = m_editorMap.find(editptr);
    // A commit may already have dealt with this editor while the queued call was waiting; it is
    // then no longer in the map and there is nothing to do.
    if (found == m_editorMap.end())
        return;
    m_editorMap.erase(found);
    m_editorStudent.remove(editptr);
    // The text was already stored by writeFloatingComment, so only the widget is left to remove.
    // Deletion is deferred because this runs in a call delivered to the editor itself.
    editptr->hide();
    editptr->deleteLater();
}

void CourseEvalStudents::slot_hide_editer()
{
    // Losing the focus makes an editor hand over its text at once, but slot_delete_editer follows
    // through the event queue and so doesn't erase from the map during this loop.
    for (const auto &entry : m_editorMap) {
        if (entry.first->hasEditFocus())
            entry.first->clearEditFocus();
    }
}

void CourseEvalStudents::slot_focusOut()
{
    slot_hide_editer();
}

void CourseEvalStudents::slot_hasSelected(bool selected)
{
    m_bHasSelected = selected;
    slot_commentEditor_Change();
}

void CourseEvalStudents::slot_commentEditor_Change()
{
    // Stars or a comment are enough, but at least one row must be marked: two marked rows with 0
    // stars and no text leave the button disabled, and a comment alone enables it.
    const bool input = !ui->textEdit_commentEditor->comment().isEmpty() || ui->widget_ScoreEditor->score() > 0;
    ui->batch_ok->setEnabled(m_bHasSelected && input);
}

void CourseEvalStudents::slot_bNeedRelase(bool need)
{
    ui->okButton->setEnabled(need);
}

void CourseEvalStudents::on_batchButton_clicked()
{
    enterBatchMode();
}

void CourseEvalStudents::on_batch_cancel_clicked()
{
    exitBatchMode();
}

void CourseEvalStudents::on_batch_ok_clicked()
{
    m_bBatchSet = true;
    // Has to be sent before leaving batch mode, which clears the marks that tell the model which
    // rows to fill. m_bBatchSet stays set for the later usage event.
    emit batchEdit(ui->widget_ScoreEditor->score(), ui->textEdit_commentEditor->comment());
    exitBatchMode();
}

void CourseEvalStudents::enterBatchMode()
{
    // The visible batch panel stands for the mode itself, so a second call doesn't wipe what was
    // entered.
    if (ui->widget_Batchevaluation->isVisible())
        return;
    ui->widget_ScoreEditor->setScore(0);
    ui->textEdit_commentEditor->setComment(QString());
    // The inputs were reset silently: the OK button follows them now.
    slot_commentEditor_Change();
    ui->widget_Batchevaluation->show();
    ui->toolbar->hide();
    m_pModel->setDisable(true);
    emit signal_headerShow(true);
    // The marks belong to the rows shown, and a tab switch would replace those, so both tabs are
    // locked until the mode ends.
    ui->btn_Attendance->setEnabled(false);
    ui->btn_Absence->setEnabled(false);
    restyleCheckedTab(QStringLiteral("tabBtnDisable"));
    emit signal_onBatch(true);
}

void CourseEvalStudents::exitBatchMode()
{
    // A visible toolbar means that batch mode isn't on, so there is nothing to undo.
    if (ui->toolbar->isVisible())
        return;
    ui->widget_Batchevaluation->hide();
    ui->toolbar->show();
    m_pModel->setDisable(false);
    // The model cleared every mark without reporting it.
    m_bHasSelected = false;
    slot_commentEditor_Change();
    emit signal_headerShow(false);
    emit signal_onBatch(false);
    ui->btn_Attendance->setEnabled(true);
    ui->btn_Absence->setEnabled(true);
    restyleCheckedTab(QStringLiteral("tabBtn"));
}

void CourseEvalStudents::restyleCheckedTab(const QString &name)
{
    // Only the checked tab changes its look; the other keeps its object name throughout.
    QPushButton *checked = ui->btn_Attendance->isChecked() ? ui->btn_Attendance : ui->btn_Absence;
    checked->setObjectName(name);
    checked->setStyleSheet(checked->styleSheet());
    // Qt doesn't apply a style sheet again when an object name changes. Unpolishing and polishing
    // makes it match the selectors against the new name.
    checked->style()->unpolish(checked);
    checked->style()->polish(checked);
}

void CourseEvalStudents::on_okButton_clicked()
{
    qCInfo(nuvCourseLog) << "ok button clicked";
    const QString body = m_pModel->getStudentInfoJson();
    emit updateStudentComment(m_schoolId, m_classroomId, body);
    // Tracked right after the request is started, without waiting for its result, so the event
    // also counts releases that fail later.
    trackCourseEval();
}

void CourseEvalStudents::onUpdateStudentComment(qulonglong schoolId, qulonglong classroomId, QString studentInfo)
{
    // An empty body means there is nothing to send: no request goes out and no result is reported.
    if (studentInfo.isEmpty())
        return;
    QPointer<CourseEvalStudents> guard(this);
    NuvHttpManager::requestUpdateStudentComment(
        schoolId, classroomId, studentInfo,
        [guard](QSharedPointer<ResponsePod> reply) {
            NuvHttpResponseParser::commonParseOnlyErrors(
                reply,
                [guard](int networkError, int errorNo, const QString &errorString) {
                    // The page may have been closed before the answer arrives; the release itself
                    // has been sent by then, only its result goes unreported.
                    if (guard)
                        guard->onUpdateStudentCommentFinished(networkError, errorNo, errorString);
                },
                false);
        },
        QSharedPointer<CommonPostParamPod>::create(0, guard, false, false));
}

void CourseEvalStudents::onUpdateStudentCommentFinished(int networkError, int errorNo, QString errorString)
{
    Q_UNUSED(errorString)
    qCInfo(nuvCourseLog) << "comment finished" << networkError << errorNo;
    if (NuvUtils::isReplySuccess(networkError, errorNo)) {
        // The signal for the input limit also carries this success message to the same listeners.
        emit signal_showMaxInput(qtTrId("ID_SummaryAfterClass_UpdateCompleted"));
        emit m_pModel->signal_sortvector();
        // The released ratings are the new baseline, so the change marks are cleared both in the
        // page's list and in the model.
        for (auto &student : m_studentData)
            student.commentChanged = false;
        m_pModel->resetCommentChanged();
        return;
    }
    // Nothing was released: the button lets the teacher try again.
    m_pModel->restoreNeedRelease();
    ThemeMessageBox<0>::warning(this, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                WebProxyError::convertUpdateStudentCommentError(networkError, errorNo),
                                QMessageBox::Ok, QMessageBox::NoButton);
}

void CourseEvalStudents::trackCourseEval()
{
    QVariantMap params;
    params.insert(QStringLiteral("batch_set"), m_bBatchSet);
    // The event's readers take these two keys the other way round; they are sent as they are read.
    params.insert(QStringLiteral("set_score"), m_pModel->hasComment());
    params.insert(QStringLiteral("set_comment"), m_pModel->hasScore());
    // A page opened on leaving the classroom takes its lesson details from the shared Model;
    // without an instance the event goes out with the trigger and the three flags alone. Opened
    // any other way, the page fills in its own ids, lesson name and user type.
    if (m_bOpenedOnClassroomExit) {
        params.insert(QStringLiteral("trigger_type"), QStringLiteral("退出教室弹出"));
        if (Model *model = Model::getInstance())
            model->getCommonTrackParams(params);
    } else {
        params.insert(QStringLiteral("trigger_type"), QStringLiteral("IM入口"));
        // The 64-bit ids are sent as text, which keeps every digit of a large value.
        params.insert(QStringLiteral("school_id"), QString::number(m_schoolId));
        params.insert(QStringLiteral("course_id"), QString::number(m_courseId));
        params.insert(QStringLiteral("user_type"), QStringLiteral("老师"));
        params.insert(QStringLiteral("lesson_name"), m_lessonName);
        params.insert(QStringLiteral("lesson_id"), QString::number(m_classroomId));
    }
    NuvTrack::instance()->track(QStringLiteral("CourseEval"), params);
}

/*
 * Keeps two lists of the same students in step: the page's records for the whole lesson, and the
 * rows copied from them for the shown tab, matched by studentUid. Construction requests the saved
 * evaluations; the reply is written into the page's records, after which the rows are sorted and a
 * signal reports the end. Edits by cell, header tick or batch write both lists, and changed scores
 * or comments raise the need-release flag, which building the release JSON lowers. Model resets
 * are followed by reopening the score and comment editors through the page, because Qt item views
 * drop their editors on a reset.
 */
#include "courseevaltablemodel.h"

#include "LessonEval/courseevalstudents.h"
#include "nuvcourselog/nuvcourselog.h"

#include "NuvCoreEngine/avatarmanager.h"
#include "NuvUtils/commonpostparampod.h"
#include "NuvUtils/imageop.h"
#include "NuvUtils/nuvhttpmanager.h"
#include "NuvUtils/nuvhttpresponseparser.h"
#include "NuvUtils/nuvutilswidgets.h"
#include "NuvWidgets/nuvmessagebox.h"
#include "WebProxyEngine/webproxyerror.h"
#include "NuvUtils/nuvnetworkresult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSize>

#include <algorithm>

namespace {

constexpr int AvatarSize = 30;
const QSize HeaderSectionSize(624, 34);

// "starNum" and "awardNum" come as decimal texts; anything else reads 0.
int numberText(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    // A missing key gives an undefined value, which is not a string, and toInt() gives 0 for text
    // it can't parse, so "3" reads 3 and "x" reads 0.
    return value.isString() ? value.toString().toInt() : 0;
}

} // namespace

// The parent must not be null and must already hold its school and classroom ids: the request
// below reads them at once, and students() dereferences the page without a test.
CourseEvalTableModel::CourseEvalTableModel(CourseEvalStudents *parent)
    : QAbstractTableModel(parent)
    , m_pEvalStudents(parent)
{
    // The reply can arrive after the model is destroyed; the QPointer is null by then and the
    // inner callback does nothing.
    QPointer<CourseEvalTableModel> guard(this);
    NuvHttpManager::requestGetStudentComment(
        parent->getSchoolId(), parent->getClassroomId(),
        [guard](QSharedPointer<ResponsePod> reply) {
            NuvHttpResponseParser::parseRequestGetStudentComment(
                reply, [guard](const QByteArray &data, int networkError, int errorNo, const QString &errorString) {
                    if (guard)
                        guard->onGetStudentCommentFinished(data, networkError, errorNo, errorString);
                });
        },
        QSharedPointer<CommonPostParamPod>::create(0, guard, false, false));
    // Queued, so emitting signal_sortvector returns at once and the model reset runs later from
    // the event loop instead of inside the emitter's call.
    connect(this, &CourseEvalTableModel::signal_sortvector, this, &CourseEvalTableModel::slot_sortvector,
            Qt::QueuedConnection);
}

CourseEvalTableModel::~CourseEvalTableModel() = default;

// Gives the page's own list, not a copy: writing through it changes the records of both tabs, even
// from a const method.
std::vector<CourseEvalTableModel::StudentData> &CourseEvalTableModel::students() const
{
    return *m_pEvalStudents->getStudentData();
}

// Linear search by uid; the first match wins and an unknown uid gives null. The pointer goes into
// the page's vector, so it must not be kept across anything that resizes or reorders that vector.
CourseEvalTableModel::StudentData *CourseEvalTableModel::studentOf(quint64 uid) const
{
    std::vector<StudentData> &list = students();
    const auto it =
        std::find_if(list.begin(), list.end(), [uid](const StudentData &s) { return s.studentUid == uid; });
    return it == list.end() ? nullptr : &*it;
}

// Looks at the page's records, so a student marked on the tab that is not shown counts too.
bool CourseEvalTableModel::anyMarked() const
{
    const std::vector<StudentData> &list = students();
    return std::any_of(list.begin(), list.end(), [](const StudentData &s) { return s.marked; });
}

void CourseEvalTableModel::setNeedRelease()
{
    m_bNeedRelease = true;
    emit signal_bNeedRelase(true);
}

// Reduces the status bits to the one value the Present column shows. The order of the tests is the
// priority: without the attended bit the result is absent, and attended with both late and left
// early shows late.
int CourseEvalTableModel::presentShown(quint32 presentStatus)
{
    using P = BlackboardSaveAndShareOrEval;
    if (!(presentStatus & P::PresenceAttended))
        return CourseEval::PresenceAbsent;
    if (presentStatus & P::PresenceLate)
        return CourseEval::PresenceLate;
    if (presentStatus & P::PresenceLeftEarly)
        return CourseEval::PresenceLeftEarly;
    return CourseEval::PresenceAttended;
}

bool CourseEvalTableModel::onAttendedTab(quint32 presentStatus)
{
    using P = BlackboardSaveAndShareOrEval;
    return presentStatus & (P::PresenceAttended | P::PresenceLate | P::PresenceLeftEarly);
}

// One star or a non-empty comment is enough; awards don't count. Zero stars with the comment
// "good" is evaluated, zero stars with two awards is not.
bool CourseEvalTableModel::isEvaluated(const StudentData &student)
{
    return student.starNum >= 1 || !student.comment.isEmpty();
}

// Without bReset, a call for the tab already shown only copies the evaluation fields into the
// existing rows, keeping their order and marks. A tab change or bReset rebuilds the rows. Since
// m_bPresent starts false, the first fill of the absent tab needs bReset, or the row list stays
// empty.
void CourseEvalTableModel::updateData(bool bPresent, bool bReset)
{
    if (!bReset && bPresent == m_bPresent) {
        for (const StudentData &student : students()) {
            for (StudentData &row : m_vecData) {
                if (row.studentUid != student.studentUid)
                    continue;
                row.starNum = student.starNum;
                row.comment = student.comment;
                row.awardNum = student.awardNum;
                row.commentChanged = student.commentChanged;
            }
        }
    } else {
        m_bPresent = bPresent;
        beginResetModel();
        m_vecData.clear();
        // Tells whether the header's select-all tick can stay: one unmarked row clears it, while a
        // tab without rows leaves it as it is.
        bool allMarked = true;
        for (const StudentData &student : students()) {
            if (onAttendedTab(student.presentStatus) != m_bPresent)
                continue;
            m_vecData.push_back(student);
            allMarked = allMarked && student.marked;
        }
        if (!allMarked)
            emit signal_noSelectAll();
        endResetModel();
    }
    openEditors(true);
}

// Asks the page to open editors for the comment cells, and for the score cells too when scoreToo
// is set. Row numbers must be final here, so callers run it after endResetModel().
void CourseEvalTableModel::openEditors(bool scoreToo)
{
    for (int row = 0; row < rowCount(); ++row) {
        for (int column : {int(CourseEval::ColumnScore), int(CourseEval::ColumnComment)}) {
            if (column == CourseEval::ColumnScore && !scoreToo)
                continue;
            const QModelIndex cell = index(row, column);
            if (cell.isValid())
                m_pEvalStudents->openPersistentEditor(cell);
        }
    }
}

// Marks are dropped only on enabling, and in both lists, so students ticked on the other tab are
// cleared as well.
void CourseEvalTableModel::setDisable(bool disable)
{
    m_bDisable = disable;
    // Forgets the last header state; otherwise the next tick of the header would equal it and
    // onHeaderCheckBoxClicked() would ignore it.
    m_bHeaderState = false;
    emit signal_setDisable(disable);
    if (disable)
        return;
    for (StudentData &student : students())
        student.marked = false;
    for (StudentData &row : m_vecData)
        row.marked = false;
    emit signal_noSelectAll();
}

QList<int> CourseEvalTableModel::selectedRows() const
{
    QList<int> rows;
    for (int row = 0; row < int(m_vecData.size()); ++row) {
        if (m_vecData[size_t(row)].marked)
            rows << row;
    }
    return rows;
}

// Collects the evaluated students of both tabs from the page's records, so the result does not
// depend on which tab is shown. It also lowers need-release, even when nobody is evaluated and the
// result is a null string; a caller whose release fails has to call restoreNeedRelease().
QString CourseEvalTableModel::getStudentInfoJson()
{
    QJsonArray array;
    for (const StudentData &student : students()) {
        if (!isEvaluated(student))
            continue;
        // The uid goes out as text because JSON numbers are commonly read as doubles, which are
        // exact only up to 2^53, while the uid has 64 bits.
        array.append(QJsonObject{{QStringLiteral("studentUid"), QString::number(student.studentUid)},
                                 {QStringLiteral("awardNum"), student.awardNum},
                                 {QStringLiteral("starNum"), student.starNum},
                                 {QStringLiteral("comment"), student.comment}});
    }
    m_bNeedRelease = false;
    emit signal_bNeedRelase(false);
    if (array.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

bool CourseEvalTableModel::hasComment() const
{
    const std::vector<StudentData> &list = students();
    return std::any_of(list.begin(), list.end(), [](const StudentData &s) { return !s.comment.isEmpty(); });
}

bool CourseEvalTableModel::hasScore() const
{
    const std::vector<StudentData> &list = students();
    return std::any_of(list.begin(), list.end(), [](const StudentData &s) { return s.starNum > 0; });
}

// FramedCommentRole reads this flag from the rows, so the comment cells are passed to the page
// again; the score cells don't depend on it and are left alone.
void CourseEvalTableModel::resetCommentChanged()
{
    for (StudentData &row : m_vecData)
        row.commentChanged = false;
    openEditors(false);
}

void CourseEvalTableModel::restoreNeedRelease()
{
    setNeedRelease();
}

// A table: cells have no children.
int CourseEvalTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_vecData.size());
}

int CourseEvalTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(CourseEval::ColumnCount);
}

QVariant CourseEvalTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        qCWarning(nuvCourseLog) << "invalid index";
        return QVariant();
    }
    const StudentData &row = m_vecData[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case CourseEval::ColumnName:
            return row.name;
        case CourseEval::ColumnPresent:
            return presentShown(row.presentStatus);
        case CourseEval::ColumnAward:
            return row.awardNum;
        case CourseEval::ColumnScore:
            return row.starNum;
        case CourseEval::ColumnComment:
            return row.comment;
        default:
            return QVariant();
        }
    case Qt::ToolTipRole:
        // The name is the user's own text: a tooltip must not read it as markup.
        return QString(QLatin1String("<qt>") + row.name.toHtmlEscaped() + QLatin1String("</qt>"));
    case CourseEval::StudentUidRole:
        return QVariant::fromValue<quint64>(row.studentUid);
    case CourseEval::AvatarRole: {
        const double ratio = NuvUtils::screenDeviceRatio(m_pEvalStudents);
        // The row's avatar is used while its pixel ratio matches the screen's. After a move to a
        // screen with another ratio a new picture is requested on each call, since nothing is
        // stored back into the row.
        if (m_pEvalStudents && !qFuzzyCompare(row.avatar.devicePixelRatio(), ratio)) {
            return ImageOp::magicAvatarSvg(AvatarManager::instance()->getUserAvatar(row.studentUid),
                                           QSize(AvatarSize, AvatarSize), ratio);
        }
        return row.avatar;
    }
    case CourseEval::DisableRole:
        return m_bDisable;
    case CourseEval::MarkedRole:
        return row.marked;
    case CourseEval::FramedCommentRole:
        return row.commentChanged || row.comment.isEmpty();
    default:
        return QVariant();
    }
}

// Writes one cell's value to the row and to the page's record of that student. An unchanged value
// returns false before anything is written, so an editor that commits what it was given does not
// raise need-release. Marking goes through the name column and does not raise it either.
bool CourseEvalTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount()) {
        qCWarning(nuvCourseLog) << "invalid index";
        return false;
    }
    if (role != Qt::EditRole)
        return false;
    StudentData &row = m_vecData[size_t(index.row())];
    // Looked up before any write: if the page has no such student, the row stays untouched too and
    // the lists can't drift apart.
    StudentData *student = studentOf(row.studentUid);
    if (!student)
        return false;
    switch (index.column()) {
    case CourseEval::ColumnName: {
        const bool marked = value.toBool();
        if (student->marked == marked)
            return false;
        student->marked = marked;
        row.marked = marked;
        // A single tick makes the remembered header state stale; with false stored, a following
        // select-all click is taken as a change.
        m_bHeaderState = false;
        for (const StudentData &each : m_vecData) {
            if (!each.marked)
                emit signal_noSelectAll();
        }
        emit signal_hasSelected(anyMarked());
        return true;
    }
    case CourseEval::ColumnScore: {
        const int stars = value.toInt();
        if (student->starNum == stars)
            return false;
        student->starNum = stars;
        row.starNum = stars;
        setNeedRelease();
        return true;
    }
    case CourseEval::ColumnComment: {
        const QString comment = value.toString();
        if (student->comment == comment)
            return false;
        student->comment = comment;
        row.comment = comment;
        // Set beside the text in both lists, because updateData() copies the flag from the page's
        // record back over the row.
        student->commentChanged = true;
        row.commentChanged = true;
        setNeedRelease();
        return true;
    }
    default:
        return false;
    }
}

QVariant CourseEvalTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    // The size hint is the same for every horizontal section, so it is answered before the column
    // is looked at.
    if (role == Qt::SizeHintRole)
        return HeaderSectionSize;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case CourseEval::ColumnName:
        return qtTrId("ID_Name");
    case CourseEval::ColumnPresent:
        return qtTrId("ID_Present");
    case CourseEval::ColumnAward:
        return qtTrId("ID_Award");
    case CourseEval::ColumnScore:
        return qtTrId("ID_Score");
    case CourseEval::ColumnComment:
        return qtTrId("ID_Comment");
    default:
        return QVariant();
    }
}

// Only the score and comment cells are editable for a view. setData() does not consult these
// flags, which is how the name column can still take its mark.
Qt::ItemFlags CourseEvalTableModel::flags(const QModelIndex &index) const
{
    if (index.column() == CourseEval::ColumnScore || index.column() == CourseEval::ColumnComment)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    return QAbstractTableModel::flags(index);
}

// Marks or unmarks the rows of the shown tab only. A repeated state returns early, and rows
// already in that state send no rowStatusChanged: with three rows of which one is marked, ticking
// the header sends two signals.
void CourseEvalTableModel::onHeaderCheckBoxClicked(bool state)
{
    if (state == m_bHeaderState)
        return;
    m_bHeaderState = state;
    for (int row = 0; row < rowCount(); ++row) {
        StudentData &each = m_vecData[size_t(row)];
        if (each.marked == state)
            continue;
        each.marked = state;
        if (StudentData *student = studentOf(each.studentUid))
            student->marked = state;
        emit rowStatusChanged(row, state);
    }
    emit signal_hasSelected(anyMarked());
    // An empty tab has no last row, and rowCount() - 1 would give an invalid index.
    if (rowCount() > 0)
        emit dataChanged(index(0, CourseEval::ColumnName), index(rowCount() - 1, CourseEval::ColumnName));
}

// Gives the marked students this score and comment, then unmarks them. The rows and the page's
// records are handled separately by their own marks, so marks must agree in both lists beforehand;
// marked students of the other tab are reached through the second loop.
void CourseEvalTableModel::onBatchEdit(int score, QString comment)
{
    emit signal_noSelectAll();
    auto apply = [this, score, &comment](StudentData &each) {
        if (!each.marked)
            return;
        // Compared first so that need-release rises only for a real change: a batch of 3 stars on
        // a student who has 3 stars and the same comment leaves the flag as it was.
        if (each.starNum != score) {
            each.starNum = score;
            m_bNeedRelease = true;
        }
        if (each.comment != comment) {
            each.comment = comment;
            each.commentChanged = true;
            m_bNeedRelease = true;
        }
        each.marked = false;
    };
    for (StudentData &row : m_vecData)
        apply(row);
    for (StudentData &student : students())
        apply(student);
    emit signal_bNeedRelase(m_bNeedRelease);
    // The values are already in place; the reset makes the views read them again, and the editors
    // it closes are reopened below.
    beginResetModel();
    endResetModel();
    openEditors(true);
}

void CourseEvalTableModel::onGetStudentCommentFinished(QByteArray replyJsonData, int networkError, int errorNo,
                                                       QString errorString)
{
    Q_UNUSED(errorString)
    qCInfo(nuvCourseLog) << "get student comment finished" << networkError << errorNo;
    const bool fetched = NuvUtils::isReplySuccess(networkError, errorNo);
    // A failed fetch applies nothing, and the teacher is told, so that the saved evaluations are
    // not overwritten unseen.
    const QJsonObject reply = fetched ? QJsonDocument::fromJson(replyJsonData).object() : QJsonObject();
    // The reply is an object keyed by uid text, such as {"17": {"starNum": "4", "comment":
    // "good"}}. Students without an entry keep their values. A failed fetch or unreadable JSON
    // gives an empty object, so no student is changed.
    for (StudentData &student : students()) {
        const QJsonValue entry = reply.value(QString::number(student.studentUid));
        if (!entry.isObject())
            continue;
        const QJsonObject saved = entry.toObject();
        student.awardNum = numberText(saved, QLatin1String("awardNum"));
        student.starNum = numberText(saved, QLatin1String("starNum"));
        student.comment = saved.value(QLatin1String("comment")).toString();
        // The text just read is the saved one, so it does not count as a changed comment.
        student.commentChanged = false;
        qCInfo(nuvCourseLog) << "student comment of" << student.studentUid;
    }
    sortVector();
    emit signal_getStudentCommentFinished();
    if (!fetched) {
        ThemeMessageBox<0>::warning(m_pEvalStudents, NuvUtils::getMessageBoxTitle(QMessageBox::Warning),
                                    WebProxyError::convertGetStudentCommentError(networkError, errorNo),
                                    QMessageBox::Ok, QMessageBox::NoButton);
    }
}

void CourseEvalTableModel::slot_sortvector()
{
    sortVector();
}

// Reorders the rows and then has the page sort its own records. With no comments, stars of 4, 0,
// 2, 0 become 0, 0, 4, 2.
void CourseEvalTableModel::sortVector()
{
    beginResetModel();
    // Unevaluated first, each group in its order.
    std::stable_partition(m_vecData.begin(), m_vecData.end(),
                          [](const StudentData &row) { return !isEvaluated(row); });
    endResetModel();
    m_pEvalStudents->sortStudentData();
    openEditors(true);
}

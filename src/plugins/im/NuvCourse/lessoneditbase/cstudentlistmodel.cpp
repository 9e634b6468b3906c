/*
 * Presents the data manager's records to Qt views as a flat list with one column. It holds no rows
 * of its own: reads go to the manager, and the manager's signals become insert, change and reset
 * notices. Without a manager the model is simply empty.
 */
#include "cstudentlistmodel.h"

#include "cstudentlistdatamanager.h"

namespace {

// The tool tip is rich text: the name is escaped, and the <qt> wrapper makes Qt read it as rich
// text even when the name holds no "<", so that "&amp;" or "&quot;" never show up literally.
QString toolTipOfName(const QString &name)
{
    return QLatin1String("<qt>") + name.toHtmlEscaped() + QLatin1String("</qt>");
}

} // namespace

CStudentListModel::CStudentListModel(CStudentListDataManager *dataManager, QObject *parent)
    : QAbstractItemModel(parent)
    , m_dataManager(dataManager)
{
    if (!m_dataManager)
        return;
    // Qt requires beginInsertRows before the data changes and endInsertRows after it. That works
    // because the manager emits around its append and the slots run directly within the emit; a
    // queued connection would break the order.
    connect(m_dataManager, &CStudentListDataManager::studentAboutToBeAppended, this,
            [this](int row) { beginInsertRows(QModelIndex(), row, row); });
    connect(m_dataManager, &CStudentListDataManager::studentAppended, this, [this] { endInsertRows(); });
    connect(m_dataManager, &CStudentListDataManager::studentChanged, this, [this](int row) {
        const QModelIndex changed = index(row, 0);
        emit dataChanged(changed, changed, {StudentInfoRole, NameRole, Qt::ToolTipRole});
    });
    connect(m_dataManager, &CStudentListDataManager::aboutToBeCleared, this, [this] { beginResetModel(); });
    connect(m_dataManager, &CStudentListDataManager::cleared, this, [this] { endResetModel(); });
}

CStudentListModel::~CStudentListModel() = default;

void CStudentListModel::refresh()
{
    // Nothing changes in the data; the reset makes views read every row again, at the cost of
    // their selection and current item.
    beginResetModel();
    endResetModel();
}

QModelIndex CStudentListModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex checks the row and column against the counts below, so anything out of range, or
    // under a valid parent, gives an invalid index.
    if (!m_dataManager || !hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex CStudentListModel::parent(const QModelIndex &child) const
{
    Q_UNUSED(child)
    return QModelIndex();
}

int CStudentListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no rows; without this each student would seem to have the whole list as
    // children.
    if (parent.isValid() || !m_dataManager)
        return 0;
    return m_dataManager->count();
}

int CStudentListModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 1;
}

QVariant CStudentListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataManager)
        return QVariant();
    const CStudentListDataManager::StudentInfoData *student = m_dataManager->studentAt(index.row());
    if (!student)
        return QVariant();
    switch (role) {
    case StudentInfoRole:
        // The variant holds a copy, so a delegate may go on using it after the records change,
        // unlike the pointer from studentAt.
        return QVariant::fromValue(*student);
    case NameRole:
        return student->name;
    case Qt::ToolTipRole:
        return toolTipOfName(student->name);
    // Qt::DisplayRole ends here too, so a view shows names only through a delegate that reads the
    // custom roles.
    default:
        return QVariant();
    }
}

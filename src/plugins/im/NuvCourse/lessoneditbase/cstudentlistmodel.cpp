#include "cstudentlistmodel.h"

#include "cstudentlistdatamanager.h"

namespace {

// The tool tip is rich text: the name is escaped, and the <qt> wrapper makes Qt read it as rich
// text even when the name holds no "<", so that "&amp;" or "&quot;" never show up literally.
QString toolTipOfName(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return QLatin1String("<qt>") + escaped + QLatin1String("</qt>");
}

} // namespace

CStudentListModel::CStudentListModel(CStudentListDataManager *dataManager, QObject *parent)
    : QAbstractItemModel(parent)
    , m_dataManager(dataManager)
{
}

CStudentListModel::~CStudentListModel() = default;

void CStudentListModel::refresh()
{
    beginResetModel();
    endResetModel();
}

QModelIndex CStudentListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!m_dataManager || !hasIndex(row, column, parent))
        return QModelIndex();
    CStudentListDataManager::StudentInfoData *student = m_dataManager->studentAt(row);
    if (!student)
        return QModelIndex();
    return createIndex(row, column, student);
}

QModelIndex CStudentListModel::parent(const QModelIndex &child) const
{
    Q_UNUSED(child)
    return QModelIndex();
}

int CStudentListModel::rowCount(const QModelIndex &parent) const
{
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
    if (!index.isValid())
        return QVariant();
    const auto *student = static_cast<const CStudentListDataManager::StudentInfoData *>(index.internalPointer());
    if (!student)
        return QVariant();
    switch (role) {
    case StudentInfoRole:
        return QVariant::fromValue(*student);
    case Qt::ToolTipRole:
        return toolTipOfName(student->name);
    default:
        return QVariant();
    }
}

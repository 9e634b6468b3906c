/*
 * Feeds students into a data manager whose records the model exposes as rows; the sort filter
 * orders those rows and is the model the view itself shows. The first sortStudents call switches
 * the order from adding order to name order.
 */
#include "cstudentlistwidget.h"

#include "cstudentlistdatamanager.h"
#include "cstudentlistdelegate.h"
#include "cstudentlistmodel.h"
#include "cstudentlistsortfilter.h"

#include <QScroller>

CStudentListWidget::CStudentListWidget(QWidget *parent)
    : QListView(parent)
    , m_dataManager(new CStudentListDataManager(this))
    , m_delegate(new CStudentListDelegate(this))
    , m_model(std::make_unique<CStudentListModel>(m_dataManager))
    , m_sortFilter(std::make_unique<CStudentListSortFilter>())
{
    m_sortFilter->setSourceModel(m_model.get());
    setModel(m_sortFilter.get());
    setItemDelegate(m_delegate);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Touch scrolling of the viewport (the touch-support library is not part of this build).
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
}

// Detaches the view while the proxy still lives. The members go after this body, and the data
// manager the model reads goes last, as a child of the widget.
CStudentListWidget::~CStudentListWidget()
{
    setModel(nullptr);
}

void CStudentListWidget::clearStudents()
{
    m_dataManager->clear();
}

void CStudentListWidget::addStudent(quint64 userId, const QPixmap &avatar, const QString &name, bool sortNow)
{
    CStudentListDataManager::StudentInfoData student;
    student.userId = userId;
    student.name = name;
    student.avatar = avatar;
    m_dataManager->appendStudent(student);
    if (sortNow)
        sortStudents();
}

// Sorts after the rename, since the new name may belong in another place.
void CStudentListWidget::updateStudentName(quint64 userId, const QString &name)
{
    m_dataManager->setStudentName(userId, name);
    sortStudents();
}

void CStudentListWidget::sortStudents()
{
    if (m_sortFilter)
        m_sortFilter->sort(0, Qt::AscendingOrder);
}

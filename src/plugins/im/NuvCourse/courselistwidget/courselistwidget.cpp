/*
 * Joins the model, the delegate and the tree view, and keeps the ids of the course on show. A
 * user's pick arrives through the selection model's currentChanged, is stored and then told and
 * tracked. A mark set by showCourse or after a model reset takes the same route through the view,
 * but m_marking ends it before anything is told.
 */
#include "courselistwidget.h"

#include "courselistdelegate.h"
#include "nuvcourselog/nuvcourselog.h"
#include "ui_courselistwidget.h"

#include "courselistmodel/courselistmodel.h"

#include "NuvUtils/nuvtrack.h"

#include <QPainter>
#include <QStyleOption>

CourseListWidget::CourseListWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::CourseListWidget>())
    , m_model(new CourseListModel(this))
    , m_delegate(new CourseListDelegate(this))
{
    m_ui->setupUi(this);
    m_ui->listView->setModel(m_model);
    m_ui->listView->setItemDelegate(m_delegate);
    m_model->setView(m_ui->listView);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CourseListWidget::onModelReset);
    connect(m_delegate, &CourseListDelegate::parentIndicatorClicked, this, &CourseListWidget::onParentIndicatorClicked);
    // The selection model belongs to the model set on the view, so this connection has to come
    // after setModel; setting another model later would leave it on the old one.
    connect(m_ui->listView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CourseListWidget::selectedCourseChanged);
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares it.
CourseListWidget::~CourseListWidget() = default;

void CourseListWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    // The style sheet's background and right border.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CourseListWidget::selectedCourseChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    m_ui->listView->setCurrentIndex(current);
    if (!current.isValid() || m_marking)
        return;
    const quint64 schoolId = current.data(CourseListModel::SchoolIdRole).toULongLong();
    const quint64 courseId = current.data(CourseListModel::CourseIdRole).toULongLong();
    const bool closed = current.data(CourseListModel::ClosedRole).toBool();
    // Stored before the signal goes out, so that a handler which leads to a reset or to showCourse
    // already finds the new pick.
    m_shownSchoolId = schoolId;
    m_shownCourseId = courseId;
    emit signalCourseSelected(schoolId, courseId);
    NuvTrack::instance()->track(QStringLiteral("BrowseCourseSchedulePageView"),
                                {{QStringLiteral("page_name"), QStringLiteral("课程详情")}});
    NuvTrack::instance()->track(QStringLiteral("ClassScheduleCardAllCoursesClick"),
                                {{QStringLiteral("tab_name"), closed ? QStringLiteral("课程-元素（已结束）")
                                                                     : QStringLiteral("课程-元素（学习中）")}});
    qCInfo(nuvCourseLog) << "NuvTrack ClassScheduleCardAllCoursesClick courseElement" << closed;
}

void CourseListWidget::showCourse(quint64 schoolId, quint64 courseId)
{
    m_shownSchoolId = schoolId;
    m_shownCourseId = courseId;
    markShownCourse();
}

void CourseListWidget::markShownCourse()
{
    // Id 0 stands for no course shown yet.
    if (m_shownCourseId == 0)
        return;
    const QModelIndex course = m_model->findCourse(m_shownCourseId);
    // findCourse looks by course id alone, so the school is compared here; on a mismatch the
    // current row stays as it is.
    if (!course.isValid() || course.data(CourseListModel::SchoolIdRole).toULongLong() != m_shownSchoolId)
        return;
    // setCurrentIndex runs selectedCourseChanged before it returns, so the flag has to cover
    // exactly this call.
    m_marking = true;
    m_ui->listView->setCurrentIndex(course);
    m_marking = false;
}

void CourseListWidget::onModelReset()
{
    const QModelIndex inProgress = m_model->index(0, 0);
    // An empty first group stays closed.
    if (m_model->hasChildren(inProgress))
        m_ui->listView->expand(inProgress);
    // A rebuild forgets the picked row; the detail page still shows its course.
    markShownCourse();
}

void CourseListWidget::onParentIndicatorClicked(const QModelIndex &index)
{
    if (m_ui->listView->isExpanded(index))
        m_ui->listView->collapse(index);
    else
        m_ui->listView->expand(index);
}

#pragma once

#include <QWidget>

#include <memory>

class CourseListDelegate;
class CourseListModel;
class QModelIndex;

namespace Ui {
class CourseListWidget;
}

// The course list of the all-courses tab: the courses in their two groups, the first group
// opened after every rebuild, a group toggled by a click on its header. Picking a course tells
// its ids.
class CourseListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CourseListWidget(QWidget *parent = nullptr);
    ~CourseListWidget() override;

signals:
    void signalCourseSelected(quint64 schoolId, quint64 courseId);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void selectedCourseChanged(const QModelIndex &current, const QModelIndex &previous);
    void onModelReset();
    void onParentIndicatorClicked(const QModelIndex &index);

private:
    std::unique_ptr<Ui::CourseListWidget> m_ui;
    CourseListModel *m_model = nullptr;
    CourseListDelegate *m_delegate = nullptr;
};

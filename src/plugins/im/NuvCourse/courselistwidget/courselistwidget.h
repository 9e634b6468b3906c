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
// its ids. The row of the course the detail page shows stays marked, also across rebuilds.
class CourseListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CourseListWidget(QWidget *parent = nullptr);
    ~CourseListWidget() override;

public slots:
    // Marks the course that a host shows without the user's pick (such as the first course at
    // start): its row is the picked one, and nothing is told or tracked for it.
    void showCourse(quint64 schoolId, quint64 courseId);

signals:
    void signalCourseSelected(quint64 schoolId, quint64 courseId);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void selectedCourseChanged(const QModelIndex &current, const QModelIndex &previous);
    void onModelReset();
    void onParentIndicatorClicked(const QModelIndex &index);

private:
    // Makes the shown course's row the picked one, when the list has it.
    void markShownCourse();

    std::unique_ptr<Ui::CourseListWidget> m_ui;
    CourseListModel *m_model = nullptr;
    CourseListDelegate *m_delegate = nullptr;
    quint64 m_shownSchoolId = 0;
    quint64 m_shownCourseId = 0;
    // While the list marks the shown course itself: no pick to tell.
    bool m_marking = false;
};

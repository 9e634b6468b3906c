#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace NuvEngine {
class ClusterID;
}

// The host's stand-in for the course main page while the module has none: it says what the
// engines were filled with and where the local web service listens, and lists each course
// with its lessons as the engines answer them.
class DemoWindow : public QWidget
{
    Q_OBJECT
public:
    DemoWindow(const QString &dataSetName, const QString &serviceUrl, QWidget *parent = nullptr);

private slots:
    void onClusterMemberNicknamesChanged(const NuvEngine::ClusterID &id,
                                         const std::vector<quint64> &members);

private:
    struct TeacherCell
    {
        QTreeWidgetItem *item = nullptr;
        quint64 teacherUid = 0;
    };

    // Adds a row per course and lesson; answers the summary line.
    QString addCourses();
    void showLessonInfo(QTreeWidgetItem *item, quint64 courseId, quint64 teacherUid,
                        const QString &name, const QString &length);
    void askTeacherNames(quint64 courseId, bool fetchMissing);

    QTreeWidget *m_lessons = nullptr;
    // The rows of each course's lessons, for filling in teachers' nicknames as they arrive.
    QHash<quint64, QList<TeacherCell>> m_teacherCells;
};

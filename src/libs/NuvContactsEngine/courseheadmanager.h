#pragma once

#include <QObject>
#include <QString>
#include <QVector>

namespace NuvEngine {
class FetchGate;
}

// One picture a new course may get as its head.
struct CourseHeadItemPod
{
    bool usable = false;
    QString imgSrc;
    QString textColor;
};

// A group of course-head pictures.
struct CourseHeadGroupPod
{
    bool usable = false;
    QVector<CourseHeadItemPod> items;
};

// The list of course-head pictures: request() loads it, signalOver() tells that loading ended
// (later, from the event loop). GUI thread only.
class CourseHeadManager : public QObject
{
    Q_OBJECT
public:
    static CourseHeadManager *instance();

    void request();
    // The groups loaded so far (empty before the first load ended).
    QVector<CourseHeadGroupPod> getDataInfoList() const { return m_groups; }
    bool isLoaded() const { return m_loaded; }

    // --- Filling (host and tests) ---
    // What the next load delivers.
    void setDataInfoListLater(const QVector<CourseHeadGroupPod> &groups);
    NuvEngine::FetchGate *fetchGate() const { return m_gate; }
    void reset();

signals:
    void signalOver();

private:
    explicit CourseHeadManager(QObject *parent = nullptr);

    NuvEngine::FetchGate *m_gate = nullptr;
    QVector<CourseHeadGroupPod> m_groups;
    QVector<CourseHeadGroupPod> m_laterGroups;
    bool m_loaded = false;
};

#pragma once

#include "clusterjoinwidget.h"

#include "NuvCourseEngine/lessoninfo.h"

#include <QString>

// The join widget of a public class. Its share address is the web base joined with the share
// path and the lesson id; onGetUrlFinished tells that it is known, always from the event loop,
// never inside the constructor. While holdUrls(true) is in force (tests) it is told only when the
// hold is lifted.
class PublicCourseJoinWidget : public ClusterJoinWidget
{
    Q_OBJECT
public:
    PublicCourseJoinWidget(quint64 schoolId, quint64 courseId, const NuvEngine::LessonInfo &lesson,
                           QWidget *parent, bool showTitle, bool showInvite);
    ~PublicCourseJoinWidget() override;

    // Known once onGetUrlFinished was emitted; empty before.
    QString getEmailTitle() const;
    QString getEmailContent() const;
    bool isUrlReady() const { return m_urlReady; }

    static void holdUrls(bool held);

signals:
    void onGetUrlFinished();

private:
    void finishUrl();

    quint64 m_schoolId = 0;
    quint64 m_courseId = 0;
    NuvEngine::LessonInfo m_lesson;
    bool m_urlReady = false;
};

#pragma once

#include "meetingpopupdialog.h"

#include "NuvCourseEngine/publiccoursesearchresult.h"
#include "NuvCourseEngine/snapshotlesson.h"

#include <QString>

class MeetingDetailWidget;

// The detail of one meeting, for the host: from a lesson of the user's lists, from a search
// result, or for a visitor. It closes itself when its content says so.
class MeetingDetailDialog : public MeetingPopupDialog
{
    Q_OBJECT
public:
    explicit MeetingDetailDialog(QWidget *parent = nullptr);
    ~MeetingDetailDialog() override;

    void initData(const NuvEngine::SnapshotLessonPtr &lesson);
    void initData(const NuvEngine::PublicCourseSearchResult &result);
    void initDataForVisitor(const NuvEngine::PublicCourseSearchResult &result, bool visitorMayEnter,
                            const QString &visitorText);

    MeetingDetailWidget *detailWidget() const { return m_widget; }

signals:
    // A visitor chose to log in and sign up; the host takes it from here.
    void clickedLoginAndSignUpNow();

private:
    MeetingDetailWidget *m_widget = nullptr;
};

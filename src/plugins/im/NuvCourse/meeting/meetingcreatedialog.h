#pragma once

#include "meetingpopupdialog.h"

#include <QSharedPointer>

namespace NuvEngine {
struct SnapshotLesson;
}

class MeetingCreateWidget;

// The meeting form's dialog. It is never accepted: every way out (Cancel, the close button, the
// form's own close) rejects it.
class MeetingCreateDialog : public MeetingPopupDialog
{
    Q_OBJECT
public:
    explicit MeetingCreateDialog(QWidget *parent = nullptr);
    ~MeetingCreateDialog() override;

    // Create mode.
    void initData();
    // Edit mode: status 1 a full edit, 3 an edit of the recording options and conferees only.
    void initData(const QSharedPointer<NuvEngine::SnapshotLesson> &lesson, int status);

    MeetingCreateWidget *createWidget() const { return m_createWidget; }

private:
    MeetingCreateWidget *m_createWidget = nullptr;
};

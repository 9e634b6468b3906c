#pragma once

#include <QPixmap>
#include <QString>

// What the after-class summary and its evaluation share: the record of one student, which the
// summary dialogs are given and hand down by value.
class BlackboardSaveAndShareOrEval
{
public:
    // Presence flags of presentStatus.
    enum EnPresence : quint32 {
        PresenceAttended = 1,
        PresenceLate = 2,
        PresenceLeftEarly = 4,
        PresenceNone = 8,
    };

    // One student's after-class evaluation, in the order the summary lists them.
    struct STUDENT_EVAL_DATA
    {
        quint64 studentUid = 0;
        // Carries the check mark of the batch selection.
        bool marked = false;
        QString name;
        quint32 presentStatus = 0;
        qint32 awardNum = 0;
        qint32 starNum = 0;
        QString comment;
        QPixmap avatar;
        // Edited here and not released since.
        bool commentChanged = false;
    };

private:
    BlackboardSaveAndShareOrEval() = delete;
};

#pragma once

#include <Qt>

// The columns and item roles of the students evaluation table, shared by the table model that
// answers them and the delegate that paints and edits from them.
namespace CourseEval {

enum EnColumn {
    ColumnName = 0,
    ColumnPresent = 1,
    ColumnAward = 2,
    ColumnScore = 3,
    ColumnComment = 4,
    ColumnFiller = 5,
    ColumnCount = 6,
};

enum EnRole {
    StudentUidRole = Qt::UserRole + 1,   // 257: the student's uid (quint64)
    AvatarRole = Qt::UserRole + 2,       // 258: the avatar (QPixmap)
    DisableRole = Qt::UserRole + 4,      // 260: batch-selection mode: check boxes shown, editors off
    MarkedRole = Qt::UserRole + 5,       // 261: the row's check mark
    FramedCommentRole = Qt::UserRole + 7, // 263: the comment cell uses the framed editing look
};

// Presence as the table shows it (the display value of ColumnPresent).
enum EnPresence {
    PresenceAttended = 0,
    PresenceLate = 1,
    PresenceLeftEarly = 2,
    PresenceAbsent = 3,
};

} // namespace CourseEval

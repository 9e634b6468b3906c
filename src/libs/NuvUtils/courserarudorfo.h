#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace CommonPodsNs {

// One class (a lesson of a course, or a public class) to add or edit, as the create and edit
// forms fill it. A plain value: senders take it by value and turn it into the "classJson" field
// with NuvHttpManager::makeJson. The *Changed flags say which values an edit applies.
struct _tagCourseRarudOrfo
{
    _tagCourseRarudOrfo();
    _tagCourseRarudOrfo(const _tagCourseRarudOrfo &other);
    _tagCourseRarudOrfo &operator=(const _tagCourseRarudOrfo &other);
    ~_tagCourseRarudOrfo();

    QString className;
    qint64 startTime;            // seconds since the epoch
    qint64 endTime;              // startTime plus the lesson length in seconds
    QString teacherAccount;
    quint64 teacherUid;
    bool includeAssistants;      // the assistant list belongs to the request
    QString assistantUidsText;   // "[1001,1002]", "[]" for none
    QList<QVariant> assistantUids; // one quint64 per assistant, in the form's order
    int seatCount;               // on-stage seats chosen plus one
    bool seatChanged;
    int resolution;              // 0 standard, 1 HD, 2 FHD or dual camera
    int secondaryResolution;     // 3 normally, 2 for a dual camera
    bool liveEnabled;
    bool recordWindowEnabled;
    bool playbackEnabled;
    bool recordSceneEnabled;
    bool settingsChanged;
    bool recordOptionsEditable;
    bool autoOnstageChanged;
    bool autoOnstage;
    bool allowInvite;
    bool reservedFlag1;
    int reservedValue1;
    bool displaySeatsChanged;
    int displaySeats;            // 1 when the seats are shown in the classroom
    int reservedValue2;
    bool assistantsChanged;
    int omoStationBroadcast;
    bool omoStationBroadcastChanged;
    bool reservedFlag2;
    int reservedValue3;
};

// The assistant ids as the record's text form: "[" + decimal ids joined by "," + "]".
QString assistantUidsToText(const QList<quint64> &uids);

} // namespace CommonPodsNs

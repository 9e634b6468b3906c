#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QVariant>

// One tracking event as it was sent.
struct NuvTrackEventPod
{
    QString event;
    QMap<QString, QVariant> params;
};

// The client's tracking service. Every event is logged at info level as "NuvTrack <event>" (the
// parameters are not logged) and kept in order, so that the host and tests can read them back.
// The forward pages name the page from which the next step (entering a classroom, the course
// calendar, creating a classroom, a QR code, a chat) starts. All members may be called from any
// thread.
class NuvTrack
{
public:
    static NuvTrack *instance();

    void track(const QString &event, const QMap<QString, QVariant> &params = {});

    // The events sent so far, oldest first; `clear` forgets them and the forward pages.
    QList<NuvTrackEventPod> events() const;
    void clear();

    void setEnterClassForwardPage(const QString &page);
    QString enterClassForwardPage() const;
    void setCourseCalendarForwardPage(const QString &page);
    QString courseCalendarForwardPage() const;
    void setCreateClassroomForwardPage(const QString &page);
    QString createClassroomForwardPage() const;
    void setQRCodeForwardPage(const QString &page);
    QString qrCodeForwardPage() const;
    void setEnterChatForwardPage(const QString &page);
    QString enterChatForwardPage() const;

private:
    NuvTrack() = default;

    void writePage(QString &slot, const QString &value);
    QString readPage(const QString &slot) const;

    mutable QMutex m_mutex;
    QList<NuvTrackEventPod> m_events;
    QString m_enterClassForwardPage;
    QString m_courseCalendarForwardPage;
    QString m_createClassroomForwardPage;
    QString m_qrCodeForwardPage;
    QString m_enterChatForwardPage;
};

/*
 * Records tracking events in memory and remembers, per destination, the page a user came from.
 * track() logs and appends, events() hands out the list, and clear() empties both events and
 * pages. The page setters and getters go through writePage() and readPage(), which share one mutex
 * with the event list.
 */
#include "nuvtrack.h"
#include "nuvutilslog.h"

#include <QDebug>
#include <QMutexLocker>

NuvTrack *NuvTrack::instance()
{
    static NuvTrack track;
    return &track;
}

void NuvTrack::track(const QString &event, const QMap<QString, QVariant> &params)
{
    // Only the event name reaches the log; the parameters are kept in the list alone.
    qCInfo(nuvUtilsLog).noquote() << "NuvTrack" << event;
    QMutexLocker lock(&m_mutex);
    m_events.append({event, params});
}

QList<NuvTrackEventPod> NuvTrack::events() const
{
    QMutexLocker lock(&m_mutex);
    // Returns a list of the caller's own, which later track() or clear() calls don't change.
    return m_events;
}

void NuvTrack::clear()
{
    // One lock covers the whole reset, so no reader sees it half done. A new page field must be
    // cleared here too.
    QMutexLocker lock(&m_mutex);
    m_events.clear();
    m_enterClassForwardPage.clear();
    m_courseCalendarForwardPage.clear();
    m_createClassroomForwardPage.clear();
    m_qrCodeForwardPage.clear();
    m_enterChatForwardPage.clear();
}

// The setters pass their field by reference without touching its value; it is accessed only once
// the lock is held.
void NuvTrack::writePage(QString &slot, const QString &value)
{
    QMutexLocker lock(&m_mutex);
    slot = value;
}

QString NuvTrack::readPage(const QString &slot) const
{
    QMutexLocker lock(&m_mutex);
    // The copy for the caller is made before the lock is released.
    return slot;
}

void NuvTrack::setEnterClassForwardPage(const QString &page)
{
    writePage(m_enterClassForwardPage, page);
}

QString NuvTrack::enterClassForwardPage() const
{
    return readPage(m_enterClassForwardPage);
}

void NuvTrack::setCourseCalendarForwardPage(const QString &page)
{
    writePage(m_courseCalendarForwardPage, page);
}

QString NuvTrack::courseCalendarForwardPage() const
{
    return readPage(m_courseCalendarForwardPage);
}

void NuvTrack::setCreateClassroomForwardPage(const QString &page)
{
    writePage(m_createClassroomForwardPage, page);
}

QString NuvTrack::createClassroomForwardPage() const
{
    return readPage(m_createClassroomForwardPage);
}

void NuvTrack::setQRCodeForwardPage(const QString &page)
{
    writePage(m_qrCodeForwardPage, page);
}

QString NuvTrack::qrCodeForwardPage() const
{
    return readPage(m_qrCodeForwardPage);
}

void NuvTrack::setEnterChatForwardPage(const QString &page)
{
    writePage(m_enterChatForwardPage, page);
}

QString NuvTrack::enterChatForwardPage() const
{
    return readPage(m_enterChatForwardPage);
}

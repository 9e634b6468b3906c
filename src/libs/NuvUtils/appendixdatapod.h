#pragma once

#include <QJsonObject>
#include <QSharedPointer>
#include <QtGlobal>

// A real-time push of the session: the header names the course it belongs to, the body is the
// push's own JSON.
struct AppendixDataHeader
{
    quint32 courseId = 0;
};

struct AppendixDataPod
{
    // Null when the push came without one.
    QSharedPointer<AppendixDataHeader> header;
    QJsonObject body;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QSharedPointer>

// The options of one NuvHttpManager post. The context is the request's guard: once it has died, the
// reply is dropped. A pod that never had a context delivers its reply in any case.
class CommonPostParamPod
{
public:
    CommonPostParamPod() = default;
    CommonPostParamPod(quint64 timeoutMs, QPointer<QObject> context, bool highPriority,
                       bool followRedirects)
        : m_timeoutMs(timeoutMs)
        , m_context(context)
        , m_highPriority(highPriority)
        , m_followRedirects(followRedirects)
        , m_hasContext(!context.isNull())
    {}
    template <typename T>
    CommonPostParamPod(quint64 timeoutMs, const QPointer<T> &context, bool highPriority,
                       bool followRedirects)
        : CommonPostParamPod(timeoutMs, QPointer<QObject>(context.data()), highPriority,
                             followRedirects)
    {}

    // The usual options: the layer's timeout, normal priority, no redirects, guarded by context.
    static QSharedPointer<CommonPostParamPod> guardedBy(QObject *context)
    {
        return QSharedPointer<CommonPostParamPod>::create(0, QPointer<QObject>(context), false, false);
    }

    // Also true when m_context was set after construction, or has died since.
    bool hasContext() const { return m_hasContext || !m_context.isNull(); }

    quint64 m_timeoutMs = 0;        // 0: NuvNetworkUtil::timeoutMs()
    QPointer<QObject> m_context;
    bool m_highPriority = false;
    bool m_followRedirects = false;

private:
    bool m_hasContext = false;
};

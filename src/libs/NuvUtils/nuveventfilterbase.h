#pragma once

#include <QObject>

#include <functional>

class QEvent;

// Shared part of the kit's event filters: installed on the watched object at construction, it hands
// the events its subclass selects to a function and consumes an event only when the function
// returns true. An empty function sees nothing and consumes nothing.
class NuvEventFilterBase : public QObject
{
    Q_OBJECT
public:
    using FilterFunc = std::function<bool(QObject *, QEvent *)>;

    NuvEventFilterBase(QObject *watched, FilterFunc func, QObject *parent);
    ~NuvEventFilterBase() override;

    QObject *watchedObject() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Whether the function is asked about this event.
    virtual bool selects(const QEvent *event) const = 0;
    // Runs for every event of the watched object before the function (for signals of subclasses).
    virtual void observe(QObject *watched, QEvent *event);

private:
    QObject *m_watched = nullptr;
    FilterFunc m_func;
};

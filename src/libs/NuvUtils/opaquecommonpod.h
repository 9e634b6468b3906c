#pragma once

#include <QMetaType>
#include <QSharedPointer>
#include <QVariant>

// Eight values handed along a chain of callbacks unchanged; what each one means is agreed
// between the code that fills the record and the code that reads it. Shared as
// QSharedPointer<OpaqueCommonPod>, which is registered with the meta-type system.
class OpaqueCommonPod
{
public:
    static constexpr int ValueCount = 8;

    OpaqueCommonPod() = default;
    // Values not given stay invalid.
    explicit OpaqueCommonPod(const QVariant &v1, const QVariant &v2 = QVariant(),
                             const QVariant &v3 = QVariant(), const QVariant &v4 = QVariant(),
                             const QVariant &v5 = QVariant(), const QVariant &v6 = QVariant(),
                             const QVariant &v7 = QVariant(), const QVariant &v8 = QVariant());

    // The value at a position counted from 1 (the "first value" is value(1)); an invalid
    // QVariant outside 1 to 8.
    QVariant value(int position) const;
    // Does nothing outside 1 to 8.
    void setValue(int position, const QVariant &value);

    QVariant v1;
    QVariant v2;
    QVariant v3;
    QVariant v4;
    QVariant v5;
    QVariant v6;
    QVariant v7;
    QVariant v8;

private:
    QVariant *slot(int position);
};

Q_DECLARE_METATYPE(QSharedPointer<OpaqueCommonPod>)

#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstddef>
#include <functional>
#include <type_traits>

// An ordered key made of several values, for maps, hashes and "seen before" sets.
//
// Two keys are equal when they hold the same number of values and the values are pairwise equal:
// integers compare by value whatever their width or signedness (int 5 equals quint64 5), floating
// point values by value, texts exactly (case-sensitive); other types are equal when they are of
// the same type and have the same text or stream form. An invalid QVariant equals only another
// invalid one. The order is a strict weak order consistent with that equality, and qHash agrees
// with it, so a key can be used in QMap, QHash, QSet, std::map and std::unordered_map.
class ComposeKey
{
public:
    ComposeKey() = default;

    // ComposeKey(schoolId, courseId, lessonId, shown, QVariant()): every argument must be
    // something a QVariant can be made from.
    template <typename... Args,
              typename = std::enable_if_t<(sizeof...(Args) > 0)
                                          && (std::is_constructible<QVariant, const Args &>::value && ...)>>
    explicit ComposeKey(const Args &...values)
        : m_values{QVariant(values)...}
    {
    }

    static ComposeKey fromList(const QVariantList &values);

    const QVariantList &values() const { return m_values; }
    int size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }

    // Negative, zero or positive as this key sorts before, with or after the other.
    int compare(const ComposeKey &other) const;

    // A readable form for logs, such as "(1, 2, abc)".
    QString toString() const;

    friend bool operator==(const ComposeKey &a, const ComposeKey &b) { return a.compare(b) == 0; }
    friend bool operator!=(const ComposeKey &a, const ComposeKey &b) { return a.compare(b) != 0; }
    friend bool operator<(const ComposeKey &a, const ComposeKey &b) { return a.compare(b) < 0; }
    friend bool operator>(const ComposeKey &a, const ComposeKey &b) { return a.compare(b) > 0; }
    friend bool operator<=(const ComposeKey &a, const ComposeKey &b) { return a.compare(b) <= 0; }
    friend bool operator>=(const ComposeKey &a, const ComposeKey &b) { return a.compare(b) >= 0; }

private:
    QVariantList m_values;
};

uint qHash(const ComposeKey &key, uint seed = 0);

namespace std {
template <>
struct hash<ComposeKey>
{
    size_t operator()(const ComposeKey &key) const { return qHash(key); }
};
} // namespace std

Q_DECLARE_METATYPE(ComposeKey)

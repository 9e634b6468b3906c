#pragma once

#include <QHash>
#include <QMetaType>
#include <QtGlobal>

#include <cstddef>
#include <functional>

namespace NuvEngine {

// Kind of a cluster; a course's chat is of type 0.
enum ClusterType : quint8 {
    ClusterTypeCourse = 0,
};

// A cluster is named by its id together with its type: the same id may exist in several types.
class ClusterID
{
public:
    constexpr ClusterID() = default;
    constexpr ClusterID(quint64 id, ClusterType type) : m_id(id), m_type(type) {}
    // Callers often pass a plain number as the type (0 for a course).
    constexpr ClusterID(quint64 id, int type) : m_id(id), m_type(static_cast<ClusterType>(type)) {}

    constexpr quint64 id() const { return m_id; }
    constexpr ClusterType type() const { return m_type; }
    constexpr bool isNull() const { return m_id == 0; }

    friend constexpr bool operator==(const ClusterID &a, const ClusterID &b)
    {
        return a.m_id == b.m_id && a.m_type == b.m_type;
    }
    friend constexpr bool operator!=(const ClusterID &a, const ClusterID &b) { return !(a == b); }
    friend constexpr bool operator<(const ClusterID &a, const ClusterID &b)
    {
        return a.m_id != b.m_id ? a.m_id < b.m_id : a.m_type < b.m_type;
    }

private:
    quint64 m_id = 0;
    ClusterType m_type = ClusterTypeCourse;
};

inline uint qHash(const ClusterID &key, uint seed = 0) noexcept
{
    return ::qHash(qMakePair(key.id(), static_cast<uint>(key.type())), seed);
}

} // namespace NuvEngine

namespace std {
template<>
struct hash<NuvEngine::ClusterID>
{
    size_t operator()(const NuvEngine::ClusterID &key) const noexcept
    {
        return std::hash<quint64>()(key.id()) ^ (static_cast<size_t>(key.type()) << 1);
    }
};
} // namespace std

Q_DECLARE_METATYPE(NuvEngine::ClusterID)

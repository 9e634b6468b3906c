#pragma once

#include <QSharedPointer>
#include <QString>

namespace Org {

// One organisation (school) the signed-in user belongs to.
class SchoolInfo
{
public:
    SchoolInfo() = default;
    SchoolInfo(quint64 id, const QString &name) : m_id(id), m_name(name) {}

    quint64 id() const { return m_id; }
    QString name() const { return m_name; }

    void setId(quint64 id) { m_id = id; }
    void setName(const QString &name) { m_name = name; }

private:
    quint64 m_id = 0;
    QString m_name;
};

} // namespace Org

#pragma once

#include <QByteArray>
#include <QString>

// The file part of a multipart upload: its form name, the file name it is sent under, its content
// type and its bytes.
class UploadByteArrayParam
{
public:
    UploadByteArrayParam(const QString &partName, const QString &fileName,
                         const QString &contentType)
        : m_partName(partName)
        , m_fileName(fileName)
        , m_contentType(contentType)
    {}

    void setResource(const QByteArray &bytes) { m_resource = bytes; }

    QString partName() const { return m_partName; }
    QString fileName() const { return m_fileName; }
    QString contentType() const { return m_contentType; }
    QByteArray resource() const { return m_resource; }

private:
    QString m_partName;
    QString m_fileName;
    QString m_contentType;
    QByteArray m_resource;
};

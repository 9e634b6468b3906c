#pragma once

#include <QString>
#include <QVariantMap>

// The signing step of the web API's form posts.
class HttpClient
{
public:
    // Texts longer than this stay out of the signature (they are still posted).
    static constexpr int MaxSignedTextLength = 1024;

    // The key the post's signature is made of: the lower-case hex SHA-256 of its signable fields
    // as "name=value" pairs in name order joined by "&", values written as they go over the wire.
    // Lists and maps, and texts longer than MaxSignedTextLength, are left out of it. The map is
    // left as it is: every field is still sent.
    static QString oldFilterOutArrayAndLongStringCalcSignKey(QVariantMap &params);

private:
    HttpClient() = delete;
};

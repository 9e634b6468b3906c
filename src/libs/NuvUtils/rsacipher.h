#pragma once

#include <QByteArray>

namespace NuvUtils {

// Short secrets (a stream's key) sent to the holder of a key pair of generalRSAPair: RSA with
// OAEP padding (SHA-256). Each answers empty when the key does not parse or the text does not
// fit; neither logs what it is given.
QByteArray rsaEncrypt(const QByteArray &publicKeyPem, const QByteArray &plain);
QByteArray rsaDecrypt(const QByteArray &privateKeyPem, const QByteArray &cipher);

} // namespace NuvUtils

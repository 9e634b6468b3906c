/*
 * Encrypts and decrypts one short block with RSA through OpenSSL's EVP calls. Both directions take
 * the same path: parse the PEM key, check that it is RSA, set up a context with the shared
 * padding, ask for a buffer size, then do the work. A failing step ends the call with an empty
 * array, and the unique_ptr types free the OpenSSL objects on each way out.
 */
#include "rsacipher.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace NuvUtils {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using ContextPtr = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

enum class KeyKind { Public, Private };

KeyPtr readKey(const QByteArray &pem, KeyKind kind)
{
    // The BIO reads the PEM bytes in place without copying them, so pem has to outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), pem.size()), &BIO_free);
    if (!bio || pem.isEmpty())
        return KeyPtr(nullptr, &EVP_PKEY_free);
    EVP_PKEY *key = kind == KeyKind::Public ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr)
                                            : PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
    return KeyPtr(key, &EVP_PKEY_free);
}

// The padding mode is set first because OpenSSL refuses an OAEP digest while another mode is
// active. Both directions need the same digests, or decryption fails.
bool useOaep(EVP_PKEY_CTX *context)
{
    return EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING) > 0
           && EVP_PKEY_CTX_set_rsa_oaep_md(context, EVP_sha256()) > 0
           && EVP_PKEY_CTX_set_rsa_mgf1_md(context, EVP_sha256()) > 0;
}

} // namespace

QByteArray rsaEncrypt(const QByteArray &publicKeyPem, const QByteArray &plain)
{
    const KeyPtr key = readKey(publicKeyPem, KeyKind::Public);
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA)
        return QByteArray();
    const ContextPtr context(EVP_PKEY_CTX_new(key.get(), nullptr), &EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_encrypt_init(context.get()) <= 0 || !useOaep(context.get()))
        return QByteArray();
    size_t size = 0;
    const auto *in = reinterpret_cast<const unsigned char *>(plain.constData());
    // Without an output buffer the call just reports the size needed, the modulus length: 256
    // bytes for a 2048-bit key. Such a key takes at most 256 - 2*32 - 2 = 190 bytes of text.
    if (EVP_PKEY_encrypt(context.get(), nullptr, &size, in, size_t(plain.size())) <= 0)
        return QByteArray();
    QByteArray cipher(int(size), Qt::Uninitialized);
    if (EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char *>(cipher.data()), &size, in,
                         size_t(plain.size()))
        <= 0)
        return QByteArray();
    cipher.resize(int(size));
    return cipher;
}

QByteArray rsaDecrypt(const QByteArray &privateKeyPem, const QByteArray &cipher)
{
    const KeyPtr key = readKey(privateKeyPem, KeyKind::Private);
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA || cipher.isEmpty())
        return QByteArray();
    const ContextPtr context(EVP_PKEY_CTX_new(key.get(), nullptr), &EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_decrypt_init(context.get()) <= 0 || !useOaep(context.get()))
        return QByteArray();
    size_t size = 0;
    const auto *in = reinterpret_cast<const unsigned char *>(cipher.constData());
    if (EVP_PKEY_decrypt(context.get(), nullptr, &size, in, size_t(cipher.size())) <= 0)
        return QByteArray();
    QByteArray plain(int(size), Qt::Uninitialized);
    if (EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char *>(plain.data()), &size, in,
                         size_t(cipher.size()))
        <= 0)
        return QByteArray();
    // The first call gave an upper bound, the second put the real length in size: a 16-byte secret
    // under a 2048-bit key gets a 256-byte buffer that is cut to 16 here.
    plain.resize(int(size));
    return plain;
}

} // namespace NuvUtils

/*
 * Computes MD5 digests through OpenSSL; the text variant first lays the string out as UTF-16LE
 * bytes and then hashes the leading half of them.
 */
#include "Md5.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <memory>

bool MD5Digest(const void* data, size_t length, uint8_t* digest)
{
    // Null data is accepted with length 0, which gives the digest of empty input.
    if (!digest || (!data && length))
        return false;
    // The smart pointer frees the context on every return path. The result goes to a local buffer
    // first, so a failure leaves digest untouched.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    uint8_t out[EVP_MAX_MD_SIZE];
    unsigned int outLength = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1
        || EVP_DigestUpdate(ctx.get(), data, length) != 1
        || EVP_DigestFinal_ex(ctx.get(), out, &outLength) != 1 || outLength != kMd5DigestSize)
        return false;
    for (size_t i = 0; i < kMd5DigestSize; ++i)
        digest[i] = out[i];
    return true;
}

QString MD5HexOfString(const QString& text)
{
    // Only the first L bytes of the little-endian UTF-16 form count: the devices compute it so.
    const qsizetype units = text.size();
    // "ab" becomes 61 00 62 00, and with a length of 2 just 61 00 is hashed. Hashing all four
    // bytes would give a different digest.
    QByteArray utf16le;
    utf16le.reserve(units * 2);
    for (QChar c : text) {
        utf16le.append(static_cast<char>(c.unicode() & 0xFF));
        utf16le.append(static_cast<char>(c.unicode() >> 8));
    }
    uint8_t digest[kMd5DigestSize];
    if (!MD5Digest(utf16le.constData(), static_cast<size_t>(units), digest))
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), kMd5DigestSize).toHex());
}

#pragma once
// The MD5 digests that configuration files and device settings carry (OpenSSL EVP underneath).
// MD5 here only detects damage or matches what the devices compute; it protects nothing.

#include <QString>

#include <cstddef>
#include <cstdint>

constexpr size_t kMd5DigestSize = 16;

// The 16-byte digest of the bytes. false (and the digest untouched) when the crypto library
// fails.
bool MD5Digest(const void* data, size_t length, uint8_t* digest);

// 32 lower-case hex digits of the digest of the first L bytes of the text's UTF-16LE form, where
// L is the text's length in UTF-16 units (not twice it): the form the devices' settings use.
// An empty result when the crypto library fails.
QString MD5HexOfString(const QString& text);

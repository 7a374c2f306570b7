/*
 * Seals device logins for storage and opens them again, with one random key kept in a file.
 * ProtectLogin obtains the key through ReadOrMakeKey, which creates it on first use, and packs
 * nonce, ciphertext and tag into one marked Base64 text. UnprotectLogin takes the same layout
 * apart but only reads the key. Both sides must agree on the sizes and the associated data, and
 * each failure yields an empty result.
 */
#include "LoginProtection.h"

#include "Base64.h"
#include "Folders.h"
#include "NarrowText.h"
#include "ProgramSettings.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <mutex>
#include <optional>

namespace {

constexpr int kKeySize = 32;
// This is OpenSSL's default nonce length for GCM, so neither side sets one. Another size would
// need an extra control call before the key and nonce are given.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// Binds a ciphertext to its use, so it cannot be replayed as some other protected value.
constexpr char kAssociatedData[] = "Plexaro device login";

using Key = std::array<unsigned char, kKeySize>;
// Held from the first read to the write of a new key. Otherwise two threads could each make a key,
// and the text sealed under the overwritten one could not be opened again.
std::mutex g_keyLock;

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

std::optional<Key> ReadKey()
{
    QFile file(LoginKeyPath());
    const QFileInfo info(file);
    if (!info.exists() || info.isSymLink() || !info.isFile() || info.size() != kKeySize
        || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The size is tested again on the bytes read, since the file may change between the check and
    // the reading.
    if (bytes.size() != kKeySize)
        return std::nullopt;
    Key key;
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

std::optional<Key> ReadOrMakeKey()
{
    std::lock_guard<std::mutex> hold(g_keyLock);
    if (std::optional<Key> key = ReadKey())
        return key;
    if (QFileInfo::exists(LoginKeyPath()))
        return std::nullopt; // something else sits there: never overwrite it
    Key key;
    if (RAND_bytes(key.data(), kKeySize) != 1)
        return std::nullopt;
    // The key is handed out only once it is on disk; a login sealed under an unsaved key would be
    // lost at the next start.
    if (!MakeFolderPath(QFileInfo(LoginKeyPath()).path())
        || !WriteFileAtomic(LoginKeyPath(), QByteArray(reinterpret_cast<const char*>(key.data()), kKeySize)))
        return std::nullopt;
    return key;
}

} // namespace

QString LoginKeyPath()
{
    return GetProgramDataFolder() + QStringLiteral("/LoginKey.bin");
}

QString ProtectLogin(const QByteArray& value)
{
    if (value.isEmpty())
        return QString();
    const std::optional<Key> key = ReadOrMakeKey();
    if (!key)
        return QString();
    unsigned char nonce[kNonceSize];
    // Each call needs a new nonce, because repeating one under the same key breaks GCM. It is not
    // secret and is stored in front for decryption. The same login therefore gives a different
    // text each time.
    if (RAND_bytes(nonce, kNonceSize) != 1)
        return QString();
    Cipher context(EVP_CIPHER_CTX_new());
    // GCM ciphertext is as long as the value: 5 bytes give 12 + 5 + 16 = 33, which is 44 Base64
    // characters after the mark.
    QByteArray sealed(kNonceSize + value.size() + kTagSize, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    std::copy(nonce, nonce + kNonceSize, out);
    int written = 0;
    int finalWritten = 0;
    // The order is fixed: key and nonce, associated data (null output, so it is only
    // authenticated), value, final step, and only then the tag. The chain stops at the first
    // failure, and the null context is tested before use.
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) != 1
        || EVP_EncryptUpdate(context.get(), nullptr, &written, reinterpret_cast<const unsigned char*>(kAssociatedData),
                             sizeof kAssociatedData - 1) != 1
        || EVP_EncryptUpdate(context.get(), out + kNonceSize, &written,
                             reinterpret_cast<const unsigned char*>(value.constData()), value.size()) != 1
        || EVP_EncryptFinal_ex(context.get(), out + kNonceSize + written, &finalWritten) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out + kNonceSize + value.size()) != 1)
        return QString();
    return QLatin1String(kProtectedLoginMark) + QString::fromLatin1(sealed.toBase64());
}

QByteArray UnprotectLogin(const QString& stored)
{
    // A colon is not a Base64 character, so a text in the older form cannot begin with the mark.
    if (!stored.startsWith(QLatin1String(kProtectedLoginMark))) {
        int decodedLength = 0;
        return ToNarrow(Base64Decode(stored, decodedLength));
    }
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        stored.mid(int(sizeof kProtectedLoginMark) - 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // At least 28 bytes are needed for nonce and tag; less would make cipherSize below negative.
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize)
        return QByteArray();
    // No key is made here, since a new one could not open a text that already exists.
    const std::optional<Key> key = ReadKey();
    if (!key)
        return QByteArray();
    const QByteArray& sealed = decoded.decoded;
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.constData());
    const int cipherSize = static_cast<int>(sealed.size()) - kNonceSize - kTagSize;
    QByteArray plain(cipherSize, Qt::Uninitialized);
    unsigned char tag[kTagSize];
    std::copy(in + kNonceSize + cipherSize, in + sealed.size(), tag);
    Cipher context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    // The plain bytes are unverified until the final step has checked the tag, so they are
    // returned only after it. The tag must be set before that step, and the associated data must
    // equal that used for sealing.
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), in) != 1
        || EVP_DecryptUpdate(context.get(), nullptr, &written, reinterpret_cast<const unsigned char*>(kAssociatedData),
                             sizeof kAssociatedData - 1) != 1
        || EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &written,
                             in + kNonceSize, cipherSize) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) != 1
        || EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + written, &finalWritten) != 1)
        return QByteArray();
    return plain;
}

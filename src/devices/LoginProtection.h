#pragma once
// The stored form of device logins in Device.cfg: AES-256-GCM under a key of this user, kept
// 0600 in the program's folder under the data root, written as "p1:" and the Base64 of nonce,
// ciphertext and tag. The older plain Base64 form is still read and never written.

#include <QByteArray>
#include <QString>

inline constexpr char kProtectedLoginMark[] = "p1:";

// The stored text of a narrow login value; empty for an empty value, and empty when no key can
// be made (the caller then stores nothing rather than the value in the clear).
QString ProtectLogin(const QByteArray& value);
// The narrow value of a stored text: a marked text is decrypted (empty when it does not decrypt
// under this user's key), any other text is read as the older Base64 form.
QByteArray UnprotectLogin(const QString& stored);
// Where the key is kept.
QString LoginKeyPath();

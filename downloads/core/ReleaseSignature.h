#pragma once

#include <QByteArray>
#include <QString>

namespace downloads {

// Whether signature (64 raw bytes, Ed25519) was made over fileBytes by the
// secret key of publicKey (32 bytes).
bool verifyDetached(const QByteArray &fileBytes, const QByteArray &signatureBytes,
                    const QByteArray &publicKey);

// The file at path against its signature file path + ".sig" and the release
// key; false with the reason for the operator.
bool checkReleaseSignature(const QString &path, QString *error);

} // namespace downloads

#pragma once

#include <QByteArray>

namespace downloads {

// The 32-byte Ed25519 public key the update utility's signature must match.
QByteArray releasePublicKey();

// For tests only: check signatures against another key; an empty key puts the
// built-in one back.
void replaceReleaseKeyForTests(const QByteArray &publicKey);

} // namespace downloads

#include "downloads/core/ReleaseKey.h"

namespace downloads {

namespace {
// Made with scripts/sign-release keygen; the secret key stays with the release manager.
const unsigned char BuiltInKey[32] = {
    0x79, 0xb3, 0xa6, 0x33, 0x96, 0x98, 0x83, 0x48, 0x3c, 0x19, 0xf4, 0xbd, 0xcb, 0x12, 0xca, 0x46,
    0x63, 0xcd, 0xb0, 0xae, 0x2c, 0x95, 0xf3, 0x97, 0x70, 0x87, 0xa4, 0xd5, 0x90, 0xcf, 0x4d, 0x59,
};

QByteArray g_testKey;
} // namespace

QByteArray releasePublicKey()
{
    if (!g_testKey.isEmpty())
        return g_testKey;
    return QByteArray(reinterpret_cast<const char *>(BuiltInKey), sizeof BuiltInKey);
}

void replaceReleaseKeyForTests(const QByteArray &publicKey)
{
    g_testKey = publicKey;
}

} // namespace downloads

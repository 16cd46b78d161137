/*
 * Decides whether the update utility may be started, by checking its bytes against the signature
 * file beside it. checkReleaseSignature reads both files and tells the operator what failed;
 * verifyDetached does the Ed25519 check with the key from releasePublicKey().
 */
#include "downloads/core/ReleaseSignature.h"

#include "downloads/core/ReleaseKey.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

namespace downloads {

bool verifyDetached(const QByteArray &fileBytes, const QByteArray &signatureBytes,
                    const QByteArray &publicKey)
{
    // Runs once per process. sodium_init gives 1 when already initialised, so only a negative
    // result is a failure, and after one each later check returns false.
    static const bool ready = sodium_init() >= 0;
    // libsodium takes bare pointers and reads fixed lengths from them, so a signature or key of
    // another size has to be turned away before the call.
    if (!ready || signatureBytes.size() != crypto_sign_BYTES ||
        publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signatureBytes.constData()),
                                       reinterpret_cast<const unsigned char *>(fileBytes.constData()),
                                       fileBytes.size(),
                                       reinterpret_cast<const unsigned char *>(publicKey.constData())) == 0;
}

bool checkReleaseSignature(const QString &path, QString *error)
{
    const QString name = QFileInfo(path).fileName();
    QFile signature(path + ".sig");
    if (!signature.exists()) {
        *error = QString("업데이트 유틸리티의 서명 파일(%1.sig)이 없어 유틸리티를 시작하지 않습니다.\r\r"
                         "\"유틸리티 다운로드\"로 다시 받으세요.")
                     .arg(name);
        return false;
    }
    QFile utility(path);
    // If the utility cannot be opened, the signature is not tried; utility.isOpen() therefore
    // tells which file's error to show.
    if (!utility.open(QIODevice::ReadOnly) || !signature.open(QIODevice::ReadOnly)) {
        *error = QString("업데이트 유틸리티(%1)를 읽을 수 없습니다.\r\r%2")
                     .arg(name, utility.isOpen() ? signature.errorString() : utility.errorString());
        return false;
    }
    if (!verifyDetached(utility.readAll(), signature.readAll(), releasePublicKey())) {
        *error = QString("업데이트 유틸리티(%1)의 서명이 맞지 않아 시작하지 않습니다. 파일이 바뀌었거나 "
                         "손상되었습니다.\r\r\"유틸리티 다운로드\"로 다시 받으세요.")
                     .arg(name);
        return false;
    }
    return true;
}

} // namespace downloads

#include "messaging/core/TrustStore.h"

#include <QFileInfo>

#include <curl/curl.h>

namespace messaging {

QStringList systemCertificateStores()
{
    QStringList stores;
    if (const char *built = curl_version_info(CURLVERSION_NOW)->cainfo)
        stores << QString::fromLocal8Bit(built);
    for (const char *usual : {"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt",
                              "/etc/ssl/ca-bundle.pem", "/etc/ssl/cert.pem"}) {
        if (!stores.contains(usual))
            stores << usual;
    }
    return stores;
}

bool certificateStore(const QString &caFile, const QStringList &systemStores, QString *path, QString *error)
{
    if (!caFile.isEmpty()) {
        const QFileInfo file(caFile);
        if (!file.isFile() || !file.isReadable()) {
            *error = QString("Kinetrum.ini [SMTP] CaFile의 인증서 파일을 읽을 수 없습니다: %1\n"
                             "파일 이름을 고치거나, 시스템의 인증서를 쓰려면 CaFile을 비우세요.")
                         .arg(caFile);
            return false;
        }
        *path = caFile;
        return true;
    }
    for (const QString &store : systemStores) {
        const QFileInfo file(store);
        if (file.isFile() && file.isReadable() && file.size() > 0) {
            *path = store;
            return true;
        }
    }
    *error =
        QString("메일 서버의 인증서를 확인할 시스템 인증서 저장소가 없습니다 (찾아본 곳: %1).\n"
                "ca-certificates 패키지를 설치하거나, Kinetrum.ini [SMTP] CaFile에 인증서 파일을 지정하세요.")
            .arg(systemStores.join(", "));
    return false;
}

} // namespace messaging

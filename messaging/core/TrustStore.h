#pragma once

#include <QString>
#include <QStringList>

namespace messaging {

// Where the system keeps the certificate authorities: the bundle libcurl was
// built to use, then the usual places of the distributions.
QStringList systemCertificateStores();

// The file a mail server's certificate is checked against: the club's CaFile
// when it is set, else the first of the system's stores that exists; false
// with what to do when there is none.
bool certificateStore(const QString &caFile, const QStringList &systemStores, QString *path, QString *error);

} // namespace messaging

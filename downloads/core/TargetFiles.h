#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace downloads {

struct TargetFile
{
    QString path;
    QByteArray bytes;
    bool executable = false;
};

// Writes every file under a temporary name in its folder and renames each into
// place only when all were written, so a failure leaves the old files as they
// were and no partial file behind. False with the reason.
bool writeTargetFiles(const QList<TargetFile> &files, QString *error);

} // namespace downloads

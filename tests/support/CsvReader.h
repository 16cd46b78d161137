#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The records of an RFC 4180 file in UTF-8, a leading byte order mark
// skipped; false on a quote out of place or bytes that are not UTF-8.
bool readCsv(const QByteArray &bytes, QList<QStringList> *records);

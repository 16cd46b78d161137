#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace app {

// The memo file (.MB) beside a Paradox table, read by hand: pxlib 0.6.8
// overruns a stack buffer when it opens an existing memo file. Every offset
// and length is checked against the file, so a damaged file is refused,
// never read beyond.
class ParadoxMemo
{
public:
    // path may name no file: only a memo stored outside its record needs it.
    explicit ParadoxMemo(const QString &path);

    // The memo of a record's field of blobField bytes: the leader (the text's
    // first bytes), then the pointer into the memo file. Null when empty;
    // false with the reason when it cannot be read.
    bool read(const QByteArray &blobField, QByteArray *memo, QString *why);

private:
    bool readAt(qint64 offset, qint64 length, QByteArray *bytes, QString *why);

    QString m_path;
    QFile m_file;
    bool m_opened = false;
};

} // namespace app

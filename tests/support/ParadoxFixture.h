#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <vector>

struct px_doc;

namespace app {
struct TableDef;
}

// Paradox tables as the old Windows program kept them, written with pxlib
// for tests and benchmarks: texts in code page 949, memos in the .MB file.
struct ParadoxField
{
    QString name;
    int type = 0;   // pxlib's pxf… type
    int length = 0; // bytes in the record
};

class ParadoxWriter
{
public:
    ParadoxWriter();
    ~ParadoxWriter();
    ParadoxWriter(const ParadoxWriter &) = delete;
    ParadoxWriter &operator=(const ParadoxWriter &) = delete;

    // The fields the old program made for a described table; a text of n
    // characters takes n bytes, or more where Korean texts fill it.
    static QList<ParadoxField> fieldsOf(const app::TableDef &table, int bytesPerCharacter = 1);

    // blockKilobytes: pxlib writes 2 KB blocks; a table of millions of rows
    // needs larger ones to stay within the format's block count.
    bool create(const QString &path, const QList<ParadoxField> &fields, int blockKilobytes = 2);
    // Values in the order of the fields: null stays empty; a QString is
    // encoded to code page 949, a QByteArray goes in as it is; numbers,
    // bools, QDate, QTime and QDateTime as their field types store them.
    bool add(const QVariantList &row);
    bool close();
    QString error() const { return m_error; }

private:
    px_doc *m_doc = nullptr;
    QList<ParadoxField> m_fields;
    QString m_error;
};

// Text in code page 949 as the old program wrote it.
QByteArray cp949(const QString &text);
// A whole table in one call; false (with a warning) when it cannot be written.
bool writeParadoxTable(const QString &path, const QList<ParadoxField> &fields,
                       const QList<QVariantList> &rows);
// Keeps only the file's first bytes, as a copy broken off does.
bool truncateFile(const QString &path, qint64 size);

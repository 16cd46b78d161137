#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct px_doc;

namespace app {

// One Paradox table file of the old Windows program, read record by record
// through pxlib. Values come as the record stores them; what they mean is
// the caller's business.
class ParadoxTable
{
public:
    struct Field
    {
        QString name;
        int type = 0;     // pxlib's pxf… type
        int length = 0;   // bytes in the record
        int offset = 0;   // from the record's start
        int decimals = 0; // of a BCD field
    };

    ParadoxTable();
    ~ParadoxTable();
    ParadoxTable(const ParadoxTable &) = delete;
    ParadoxTable &operator=(const ParadoxTable &) = delete;

    // Opens the file read-only; refused when it is no Paradox table or holds
    // fewer blocks than its header counts (a truncated copy).
    bool open(const QString &path, QString *error);
    const QList<Field> &fields() const { return m_fields; }
    int recordCount() const { return m_recordCount; }

    // Makes record (0-based) the current one.
    bool read(int record, QString *error);
    // The current record's bytes of the field.
    QByteArray bytes(int field) const;
    // Every byte zero: the field was left empty.
    bool isNull(int field) const;
    // The field's value through pxlib; only for a field that is not null.
    double number(int field) const;   // Number, Currency, Timestamp
    qint32 integer(int field) const;  // Short, Long, AutoInc, Date, Time
    bool logical(int field) const;    // Logical
    QString bcdText(int field) const; // BCD, as decimal text

    // pxlib's error handler
    void recordError(const QString &message) { m_pxError = message; }

private:
    char *at(int field) const;

    px_doc *m_doc = nullptr;
    bool m_open = false;
    QList<Field> m_fields;
    int m_recordCount = 0;
    mutable QByteArray m_record;
    QString m_pxError;
};

} // namespace app

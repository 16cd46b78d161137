#pragma once

#include <QList>
#include <QString>

namespace app {

// A plain "key=value" settings file with [sections], as the club's older
// installations kept them. Look-ups ignore letter case. Writes change the copy
// in memory; save() puts them all on disk in one atomic replacement. Writes
// not followed by save() are saved when the object goes. A file that exists
// but cannot be read is reported and never written over.
class IniFile
{
public:
    explicit IniFile(const QString &path);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    QString path() const { return m_path; }
    bool exists() const { return m_exists; }
    // Empty when the file is missing or was read; otherwise why it could not be read.
    QString readError() const { return m_readError; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    bool hasKey(const QString &section, const QString &key) const;
    QStringList keys(const QString &section) const;
    QStringList sections() const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeBool(const QString &section, const QString &key, bool value);
    void eraseSection(const QString &section);
    // Writes every change at once; false (with lastError) when the file cannot be
    // written or was unreadable. Nothing is written when nothing changed.
    bool save();
    QString lastError() const { return m_lastError; }

private:
    struct Line
    {
        QString section; // the section this line belongs to
        QString key;     // empty for headers, comments and blank lines
        QString text;    // the line as written
    };
    int findKey(const QString &section, const QString &key) const;
    void changed();

    QString m_path;
    bool m_exists = false;
    QString m_readError;
    QString m_lastError;
    QList<Line> m_lines;
    QByteArray m_onDisk;    // the file's content as last read or written
    bool m_dirty = false;   // the lines differ from the file
    bool m_pending = false; // written to since the last save()
};

} // namespace app

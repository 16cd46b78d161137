/*
 * Keeps a settings file in memory as a list of lines, each tagged with its section and key, so
 * that comments, blank lines and order survive a rewrite. The constructor decodes and splits the
 * file; look-ups and writes then work on the list through findKey. Writes mark the object as
 * changed, and save() joins the lines and compares them with the bytes last read or written before
 * it touches the disk. A read error blocks saving for the life of the object.
 */
#include "app/core/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace app {

namespace {
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Files written by older Windows installations are in the Korean code page.
QString decode(const QByteArray &bytes)
{
    // UTF-8 is tried first because it is strict: Korean code page text seldom forms valid UTF-8,
    // while the reverse test would tell little. save() writes UTF-8 whichever was read.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp949("CP949");
    return cp949.isValid() ? cp949(bytes) : text;
}
} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    QFileInfo info(path);
    m_exists = info.exists();
    if (!m_exists)
        return;
    QFile file(path);
    // m_exists stays true here, so callers can tell an unreadable file from a missing one, and
    // save() refuses because m_readError is set.
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        m_readError = info.isDir() ? QStringLiteral("폴더입니다.") : file.errorString();
        return;
    }
    m_onDisk = file.readAll();
    QString text = decode(m_onDisk);
    // trimmed() does not remove a byte order mark, and with it in front a header on the first line
    // would not be recognised.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString section;
    for (QString raw : text.split('\n')) {
        // The carriage return is dropped and save() ends lines with a bare line feed, so a CRLF
        // file changes its line ends when next written.
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        Line line{section, QString(), raw};
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            // The header is tagged with the section it opens, so eraseSection takes it along.
            // Comments and blank lines belong to the section above them.
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            line.section = section;
        } else if (!trimmed.startsWith(';') && trimmed.contains('=')) {
            line.key = trimmed.left(trimmed.indexOf('=')).trimmed();
        }
        m_lines.append(line);
    }
    // split() yields an empty last piece after a final line feed. Kept, it would add a blank line
    // at each rewrite.
    while (!m_lines.isEmpty() && m_lines.last().text.trimmed().isEmpty())
        m_lines.removeLast();
}

IniFile::~IniFile()
{
    // No caller is left to tell of a failure here; at least it is not silent.
    if (m_pending && !save())
        qWarning("%s: %s", qPrintable(m_path), qPrintable(m_lastError));
}

// The first match wins when a key occurs twice, for reading and writing alike. Gives -1 when there
// is none.
int IniFile::findKey(const QString &section, const QString &key) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (!m_lines[i].key.isEmpty() && sameName(m_lines[i].section, section) &&
            sameName(m_lines[i].key, key))
            return i;
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    const QString &text = m_lines[i].text;
    // The value starts after the first '=', so it may contain further ones: "a=b=c" reads as
    // "b=c". A key without a value gives an empty text, not the default.
    return text.mid(text.indexOf('=') + 1).trimmed();
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    const QString value = readString(section, key).trimmed();
    if (value.isEmpty())
        return defaultValue;
    if (sameName(value, "true") || value == "1")
        return true;
    if (sameName(value, "false") || value == "0")
        return false;
    return defaultValue;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findKey(section, key) >= 0;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList result;
    for (const Line &line : m_lines)
        if (!line.key.isEmpty() && sameName(line.section, section))
            result << line.key;
    return result;
}

QStringList IniFile::sections() const
{
    QStringList result;
    for (const Line &line : m_lines)
        if (!line.section.isEmpty() && !result.contains(line.section))
            result << line.section;
    return result;
}

void IniFile::changed()
{
    // The two flags part ways after a failed save(): m_dirty stays set so that a later call tries
    // again, while m_pending is cleared and the destructor does not repeat the attempt.
    m_dirty = true;
    m_pending = true;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString text = key + '=' + value;
    changed();
    const int i = findKey(section, key);
    if (i >= 0) {
        m_lines[i].text = text;
        return;
    }
    // A new key goes after the last line of its section, even if the section appears in several
    // places.
    int insertAt = -1;
    for (int j = 0; j < m_lines.size(); ++j)
        if (sameName(m_lines[j].section, section))
            insertAt = j + 1;
    if (insertAt < 0) {
        if (!m_lines.isEmpty())
            m_lines.append({m_lines.last().section, QString(), QString()});
        m_lines.append({section, QString(), '[' + section + ']'});
        insertAt = m_lines.size();
    } else {
        // Steps back over blank lines so the key joins its section: with [A], x=1, a blank line
        // and [B], it lands above the blank line.
        while (insertAt > 0 && m_lines[insertAt - 1].key.isEmpty() &&
               m_lines[insertAt - 1].text.trimmed().isEmpty())
            --insertAt;
    }
    m_lines.insert(insertAt, {section, key, text});
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? "true" : "false");
}

void IniFile::eraseSection(const QString &section)
{
    changed();
    // Comments standing above the next header go too, since they are tagged with this section.
    m_lines.removeIf([&](const Line &line) { return sameName(line.section, section); });
}

bool IniFile::save()
{
    m_pending = false;
    if (!m_dirty)
        return true;
    if (!m_readError.isEmpty()) {
        m_lastError = m_readError;
        return false;
    }
    QByteArray bytes;
    for (const Line &line : m_lines)
        bytes += line.text.toUtf8() + "\n";
    // Equal bytes skip the write, for example after setting a key to the value it had. A missing
    // file is created even if there are no lines.
    if (!m_exists || bytes != m_onDisk) {
        QSaveFile file(m_path);
        // QSaveFile replaces the target in commit(), so a failure in any of the three steps leaves
        // the old file as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            m_lastError = file.errorString();
            return false;
        }
    }
    m_onDisk = bytes;
    m_exists = true;
    m_dirty = false;
    m_lastError.clear();
    return true;
}

} // namespace app

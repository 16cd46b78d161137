/*
 * Carries selected settings from an old INI file into a new one. find() picks the file, read()
 * decodes it and collects the entries isRead() lets through, and write() saves that list through
 * IniFile. The functions share no state; the caller hands the path and the list on.
 */
#include "app/core/LegacySettings.h"

#include "app/core/Cp949Text.h"
#include "app/core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace app {

namespace {
// Version and last-run markers belong to the installation, never to the data.
bool isRead(const QString &section, const QString &key)
{
    // Section names match in any letter case, keys exactly. So [smtp] with key 2 is taken and with
    // key 4 is not; a section AMonthly passes with whatever key, one named just A does not.
    static const QStringList single{"Cnt", "GoFind", "SOUND", "id", "stel", "ttel"};
    static const QStringList smtp{"0", "1", "2", "3"};
    if (section.compare("Gomast", Qt::CaseInsensitive) == 0)
        return true;
    if (section.compare("SMTP", Qt::CaseInsensitive) == 0)
        return smtp.contains(key);
    if (single.contains(section, Qt::CaseInsensitive))
        return key == "0";
    // A report's column layout: "A" and the report's title.
    return section.size() > 1 && section.startsWith('A') &&
           section.compare("Aliases", Qt::CaseInsensitive) != 0;
}

bool decode(const QByteArray &bytes, QString *text)
{
    // UTF-8 goes first as the stricter test: Korean text in CP949 seldom forms valid UTF-8.
    // Stateless makes a sequence cut off at the end count as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = utf8(bytes);
    if (!utf8.hasError())
        return true;
    Cp949Decoder cp949;
    return cp949.decode(bytes, text);
}
} // namespace

QString LegacySettings::find(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QStringList names = QDir(folder).entryList({"Kinetrum.ini"}, QDir::Files);
        if (!names.isEmpty())
            return QDir(folder).filePath(names.first());
    }
    return {};
}

bool LegacySettings::read(const QString &path, QList<Setting> *settings, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return false;
    }
    QString text;
    if (!decode(file.readAll(), &text)) {
        *error = path + ": CP949(한글 완성형) 글자로 읽을 수 없는 바이트가 있습니다.";
        return false;
    }
    QString section;
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0 || line.startsWith(';'))
            continue;
        const QString key = line.left(equals).trimmed();
        // Entries ahead of the first section header are dropped. The value keeps blanks after the
        // equals sign, but trimmed() has removed those at the line's end.
        if (!section.isEmpty() && isRead(section, key))
            settings->append({section, key, line.mid(equals + 1)});
    }
    return true;
}

bool LegacySettings::write(const QList<Setting> &settings, const QString &iniPath, QStringList *written,
                           QString *error)
{
    IniFile ini(iniPath);
    for (const Setting &setting : settings) {
        ini.writeString(setting.section, setting.key, setting.value);
        written->append(setting.section + '/' + setting.key);
    }
    if (!ini.save()) {
        // The names were added before the save, so a failed save takes them back, along with
        // whatever the caller had in the list.
        written->clear();
        *error = ini.lastError();
        return false;
    }
    return true;
}

} // namespace app

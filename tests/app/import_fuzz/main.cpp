// The import fuzzer: the old program's tables written once, then for each case
// a few of their bytes changed (by the seed and the case number, so a case is
// made again the same) and the import run on them. `scripts/fuzz-import`
// runs it built with AddressSanitizer and UBSan, and keeps the cases that crash.
//   kinetrum_import_fuzz SEED FIRST COUNT [KEEP_DIR]
#include "app/core/AppFolders.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/LegacyImport.h"
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
#include "app/core/TableSetup.h"
#include "tests/support/ParadoxFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

using namespace app;

namespace {

const QString Connection = "fuzz";
constexpr unsigned CaseSeconds = 20; // a case takes a fraction of a second, even under the sanitizers

// Members with memos, visits over several blocks, the settings row.
bool writeOldClub(const QString &folder)
{
    const QList<std::pair<QString, int>> tables{{"Gomast", 20}, {"Visit", 300}, {"Setup", 1}, {"Inout", 30}};
    for (const auto &[name, count] : tables) {
        const TableDef &table = *Schema::find(name);
        QList<QVariantList> rows;
        for (int r = 0; r < count; ++r) {
            QVariantList row(table.fields.size());
            for (int f = 0; f < table.fields.size(); ++f) {
                const FieldDef &field = table.fields[f];
                if (field.type == FieldType::AutoInc)
                    row[f] = r + 1;
                else if (field.name == "Gono")
                    row[f] = QString("%1").arg(r % 20 + 1, 4, 10, QChar('0'));
                else if (field.type == FieldType::Memo)
                    row[f] = QString("메모 %1").arg(r).repeated(20);
                else if (field.isText() && field.width >= 6)
                    row[f] = QString("홍길동");
                else if (field.isNumeric())
                    row[f] = r * 1000;
            }
            rows << row;
        }
        if (!writeParadoxTable(folder + '/' + table.fileName, ParadoxWriter::fieldsOf(table, 2), rows))
            return false;
    }
    return true;
}

bool copyFiles(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files)) {
        QFile::remove(to + '/' + name);
        if (!QFile::copy(from + '/' + name, to + '/' + name))
            return false;
    }
    return true;
}

// Bytes of one file changed: most in its header and field list, where pxlib decides what to trust.
void mutate(const QString &folder, quint32 seed, int caseNumber)
{
    QRandomGenerator random(seed ^ (quint32(caseNumber) * 2654435761u));
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    QFile file(folder + '/' + files[int(random.bounded(quint32(files.size())))]);
    if (!file.open(QIODevice::ReadWrite))
        return;
    QByteArray bytes = file.readAll();
    const int changes = 1 + int(random.bounded(8u));
    for (int i = 0; i < changes && !bytes.isEmpty(); ++i) {
        const int span = random.bounded(2u) ? std::min<int>(int(bytes.size()), 0x100) : int(bytes.size());
        const int at = int(random.bounded(quint32(span)));
        bytes[at] =
            random.bounded(3u) ? char(random.bounded(256u)) : char(bytes[at] ^ (1 << random.bounded(8u)));
    }
    file.seek(0);
    file.write(bytes);
}

void runImport(const QString &source)
{
    QTemporaryDir appDir;
    AppFolders::setAppDir(appDir.path());
    if (!CreateTables().isEmpty() || !UpgradeTables().isEmpty())
        return;
    QString error;
    if (!SqlConnection::open(Connection, readDatabaseAlias("Quorvel2"), &error))
        return;
    LegacyImport::Report report;
    LegacyImport::importLegacy(source,
                               {Connection, AppFolders::appFile("Images"), AppFolders::settingsPath()},
                               {false}, {}, &report, &error);
    SqlConnection::close(Connection);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: kinetrum_import_fuzz SEED FIRST COUNT [KEEP_DIR]" << Qt::endl;
        return 2;
    }
    const quint32 seed = args[0].toUInt();
    const int first = args[1].toInt();
    const int count = args[2].toInt();
    QTemporaryDir work;
    const QString fixture = work.filePath("fixture");
    const QString cases = args.value(3, work.filePath("case"));
    if (!QDir().mkpath(fixture) || !writeOldClub(fixture)) {
        QTextStream(stderr) << "the fixture could not be written" << Qt::endl;
        return 1;
    }
    for (int n = first; n < first + count; ++n) {
        if (!copyFiles(fixture, cases))
            return 1;
        mutate(cases, seed, n);
        // Said before the case runs, so a crash names it.
        std::printf("case %d\n", n);
        std::fflush(stdout);
        // A case that takes longer has hung: the alarm ends the run, naming it.
        ::alarm(CaseSeconds);
        runImport(cases);
        ::alarm(0);
    }
    return 0;
}

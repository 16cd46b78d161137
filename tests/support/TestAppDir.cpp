/*
 * Gives a test its own application folder and, when a server host is set in the environment, its
 * own PostgreSQL database. The constructor points the process-wide AppFolders at the folder and
 * writes the alias file, which has to be there before the tables are made or the data module
 * opens. The destructor closes the module first, then drops the database.
 */
#include "tests/support/TestAppDir.h"

#include "app/core/AppFolders.h"
#include "app/core/TDm.h"
#include "app/core/TableSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace app;

namespace {
// The connection stays registered under this name, so later statements reuse it instead of logging
// in again.
const QString AdminConnection = QStringLiteral("test-server-admin");

QString serverHost()
{
    return qEnvironmentVariable("KINETRUM_TEST_PGHOST");
}

QString serverUser()
{
    const QString user = qEnvironmentVariable("KINETRUM_TEST_PGUSER");
    return user.isEmpty() ? QStringLiteral("postgres") : user;
}

// Runs one statement on the server's maintenance database; a server that
// cannot be reached ends the test run, never skips it.
void administer(const QString &sql)
{
    {
        QSqlDatabase db = QSqlDatabase::contains(AdminConnection)
                              ? QSqlDatabase::database(AdminConnection, false)
                              : QSqlDatabase::addDatabase("QPSQL", AdminConnection);
        db.setHostName(serverHost());
        // An unset or zero port becomes -1, which leaves the choice to the driver's default.
        db.setPort(qEnvironmentVariableIntValue("KINETRUM_TEST_PGPORT") ?: -1);
        db.setUserName(serverUser());
        db.setDatabaseName("postgres");
        if (!db.isOpen() && !db.open())
            qFatal("test database server %s: %s", qPrintable(serverHost()),
                   qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
}
} // namespace

TestAppDir::TestAppDir()
{
    AppFolders::setAppDir(m_dir.path());
    if (!onServer())
        return;
    static int made = 0;
    // The process id keeps parallel test programs apart and the counter the folders within one:
    // process 4711 makes kinetrum_test_4711_1, then kinetrum_test_4711_2.
    m_database = QString("kinetrum_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    // PostgreSQL accepts an encoding and locale of one's own choice only with template0. The C
    // collation compares bytes, as SQLite does by default.
    administer(QString("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                   .arg(m_database));
    writeFile("Aliases.ini", serverAlias());
}

TestAppDir::~TestAppDir()
{
    closeDm();
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail.
    if (!m_database.isEmpty())
        administer(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database));
}

bool TestAppDir::onServer()
{
    return !serverHost().isEmpty();
}

QByteArray TestAppDir::serverAlias() const
{
    if (m_database.isEmpty())
        return {};
    const QString port = qEnvironmentVariable("KINETRUM_TEST_PGPORT");
    return QString("[Quorvel2]\nDRIVER=QPSQL\nPATH=%1\nHOST=%2\n%3DATABASE=%4\nUSER=%5\n")
        .arg(dataDir(), serverHost(), port.isEmpty() ? QString() : "PORT=" + port + "\n", m_database,
             serverUser())
        .toUtf8();
}

void TestAppDir::writeFile(const QString &name, const QByteArray &content) const
{
    // The name may hold a subfolder, which is made first.
    QDir().mkpath(QFileInfo(file(name)).path());
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(file(name)));
}

bool TestAppDir::prepareTables()
{
    QString error = CreateTables();
    if (error.isEmpty())
        error = UpgradeTables();
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return error.isEmpty();
}

TDm *TestAppDir::openDm()
{
    if (!prepareTables())
        return nullptr;
    m_dm = std::make_unique<TDm>();
    QString error;
    if (!m_dm->DataModuleCreate(&error)) {
        qWarning("%s", qPrintable(error));
        // The failed module goes before Dm is set, so Dm never points at one that did not open.
        m_dm.reset();
        return nullptr;
    }
    Dm = m_dm.get();
    return Dm;
}

void TestAppDir::closeDm()
{
    // Dm is cleared only when it points at this folder's module; one set by someone else stays.
    if (Dm == m_dm.get())
        Dm = nullptr;
    m_dm.reset();
}

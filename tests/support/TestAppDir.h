#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace app {
class TDm;
}

// A fresh application folder for one test: the tables made as at start-up,
// and optionally the data module opened on them (as Dm).
//
// With KINETRUM_TEST_PGHOST set (a PostgreSQL socket folder or host, and
// optionally KINETRUM_TEST_PGPORT and KINETRUM_TEST_PGUSER), the folder's
// alias points at a new database on that server, dropped afterwards.
class TestAppDir
{
public:
    TestAppDir();
    ~TestAppDir();

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.path() + '/' + name; }
    QString dataDir() const { return file("Data"); }
    void writeFile(const QString &name, const QByteArray &content) const;

    // Whether this run's tests use a PostgreSQL server rather than SQLite files.
    static bool onServer();
    // The alias lines of this folder's server database (empty on SQLite).
    QByteArray serverAlias() const;

    // CreateTables and UpgradeTables; fails the test on an error.
    bool prepareTables();
    // The tables and the data module.
    app::TDm *openDm();
    void closeDm();

private:
    QTemporaryDir m_dir;
    QString m_database;
    std::unique_ptr<app::TDm> m_dm;
};

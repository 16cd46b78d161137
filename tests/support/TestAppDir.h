#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace app {
class TDm;
}

// A fresh application folder for one test: the tables made as at start-up,
// and optionally the data module opened on them (as Dm).
class TestAppDir
{
public:
    TestAppDir();
    ~TestAppDir();

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.path() + '/' + name; }
    QString dataDir() const { return file("Data"); }
    void writeFile(const QString &name, const QByteArray &content) const;

    // CreateTables and UpgradeTables; fails the test on an error.
    bool prepareTables();
    // The tables and the data module.
    app::TDm *openDm();
    void closeDm();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<app::TDm> m_dm;
};

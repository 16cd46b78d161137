#include "tests/support/TestAppDir.h"

#include "app/core/AppFolders.h"
#include "app/core/TDm.h"
#include "app/core/TableSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace app;

TestAppDir::TestAppDir()
{
    AppFolders::setAppDir(m_dir.path());
}

TestAppDir::~TestAppDir()
{
    closeDm();
}

void TestAppDir::writeFile(const QString &name, const QByteArray &content) const
{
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
        m_dm.reset();
        return nullptr;
    }
    Dm = m_dm.get();
    return Dm;
}

void TestAppDir::closeDm()
{
    if (Dm == m_dm.get())
        Dm = nullptr;
    m_dm.reset();
}

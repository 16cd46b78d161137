/*
 * Takes the program from its arguments to the running main window. The constructor fixes the
 * application folder, which prepare() then uses for the single-instance check before it readies
 * the tables, the data module and the main window. run() needs a prepare() that returned true,
 * because it uses m_main.
 */
#include "app/shell/Startup.h"

#include "app/core/AppFolders.h"
#include "app/core/SingleInstance.h"
#include "app/core/TDm.h"
#include "app/core/TableSetup.h"
#include "app/shell/TFrmMain.h"
#include "app/shell/TFrmSplash.h"
#include "app/ui/Appearance.h"
#include "app/ui/Msg.h"
#include "app/ui/QtTranslation.h"
#include "app/ui/TFrmLogIn.h"

#include <QApplication>

namespace app {

// The argument wins over the environment, and the program's own folder comes last. A trailing
// "--app-dir" with no value after it is ignored.
QString appDirFromArguments(const QStringList &arguments)
{
    const int at = arguments.indexOf("--app-dir");
    if (at >= 0 && at + 1 < arguments.size())
        return arguments[at + 1];
    const QString fromEnvironment = qEnvironmentVariable("KINETRUM_APP_DIR");
    return fromEnvironment.isEmpty() ? QCoreApplication::applicationDirPath() : fromEnvironment;
}

Startup::Startup(const QStringList &arguments)
{
    AppFolders::setAppDir(appDirFromArguments(arguments));
}

// The window goes first, while Dm still points to a live data module. Dm is cleared only if it is
// the one owned here.
Startup::~Startup()
{
    m_main.reset();
    if (Dm == m_dm.get())
        Dm = nullptr;
    m_dm.reset();
}

// Returns false so that prepare() can report and leave in one statement.
bool Startup::fail(const QString &message)
{
    Msg::error(nullptr, message);
    m_exitCode = 1;
    return false;
}

bool Startup::prepare()
{
    m_instance = std::make_unique<SingleInstance>(AppFolders::appDir());
    // Leaves without a message, and without setting the exit code.
    if (!m_instance->acquired())
        return false;
    installAppearance();
    installQtTranslation();
    QApplication::setApplicationDisplayName("키네트럼");

    TFrmSplash splash;
    splash.show();
    // The event loop is not running yet, so the splash is painted by hand before the slow table
    // work.
    QApplication::processEvents();
    CreatedTables created;
    QString error = CreateTables(&created);
    if (error.isEmpty())
        error = UpgradeTables(created);
    if (!error.isEmpty())
        return fail(error);
    QApplication::setApplicationName("키네트럼");

    m_dm = std::make_unique<TDm>();
    // Dm is set before DataModuleCreate() and before the main window is built, so both can already
    // use it.
    Dm = m_dm.get();
    if (!m_dm->DataModuleCreate(&error))
        return fail(error);
    m_main = std::make_unique<TFrmMain>();
    splash.hide();
    return true;
}

void Startup::login()
{
    TFrmLogIn login;
    login.exec();
}

int Startup::run()
{
    m_main->show();
    m_main->activateWindow();
    // Activation runs inside the loop, so a cancelled login closes the window and ends the loop.
    m_main->requestActivate();
    return QApplication::exec();
}

} // namespace app

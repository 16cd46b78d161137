#pragma once

#include "app/core/AppFolders.h"
#include "app/core/Session.h"
#include "app/core/TDm.h"
#include "app/core/TableSetup.h"

#include <QString>

// Opens the club of an application folder as the application does up to its
// login (tables made or upgraded, the data module with every table) and logs
// an unrestricted operator on. False with the reason.
inline bool openClub(const QString &appDir, app::TDm &dm, QString *error)
{
    app::AppFolders::setAppDir(appDir);
    *error = app::CreateTables();
    if (error->isEmpty())
        *error = app::UpgradeTables();
    app::Dm = &dm;
    if (!error->isEmpty() || !dm.DataModuleCreate(error))
        return false;
    app::session().LogonName = "bench";
    app::session().LogonLevel = app::Level::Unrestricted;
    app::session().LogonOk = 1;
    return true;
}

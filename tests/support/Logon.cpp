/*
 * Fills the shared session's logon fields directly, without checking a password.
 */
#include "tests/support/Logon.h"

#include "app/core/Session.h"

void logOn(const QString &name, const QString &level)
{
    app::session().LogonName = name;
    app::session().LogonLevel = level;
    app::session().LogonOk = 1;
}

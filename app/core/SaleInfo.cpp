/*
 * Supplies the seller's contact and the program's version text; the contact starts from built-in
 * values, which stay when SaleInfo.ini is absent.
 */
#include "app/core/SaleInfo.h"

#include "app/core/AppFolders.h"
#include "app/core/IniFile.h"

namespace app {

SaleInfo ReadSaleInfo()
{
    SaleInfo info{"https://www.kinetrum.co.kr", "help@kinetrum.co.kr", "키네트럼", "1588-0000"};
    const IniFile ini(AppFolders::appFile("SaleInfo.ini"));
    if (!ini.exists())
        return info;
    // Each built-in value is handed over as the default of its own key.
    info.home = ini.readString("SalesInfo", "Home", info.home);
    info.email = ini.readString("SalesInfo", "Email", info.email);
    info.name = ini.readString("SalesInfo", "Name", info.name);
    info.tel = ini.readString("SalesInfo", "Tel", info.tel);
    return info;
}

QString FileVersionText()
{
    return QStringLiteral(KINETRUM_VERSION);
}

} // namespace app

#pragma once

#include <QString>

namespace app {

// The seller's contact, from SaleInfo.ini of the application folder.
struct SaleInfo
{
    QString home;
    QString email;
    QString name;
    QString tel;
};
SaleInfo ReadSaleInfo();

QString FileVersionText();

} // namespace app

#pragma once

#include <QString>
#include <QStringList>

namespace messaging {

class Gateway;
struct GatewaySettings;

// The connect steps: log in, read the account, check the payment state.
struct ConnectOutcome
{
    bool connected = false;   // logged in with service result 0
    bool sendAllowed = false; // the payment check passed
    QStringList log;          // the lines for the message log, in order
    QString message;          // to show in a message box; empty when none
    QString serviceNumber;
};

ConnectOutcome connectAccount(Gateway &gateway, const GatewaySettings &settings, const QString &userId,
                              const QString &password);

// The texts of the gateway's return values and of the service's result codes.
QString gatewayResultText(int code);
QString serviceResultText(int code);

} // namespace messaging

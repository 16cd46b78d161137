#pragma once

#include <QStringList>
#include <memory>

class QWidget;

namespace app {
class SingleInstance;
class TDm;
} // namespace app

namespace members {
class TFrmKiosk;
} // namespace members

namespace shell {

class TFrmMain;
class TFrmSplash;

// The start-up sequence: one copy per application folder, the table passes
// behind the splash window, the data module, the main window and the login.
// With --kiosk, the self check-in window in place of the main window, without
// a login; it runs beside the desk's own copy.
class Startup
{
public:
    explicit Startup(const QStringList &arguments);
    ~Startup();

    // Everything up to the main window. False when the run ends here: a second
    // copy (silently, exit code 0) or a failure already told to the operator.
    bool prepare();
    void login();
    // Shows the main window and runs until it closes.
    int run();

    TFrmMain *mainWindow() const { return m_main.get(); }
    members::TFrmKiosk *kioskWindow() const { return m_kiosk.get(); }
    bool kiosk() const { return m_kioskMode; }
    int exitCode() const { return m_exitCode; }

private:
    bool fail(const QString &message);
    // The table passes and the data module; false with the reason.
    bool openData(QString *error);
    bool takeLostConnection(QWidget *parent, const QString &text);

    std::unique_ptr<app::SingleInstance> m_instance;
    std::unique_ptr<TFrmSplash> m_splash;
    std::unique_ptr<app::TDm> m_dm;
    std::unique_ptr<TFrmMain> m_main;
    std::unique_ptr<members::TFrmKiosk> m_kiosk;
    bool m_kioskMode = false;
    bool m_reconnecting = false;
    int m_reconnections = 0;
    int m_exitCode = 0;
};

// The application folder from --app-dir DIR, KINETRUM_APP_DIR or the executable's folder.
QString appDirFromArguments(const QStringList &arguments);

} // namespace shell

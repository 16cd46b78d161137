#include "shell/Startup.h"

#include <QApplication>

#include <unistd.h>

using namespace shell;

int main(int argc, char *argv[])
{
    // The embedded browser (the messaging service's pages) refuses to start
    // its sandbox for root, and shares its OpenGL context with the windows.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Startup startup(app.arguments());
    if (!startup.prepare())
        return startup.exitCode();
    if (!startup.kiosk())
        startup.login();
    return startup.run();
}

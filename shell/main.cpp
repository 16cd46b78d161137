#include "shell/Startup.h"

#include <QApplication>

using namespace shell;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Startup startup(app.arguments());
    if (!startup.prepare())
        return startup.exitCode();
    startup.login();
    return startup.run();
}

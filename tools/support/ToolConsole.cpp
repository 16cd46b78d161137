/*
 * Gives the command line tools their shared output stream, error message and choice of application
 * folder.
 */
#include "tools/support/ToolConsole.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace app;

namespace {
const QString AppDirName = QStringLiteral("app-dir");
}

QTextStream &app::out()
{
    // One stream for the whole process, so all callers write through the same buffer and their
    // output keeps its order.
    static QTextStream stream(stdout);
    return stream;
}

int app::complain(int exitCode, QString message)
{
    // Messages made for the desk's boxes break their lines with \r.
    QTextStream(stderr) << QCoreApplication::applicationName() << ": " << message.replace('\r', '\n')
                        << Qt::endl;
    return exitCode;
}

QCommandLineOption app::appDirOption()
{
    return {AppDirName, "The application folder (as for kinetrum).", "DIR"};
}

QString app::appDir(const QCommandLineParser &parser)
{
    if (parser.isSet(AppDirName))
        return parser.value(AppDirName);
    // A variable that is set but empty counts as not set.
    const QString fromEnvironment = qEnvironmentVariable("KINETRUM_APP_DIR");
    return fromEnvironment.isEmpty() ? QCoreApplication::applicationDirPath() : fromEnvironment;
}

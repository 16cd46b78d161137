#pragma once

#include <QString>

class QCommandLineOption;
class QCommandLineParser;
class QTextStream;

namespace app {

// The tools' exit statuses beside 0.
constexpr int Failed = 1;
constexpr int BadUsage = 2;

// Standard output.
QTextStream &out();
// The message on standard error after the program's name; returns exitCode.
int complain(int exitCode, QString message);

// The first lines of every tool's --help: whom it is for.
inline constexpr char ForTheAdministrator[] =
    "For the club's administrator, who holds the file rights of the application folder: no\n"
    "operator logs on here, so the desk's levels (\"기능제한\") do not apply.\n";

QCommandLineOption appDirOption();
// As the application finds it: --app-dir, else KINETRUM_APP_DIR, else the program's folder.
QString appDir(const QCommandLineParser &parser);

} // namespace app

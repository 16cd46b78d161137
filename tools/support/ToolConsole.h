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

QCommandLineOption appDirOption();
// As the application finds it: --app-dir, else KINETRUM_APP_DIR, else the program's folder.
QString appDir(const QCommandLineParser &parser);

} // namespace app

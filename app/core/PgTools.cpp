/*
 * Builds the connection options for PostgreSQL's client programs and runs such a program to its
 * end while the caller stays informed. run() polls the process, collects its output and turns a
 * failed start, a crash or a non-zero exit code into an error text.
 */
#include "app/core/PgTools.h"

#include "app/core/DatabaseAlias.h"

#include <QProcess>

using namespace app;

namespace {
constexpr int PollMs = 100;
} // namespace

QStringList PgTools::connectionArguments(const DatabaseAlias &alias)
{
    // With this option a program that lacks a password fails instead of waiting for input nobody
    // can give.
    QStringList arguments{"--no-password"};
    if (!alias.host.isEmpty())
        arguments << "--host=" + alias.host;
    if (alias.port > 0)
        arguments << QString("--port=%1").arg(alias.port);
    if (!alias.user.isEmpty())
        arguments << "--username=" + alias.user;
    if (!alias.database.isEmpty())
        arguments << "--dbname=" + alias.database;
    return arguments;
}

bool PgTools::run(const QString &program, const QStringList &arguments, const DatabaseAlias &alias,
                  QByteArray *output, QString *error, const std::function<void()> &waiting)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The service has no option in connectionArguments, so libpq gets it from the environment,
    // added to a copy of the system's own.
    if (!alias.service.isEmpty())
        environment.insert("PGSERVICE", alias.service);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        *error = QString("%1 프로그램을 실행할 수 없습니다. postgresql-client 패키지가 설치되어 있는지 "
                         "확인하세요.\r%2")
                     .arg(program, process.errorString());
        return false;
    }
    while (!process.waitForFinished(PollMs)) {
        // waitForFinished also returns false when the process is no longer running, so the state
        // tells that from a mere timeout.
        if (process.state() == QProcess::NotRunning)
            break;
        if (output)
            output->append(process.readAllStandardOutput());
        if (waiting)
            waiting();
    }
    // Picks up what arrived after the last poll; output is appended to, not cleared first.
    if (output)
        output->append(process.readAllStandardOutput());
    // A crashed program's exit code means nothing, so both conditions must hold.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    const QString message = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    *error = QString("%1 이(가) 실패했습니다.\r%2")
                 .arg(program, message.isEmpty() ? process.errorString() : message);
    return false;
}

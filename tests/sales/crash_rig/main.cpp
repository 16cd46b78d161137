// The crash rig: `prepare DIR` makes a small club, `work DIR SEED [ACTIONS]`
// saves and deletes money at random until killed (or ACTIONS are done), and
// `check DIR` says whether every member's totals agree with their rows.
#include "RigClub.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString mode = args.value(0);
    if (args.size() < 2 || (mode != "prepare" && mode != "work" && mode != "check")) {
        err << "usage: kinetrum_crash_rig prepare|work|check APPDIR [SEED [ACTIONS]]" << Qt::endl;
        return 2;
    }
    if (mode == "prepare") {
        const QString error = rig::prepareClub(args[1]);
        if (!error.isEmpty())
            err << error << Qt::endl;
        return error.isEmpty() ? 0 : 1;
    }
    if (mode == "work") {
        const QString error =
            rig::workOnClub(args[1], args.value(2).toUInt(), args.value(3, "-1").toLongLong());
        if (!error.isEmpty())
            err << error << Qt::endl;
        return error.isEmpty() ? 0 : 1;
    }
    QString summary;
    const QStringList faults = rig::checkClub(args[1], &summary);
    for (const QString &fault : faults)
        out << fault << Qt::endl;
    out << summary << Qt::endl;
    return faults.isEmpty() ? 0 : 1;
}

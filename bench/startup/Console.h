#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTextStream>

// Where a benchmark prints its figures.
inline QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Says why the program stops, under its own name; the exit code to return.
inline int fail(const QString &message)
{
    QTextStream(stderr) << QCoreApplication::applicationName() << ": " << message << Qt::endl;
    return 1;
}

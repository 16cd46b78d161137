#include "tests/support/PdfText.h"

#include <QProcess>

QStringList pdfPages(const QString &pdf)
{
    QProcess run;
    run.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    if (!run.waitForFinished() || run.exitCode() != 0)
        return {};
    // The Nanum fonts give control characters the blank's glyph, and Qt's PDF
    // names a glyph by its first character: a blank reads back as U+0001.
    QString text = QString::fromUtf8(run.readAllStandardOutput()).replace(QChar(1), ' ');
    // Each page ends with a form feed.
    QStringList pages = text.split('\f');
    pages.removeLast();
    return pages;
}

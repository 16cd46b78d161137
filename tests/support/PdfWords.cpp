/*
 * Runs pdftotext with -bbox and reads its markup as a stream. Each page element opens a new list
 * and the words that follow join it, so a page without words keeps its place as an empty list.
 */
#include "tests/support/PdfWords.h"

#include <QProcess>
#include <QXmlStreamReader>

QList<QList<PdfWord>> pdfWords(const QString &pdf)
{
    QProcess run;
    run.start("pdftotext", {"-bbox", "-enc", "UTF-8", pdf, "-"});
    if (!run.waitForFinished() || run.exitCode() != 0)
        return {};
    // A blank of the Nanum fonts reads back as U+0001 (see PdfText.cpp), which
    // XML does not allow.
    QXmlStreamReader xml(run.readAllStandardOutput().replace('\x01', ' '));
    // A PDF point is 1/72 inch: 72 points become 25.4 mm.
    const double mmPerPoint = 25.4 / 72;
    QList<QList<PdfWord>> pages;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            pages.append(QList<PdfWord>());
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            const auto at = [&](const char *name) {
                return xml.attributes().value(QLatin1String(name)).toDouble() * mmPerPoint;
            };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            // box is computed beforehand because readElementText moves the reader past the start
            // tag and its attributes.
            pages.last().append({xml.readElementText().trimmed(), box});
        }
    }
    return pages;
}

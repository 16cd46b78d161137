#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// A word printed on a PDF page and the box it takes, in millimetres from the
// page's top-left corner.
struct PdfWord
{
    QString text;
    QRectF mm;
};

// The words of each page as `pdftotext -bbox` finds them; empty when the file
// cannot be read.
QList<QList<PdfWord>> pdfWords(const QString &pdf);

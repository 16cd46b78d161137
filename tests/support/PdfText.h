#pragma once

#include <QStringList>

// The text of each page of a PDF file as `pdftotext -layout` lays it out;
// empty when the file cannot be read.
QStringList pdfPages(const QString &pdf);

#pragma once

class QPagedPaintDevice;
class QString;
class QTableView;
class QWidget;

namespace app {

// A grid on paper as the operator sees it: the title, the line "출력일 : "
// with today's date, then every row in the visible columns, in their order and
// with their captions and shown texts, fitted to the width of an A4 page in
// portrait (a text too long for its cell cut with "…", as the grid cuts it);
// the captions on every page and "Page. N" at each page's foot. Rows the grid
// has not fetched yet are fetched as the pages are printed.

// Shows it in the print preview, from which the operator prints; false with
// the reason when the rows cannot be read.
bool previewGrid(QWidget *parent, QTableView *grid, const QString &title, QString *error);

// Prints it onto a printer or a PDF file.
bool printGrid(QPagedPaintDevice *device, QTableView *grid, const QString &title, int *pages, QString *error);

} // namespace app

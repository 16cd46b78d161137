#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace app {

// The one report painter: bands of texts, lines and boxes placed in
// millimetres, printed page by page as the rows are read, on any printer or
// PDF file, or shown in the print preview.

struct ReportFont
{
    QString family = "굴림";
    double points = 9;
    bool bold = false;
    bool underline = false;
};

enum class LineStyle
{
    Solid,
    Dotted,
    Dashed
};

// What a band draws, in millimetres from its top-left corner (the page's
// margin), in the order added: a fill first, then what goes on it.
struct Band
{
    struct Mark
    {
        enum class Kind
        {
            Text,
            Line,
            Frame,
            Fill,
            Drawing
        };
        Kind kind = Kind::Text;
        QRectF rect = {}; // a line runs from its top-left to its bottom-right corner
        QString text = {};
        ReportFont font = {};
        Qt::Alignment align = Qt::AlignLeft;
        LineStyle style = LineStyle::Solid;
        QColor color = {};
        // A drawing's painting, given its rectangle in the device's dots.
        std::function<void(QPainter &painter, const QRectF &target)> paint = {};
    };

    double height = 0;
    QList<Mark> marks = {};

    // One line of text in its rectangle, centred vertically and cut at its edges.
    Band &text(const QRectF &mm, const QString &text, const ReportFont &font = {},
               Qt::Alignment align = Qt::AlignLeft);
    Band &line(double x1, double y1, double x2, double y2, LineStyle style = LineStyle::Solid);
    Band &frame(const QRectF &mm, LineStyle style = LineStyle::Solid);
    Band &fill(const QRectF &mm, const QColor &color);
    // Whatever the painting draws in its rectangle (a chart, a picture).
    Band &drawing(const QRectF &mm, std::function<void(QPainter &painter, const QRectF &target)> paint);
};

// The running state a band is made with.
struct ReportState
{
    QDateTime printed = {}; // when this printing began
    int page = 0;           // the page being printed, from 1
    qint64 rows = 0;        // detail rows so far, the current one included
};

using BandMaker = std::function<Band(const ReportState &state)>;

// A report: its paper, its rows and its bands; a band left empty is not
// printed. Every band is made once, in print order, so a report keeps its
// counters and sums in what its makers share. The group footer is made
// after the next row was read: it shows what the group gathered.
struct BandReport
{
    QString name = {};
    QSizeF paperMm = {210, 297}; // A4
    bool landscape = false;
    QMarginsF marginsMm = {10, 10, 10, 10};

    // Before each printing (a preview prints again when its setup changes):
    // reads the rows afresh and clears what the bands gather.
    std::function<bool(QString *error)> start = {};
    // The next row; false after the last one, or with the reason in *error.
    std::function<bool(QString *error)> nextRow = {};
    // The current row's group; empty when the report has no groups.
    std::function<QVariant()> groupKey = {};

    BandMaker title = {};        // first page, under the page header
    BandMaker pageHeader = {};   // every page
    BandMaker columnHeader = {}; // every page, under the page header and title
    BandMaker groupHeader = {};  // kept on the page of its group's first row
    BandMaker detail = {};
    BandMaker groupFooter = {};
    BandMaker summary = {};    // after the last row, on a new page when it does not fit
    BandMaker pageFooter = {}; // every page, at its foot

    // Page columns (labels): the bands under the column header fill the first
    // column down, then the next one, each columnWidthMm right of the one before.
    int columns = 1;
    double columnWidthMm = 0;
};

// Prints the report onto the device (a printer, or a PDF file); false with the
// reason when the rows cannot be read or the device fails.
bool printReport(QPagedPaintDevice *device, const BandReport &report, int *pages, QString *error);

// The print preview, maximised and fitted to the page, from which the
// operator prints or saves a PDF; returns when it is closed.
bool previewReport(QWidget *parent, const BandReport &report, QString *error);

} // namespace app

#include "app/ui/GridPrint.h"

#include "app/ui/BandReport.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <memory>

namespace app {

namespace {

// The grid printer's margins are 0.5 in its units; as millimetres no printer
// reaches that close to the edge, so they are read as 0.5 cm.
const QMarginsF MarginsMm{5, 10, 5, 5};
const double WidthMm = 210 - 5 - 5;
const ReportFont Body{"굴림", 9};
const ReportFont TitleFont{"굴림", 14, true};
const ReportFont FooterFont{"Arial", 9}; // 12 px
const double PaddingMm = 0.8;
const QColor HeaderFill(224, 224, 224);

// The height of one line of the font, in millimetres.
double lineHeightMm(const ReportFont &font)
{
    QImage fine(1, 1, QImage::Format_Mono);
    const int dotsPerMetre = 1200 * 10000 / 254;
    fine.setDotsPerMeterX(dotsPerMetre);
    fine.setDotsPerMeterY(dotsPerMetre);
    QFont qfont(font.family);
    qfont.setPointSizeF(font.points);
    qfont.setBold(font.bold);
    return QFontMetricsF(qfont, &fine).height() * 1000 / dotsPerMetre;
}

struct PrintColumn
{
    int logical = 0;
    double left = 0;
    double width = 0;
};

// The visible columns in the order shown, their grid widths scaled so that
// together they fill the page's width.
QList<PrintColumn> printColumns(const QTableView *grid)
{
    const QHeaderView *header = grid->horizontalHeader();
    QList<PrintColumn> columns;
    double total = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (grid->isColumnHidden(logical))
            continue;
        const double width = std::max(1, header->sectionSize(logical));
        columns.append({logical, total, width});
        total += width;
    }
    for (PrintColumn &column : columns) {
        column.left *= WidthMm / total;
        column.width *= WidthMm / total;
    }
    return columns;
}

QRectF inside(const PrintColumn &column, double height)
{
    return {column.left + PaddingMm, 0, column.width - 2 * PaddingMm, height};
}

BandReport gridReport(QTableView *grid, const QString &title)
{
    struct Reading
    {
        int row = -1;
    };
    const auto reading = std::make_shared<Reading>();
    QAbstractItemModel *model = grid->model();
    const QList<PrintColumn> columns = printColumns(grid);
    const double rowHeight = lineHeightMm(Body) + 2 * PaddingMm;

    BandReport report;
    report.name = title;
    report.marginsMm = MarginsMm;
    report.start = [=](QString *) {
        reading->row = -1;
        return true;
    };
    // A query model reads its rows a block at a time: the next block when the
    // pages reach it.
    report.nextRow = [=](QString *) {
        if (!model)
            return false;
        if (++reading->row >= model->rowCount() && model->canFetchMore({}))
            model->fetchMore({});
        return reading->row < model->rowCount();
    };
    report.title = [=](const ReportState &state) {
        const double titleHeight = lineHeightMm(TitleFont);
        const double lineHeight = lineHeightMm(Body);
        Band band{titleHeight + lineHeight + 3};
        band.text({0, 0, WidthMm, titleHeight}, title, TitleFont, Qt::AlignHCenter)
            .text({0, titleHeight + 1, WidthMm, lineHeight},
                  "출력일 : " + state.printed.date().toString(Qt::ISODate), Body);
        return band;
    };
    report.columnHeader = [=](const ReportState &) {
        Band band{rowHeight};
        band.fill({0, 0, WidthMm, rowHeight}, HeaderFill);
        for (const PrintColumn &column : columns)
            band.frame({column.left, 0, column.width, rowHeight})
                .text(inside(column, rowHeight), model->headerData(column.logical, Qt::Horizontal).toString(),
                      Body, Qt::AlignHCenter);
        return band;
    };
    report.detail = [=](const ReportState &) {
        Band band{rowHeight};
        for (const PrintColumn &column : columns) {
            const QModelIndex index = model->index(reading->row, column.logical);
            const auto align = Qt::Alignment(model->data(index, Qt::TextAlignmentRole).toInt());
            band.frame({column.left, 0, column.width, rowHeight})
                .text(inside(column, rowHeight), model->data(index).toString(), Body,
                      align & Qt::AlignHorizontal_Mask ? align & Qt::AlignHorizontal_Mask : Qt::AlignLeft);
        }
        return band;
    };
    report.pageFooter = [](const ReportState &state) {
        Band band{8};
        band.text({0, 2, WidthMm, 6}, QString("Page. %1").arg(state.page), FooterFont, Qt::AlignHCenter);
        return band;
    };
    return report;
}

} // namespace

bool previewGrid(QWidget *parent, QTableView *grid, const QString &title, QString *error)
{
    return previewReport(parent, gridReport(grid, title), error);
}

bool printGrid(QPagedPaintDevice *device, QTableView *grid, const QString &title, int *pages, QString *error)
{
    return printReport(device, gridReport(grid, title), pages, error);
}

} // namespace app

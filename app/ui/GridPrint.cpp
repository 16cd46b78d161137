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

// A font's measures in millimetres, taken at a printer's resolution.
class FontMeasure
{
public:
    explicit FontMeasure(const ReportFont &font) : m_metrics(qfont(font), fineDevice()) {}

    double lineHeight() const { return m_metrics.height() / DotsPerMm; }
    // As the grid shows a text too long for its cell: cut, with "…" at its end.
    QString fitted(const QString &text, double widthMm) const
    {
        return m_metrics.elidedText(text, Qt::ElideRight, widthMm * DotsPerMm);
    }

private:
    static constexpr double DotsPerMm = 1200 / 25.4;

    static QFont qfont(const ReportFont &font)
    {
        QFont qfont(font.family);
        qfont.setPointSizeF(font.points);
        qfont.setBold(font.bold);
        return qfont;
    }
    static const QImage *fineDevice()
    {
        static const QImage device = [] {
            QImage image(1, 1, QImage::Format_Mono);
            image.setDotsPerMeterX(qRound(DotsPerMm * 1000));
            image.setDotsPerMeterY(qRound(DotsPerMm * 1000));
            return image;
        }();
        return &device;
    }

    QFontMetricsF m_metrics;
};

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

// A row's rules: the line under it and one at each column's edge. Lines, not
// a frame per cell: a long grid's pages stay small.
Band ruledRow(const QList<PrintColumn> &columns, double height)
{
    Band band{height};
    band.line(0, height, WidthMm, height);
    band.line(0, 0, 0, height);
    for (const PrintColumn &column : columns)
        band.line(column.left + column.width, 0, column.left + column.width, height);
    return band;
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
    const auto body = std::make_shared<FontMeasure>(Body);
    const double rowHeight = body->lineHeight() + 2 * PaddingMm;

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
        const double titleHeight = FontMeasure(TitleFont).lineHeight();
        const double lineHeight = body->lineHeight();
        Band band{titleHeight + lineHeight + 3};
        band.text({0, 0, WidthMm, titleHeight}, title, TitleFont, Qt::AlignHCenter)
            .text({0, titleHeight + 1, WidthMm, lineHeight},
                  "출력일 : " + state.printed.date().toString(Qt::ISODate), Body);
        return band;
    };
    report.columnHeader = [=](const ReportState &) {
        Band band = ruledRow(columns, rowHeight);
        band.marks.prepend({Band::Mark::Kind::Fill, {0, 0, WidthMm, rowHeight}, {}, {}, {}, {}, HeaderFill});
        band.line(0, 0, WidthMm, 0);
        for (const PrintColumn &column : columns)
            band.text(inside(column, rowHeight),
                      body->fitted(model->headerData(column.logical, Qt::Horizontal).toString(),
                                   inside(column, rowHeight).width()),
                      Body, Qt::AlignHCenter);
        return band;
    };
    report.detail = [=](const ReportState &) {
        Band band = ruledRow(columns, rowHeight);
        for (const PrintColumn &column : columns) {
            const QModelIndex index = model->index(reading->row, column.logical);
            const QString text = model->data(index).toString();
            if (text.isEmpty())
                continue;
            const auto align = Qt::Alignment(model->data(index, Qt::TextAlignmentRole).toInt());
            const QRectF cell = inside(column, rowHeight);
            band.text(cell, body->fitted(text, cell.width()), Body,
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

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
// The grid is shrunk whole to fit the page, down to this size; a wider grid is cut.
const double SmallestPoints = 3;
const double WidestTextMm = 50;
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
    double width(const QString &text) const { return m_metrics.horizontalAdvance(text) / DotsPerMm; }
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

struct PrintLayout
{
    QList<PrintColumn> columns;
    ReportFont font = Body;
    double padding = PaddingMm;
};

// Each visible column, in the order shown, as wide as its caption and the
// widest of the first rows (a long address is cut, as on screen), then the
// whole grid scaled to the page's width: a grid wider than the page shrinks,
// font and all, so that every column shows.
PrintLayout printLayout(const QTableView *grid)
{
    constexpr int SampledRows = 200;
    const QAbstractItemModel *model = grid->model();
    const QHeaderView *header = grid->horizontalHeader();
    const FontMeasure measure(Body);
    const int rows = std::min(model->rowCount(), SampledRows);
    PrintLayout layout;
    double total = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (grid->isColumnHidden(logical))
            continue;
        double width = measure.width(model->headerData(logical, Qt::Horizontal).toString());
        for (int row = 0; row < rows; ++row)
            width = std::max(width, measure.width(model->index(row, logical).data().toString()));
        width = std::min(width, WidestTextMm) + 2 * PaddingMm;
        layout.columns.append({logical, total, width});
        total += width;
    }
    if (total <= 0)
        return layout;
    const double scale = WidthMm / total;
    if (scale < 1) {
        layout.font.points = std::max(SmallestPoints, Body.points * scale);
        layout.padding = PaddingMm * scale;
    }
    for (PrintColumn &column : layout.columns) {
        column.left *= scale;
        column.width *= scale;
    }
    return layout;
}

QRectF inside(const PrintColumn &column, double height, double padding)
{
    return {column.left + padding, 0, column.width - 2 * padding, height};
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
    const PrintLayout layout = printLayout(grid);
    const QList<PrintColumn> columns = layout.columns;
    const ReportFont font = layout.font;
    const double padding = layout.padding;
    const auto body = std::make_shared<FontMeasure>(font);
    const double rowHeight = body->lineHeight() + 2 * padding;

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
        const double lineHeight = FontMeasure(Body).lineHeight();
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
            band.text(inside(column, rowHeight, padding),
                      body->fitted(model->headerData(column.logical, Qt::Horizontal).toString(),
                                   inside(column, rowHeight, padding).width()),
                      font, Qt::AlignHCenter);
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
            const QRectF cell = inside(column, rowHeight, padding);
            band.text(cell, body->fitted(text, cell.width()), font,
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

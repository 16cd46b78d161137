/*
 * Lays out reports made of bands and paints them on a printer, a PDF or the preview. printReport()
 * pulls the rows one by one, has the report's makers build a Band for each, and hands these to
 * PagePrinter, which tracks the position, breaks columns and pages, and turns millimetres into
 * dots. previewReport() calls printReport() again each time the dialog asks for pages. The makers
 * share one ReportState, so the order in which bands are made matters.
 */
#include "app/ui/BandReport.h"

#include "app/core/Clock.h"

#include <QAction>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

namespace app {

// Like the other adders, it returns the band for chaining and leaves height alone: the maker must
// set height itself, or the next band is drawn on top.
Band &Band::text(const QRectF &mm, const QString &text, const ReportFont &font, Qt::Alignment align)
{
    marks.append({Mark::Kind::Text, mm, text, font, align});
    return *this;
}

Band &Band::line(double x1, double y1, double x2, double y2, LineStyle style)
{
    // The rectangle keeps a negative width or height, so a line from x 10 to x 5 still ends at 5.
    marks.append({Mark::Kind::Line, QRectF(QPointF(x1, y1), QPointF(x2, y2)), {}, {}, {}, style});
    return *this;
}

Band &Band::frame(const QRectF &mm, LineStyle style)
{
    marks.append({Mark::Kind::Frame, mm, {}, {}, {}, style});
    return *this;
}

Band &Band::fill(const QRectF &mm, const QColor &color)
{
    marks.append({Mark::Kind::Fill, mm, {}, {}, {}, {}, color});
    return *this;
}

Band &Band::drawing(const QRectF &mm, std::function<void(QPainter &painter, const QRectF &target)> paint)
{
    marks.append({Mark::Kind::Drawing, mm, {}, {}, {}, {}, {}, std::move(paint)});
    return *this;
}

namespace {

constexpr double MmPerInch = 25.4;
constexpr double LineWidthMm = 0.2;
constexpr double FitTolerance = 1e-6; // mm; sums of band heights are not exact

bool sameFont(const ReportFont &a, const ReportFont &b)
{
    return a.family == b.family && a.points == b.points && a.bold == b.bold && a.underline == b.underline;
}

// One printing of a report: where the next band goes, and the pages so far.
class PagePrinter
{
public:
    // Starts page 1 at once, so page header, title, column header and page footer are made before
    // the first row is read. The device must already have its page layout, since the page height
    // is taken from it.
    PagePrinter(QPainter &painter, QPagedPaintDevice &device, const BandReport &report)
        : m_painter(painter), m_device(device), m_report(report), m_dotsX(device.logicalDpiX() / MmPerInch),
          m_dotsY(device.logicalDpiY() / MmPerInch),
          m_pageHeight(device.pageLayout().paintRect(QPageLayout::Millimeter).height())
    {
        m_state.printed = Clock::now();
        m_state.page = 1;
        beginPage();
    }

    ReportState &state() { return m_state; }
    bool failed() const { return m_failed; }

    // A maker left empty yields a band of height 0 with no marks, which takes no room.
    Band make(const BandMaker &maker) const { return maker ? maker(m_state) : Band{}; }

    // Bands that stay together go in the next column or on the next page when
    // they do not fit in this one; in a column that holds nothing else they
    // are printed anyway.
    void place(const QList<Band> &bands)
    {
        double height = 0;
        for (const Band &band : bands)
            height += band.height;
        // With the body ending at 270 mm and m_y at 262, a header of 6 and a row of 5 reach 273
        // and move on together. The test on m_bodyTop keeps a band taller than the body from
        // causing one empty page after another.
        if (m_y + height > m_bodyBottom + FitTolerance && m_y > m_bodyTop)
            nextColumn();
        for (const Band &band : bands)
            draw(band);
    }

    void endPage()
    {
        // The last band may stand in a later column, but the footer starts at the left margin.
        m_x = 0;
        m_y = m_bodyBottom;
        draw(m_footer);
    }

private:
    void beginPage()
    {
        m_x = 0;
        m_y = 0;
        m_column = 0;
        draw(make(m_report.pageHeader));
        if (m_state.page == 1)
            draw(make(m_report.title));
        draw(make(m_report.columnHeader));
        // Later columns start here, under the headers, which are drawn once for the page.
        m_bodyTop = m_y;
        // Made now although drawn last, because its height sets where the body ends: 277 mm of
        // page less a 7 mm footer gives 270. It therefore cannot show sums gathered on its own
        // page.
        m_footer = make(m_report.pageFooter);
        m_bodyBottom = m_pageHeight - m_footer.height;
    }

    void nextColumn()
    {
        // With 3 columns of 70 mm, x goes 0, 70, 140, then a new page follows. With 1 column every
        // call is a page break.
        if (++m_column < m_report.columns) {
            m_x = m_column * m_report.columnWidthMm;
            m_y = m_bodyTop;
            return;
        }
        endPage();
        if (!m_device.newPage())
            m_failed = true;
        ++m_state.page;
        beginPage();
    }

    QRectF dots(const QRectF &mm) const
    {
        // The two directions are scaled apart, as a device's resolution may differ between them.
        // At 600 dpi, 10 mm is about 236 dots.
        return {(m_x + mm.x()) * m_dotsX, (m_y + mm.y()) * m_dotsY, mm.width() * m_dotsX,
                mm.height() * m_dotsY};
    }

    void usePen(LineStyle style)
    {
        // Indexed by LineStyle, so the order must match that enum.
        static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DotLine, Qt::DashLine};
        QPen pen(Qt::black, LineWidthMm * m_dotsY, styles[int(style)]);
        // Qt's default square cap would lengthen each line by half its width at both ends.
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
    }

    void useFont(const ReportFont &font)
    {
        // Skips setting a font the painter already has. This relies on draw() restoring the
        // painter after a Drawing mark, or m_font would no longer match it.
        if (m_fontSet && sameFont(font, m_font))
            return;
        QFont qfont(font.family);
        qfont.setPointSizeF(font.points);
        qfont.setBold(font.bold);
        qfont.setUnderline(font.underline);
        m_painter.setFont(qfont);
        m_font = font;
        m_fontSet = true;
    }

    void draw(const Band &band)
    {
        for (const Band::Mark &mark : band.marks) {
            const QRectF rect = dots(mark.rect);
            switch (mark.kind) {
            case Band::Mark::Kind::Text:
                useFont(mark.font);
                m_painter.setPen(Qt::black);
                m_painter.drawText(rect, int(mark.align | Qt::AlignVCenter), mark.text);
                break;
            case Band::Mark::Kind::Line:
                usePen(mark.style);
                m_painter.drawLine(rect.topLeft(), rect.bottomRight());
                break;
            case Band::Mark::Kind::Frame:
                usePen(mark.style);
                m_painter.setBrush(Qt::NoBrush);
                m_painter.drawRect(rect);
                break;
            case Band::Mark::Kind::Fill: m_painter.fillRect(rect, mark.color); break;
            case Band::Mark::Kind::Drawing:
                // Whatever the painting sets on the painter stays with it.
                m_painter.save();
                mark.paint(m_painter, rect);
                m_painter.restore();
                break;
            }
        }
        // The position moves by the declared height, whatever the marks cover.
        m_y += band.height;
    }

    QPainter &m_painter;
    QPagedPaintDevice &m_device;
    const BandReport &m_report;
    const double m_dotsX;
    const double m_dotsY;
    const double m_pageHeight;
    ReportState m_state;
    // The current page's footer, kept from beginPage() until endPage().
    Band m_footer;
    int m_column = 0;
    double m_x = 0;
    double m_y = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    ReportFont m_font;
    bool m_fontSet = false;
    bool m_failed = false;
};

const QString PrintFailed = "인쇄 작업이 실패했습니다.";

} // namespace

// Prints the rows with their group bands, then the summary, which also appears when there are no
// rows. error must not be null; pages may be, and is set only on success.
bool printReport(QPagedPaintDevice *device, const BandReport &report, int *pages, QString *error)
{
    // A printer that cannot take these margins keeps its own.
    device->setPageLayout(QPageLayout(QPageSize(report.paperMm, QPageSize::Millimeter),
                                      report.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      report.marginsMm, QPageLayout::Millimeter));
    // Done before the painter opens the device, so a failed start prints nothing.
    if (report.start && !report.start(error))
        return false;
    QPainter painter;
    if (!painter.begin(device)) {
        *error = "프린터를 열 수 없습니다.";
        return false;
    }
    PagePrinter printer(painter, *device, report);
    ReportState &state = printer.state();
    QString readError;
    bool hasRow = report.nextRow && report.nextRow(&readError);
    const bool grouped = bool(report.groupKey);
    bool groupOpen = false;
    QVariant group;
    while (hasRow) {
        if (grouped && !groupOpen) {
            group = report.groupKey();
            groupOpen = true;
            // Made before the row is counted, so a group header sees the rows before its own. Both
            // bands go into one place() call, which keeps the header with its first row.
            const Band header = printer.make(report.groupHeader);
            ++state.rows;
            printer.place({header, printer.make(report.detail)});
        } else {
            ++state.rows;
            printer.place({printer.make(report.detail)});
        }
        hasRow = report.nextRow(&readError);
        // Leaves before the group footer, and the summary is skipped too, so no totals are printed
        // from incomplete rows.
        if (!readError.isEmpty())
            break;
        // Keys A, A, B print header A, two rows, footer A, header B, one row, footer B. hasRow is
        // tested first, since after the last row there is no key to ask for.
        if (grouped && (!hasRow || report.groupKey() != group)) {
            printer.place({printer.make(report.groupFooter)});
            groupOpen = false;
        }
    }
    if (readError.isEmpty())
        printer.place({printer.make(report.summary)});
    // Closes the last page, which no page break does; it runs after a read error as well.
    printer.endPage();
    const bool ended = painter.end();
    if (!readError.isEmpty()) {
        *error = readError;
        return false;
    }
    // Only a QPrinter has a state to ask; for other devices the cast gives null and the test is
    // skipped.
    const auto *asPrinter = dynamic_cast<const QPrinter *>(device);
    if (!ended || printer.failed() || (asPrinter && asPrinter->printerState() == QPrinter::Error)) {
        *error = PrintFailed;
        return false;
    }
    if (pages)
        *pages = state.page;
    return true;
}

bool previewReport(QWidget *parent, const BandReport &report, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.name);
    QPrintPreviewDialog dialog(&printer, parent);
    QString failure;
    // May run several times while the dialog is open; failure outlives these calls and is read
    // after exec().
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        if (!printReport(target, report, nullptr, &failure))
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
    });
    // Through the dialog's own action, so its tool bar shows the fit it has.
    if (auto *fitPage = dialog.findChild<QAction *>("fitPageAction"))
        fitPage->trigger();
    // The whole screen even where no window manager maximises.
    dialog.setGeometry(dialog.screen()->availableGeometry());
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
    if (!failure.isEmpty()) {
        *error = failure;
        return false;
    }
    return true;
}

} // namespace app

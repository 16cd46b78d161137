/*
 * Puts an on-screen chart on paper, into a PDF or into a PNG. Printing, preview and PDF share one
 * page layout, built as a report with a title band and no rows, while the PNG is painted straight
 * from the view. saveChart asks for a path and format and hands over to the matching writer. Both
 * writers go through QSaveFile, so an existing file is replaced only once the new one is complete.
 */
#include "reports/ui/ChartOutput.h"

#include "app/ui/BandReport.h"
#include "app/ui/Msg.h"

#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStandardPaths>

using namespace app;

namespace reports {

namespace {

// Landscape A4 inside 10 mm margins.
constexpr double WidthMm = 277;
constexpr double TitleMm = 9;
constexpr double DateLineMm = 6;
// 9 + 6 + 165 makes 180 mm, within the 190 mm that landscape A4 leaves between its margins.
// Raising one height means checking this sum.
constexpr double ChartMm = 165;
const ReportFont TitleFont{"굴림", 14, true};
const ReportFont Body{"굴림", 9};

// Filters and Extensions run in step: the chosen index selects the extension, and index 0 means
// PNG in saveChart.
const QStringList Filters{"PNG 그림 (*.png)", "PDF 문서 (*.pdf)"};
const QStringList Extensions{"png", "pdf"};

// The report keeps the view's pointer and draws from it later, so the view must live until
// printing or preview is over.
BandReport chartReport(QChartView *view, const QString &title)
{
    BandReport report;
    report.name = title;
    report.landscape = true;
    // There are no detail rows; the title band carries the whole page.
    report.nextRow = [](QString *) { return false; };
    report.title = [=](const ReportState &state) {
        Band band{TitleMm + DateLineMm + ChartMm};
        band.text({0, 0, WidthMm, TitleMm}, title, TitleFont, Qt::AlignHCenter)
            .text({0, TitleMm, WidthMm, DateLineMm}, "출력일 : " + state.printed.date().toString(Qt::ISODate),
                  Body)
            .drawing({0, TitleMm + DateLineMm, WidthMm, ChartMm},
                     [view](QPainter &painter, const QRectF &target) {
                         view->render(&painter, target, {}, Qt::KeepAspectRatio);
                     });
        return band;
    };
    return report;
}

QString fileFailure(const QString &fileName, const QString &reason)
{
    return fileName + " 파일을 저장할 수 없습니다.\r\r" + reason;
}

} // namespace

bool printChart(QPagedPaintDevice *device, QChartView *view, const QString &title, QString *error)
{
    return printReport(device, chartReport(view, title), nullptr, error);
}

bool previewChart(QWidget *parent, QChartView *view, const QString &title, QString *error)
{
    return previewReport(parent, chartReport(view, title), error);
}

bool saveChartPicture(QChartView *view, const QString &fileName, QString *error)
{
    // A view of 600 x 400 gives an image of 1200 x 800. New image memory is undefined, hence the
    // white fill before painting.
    QImage image(view->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    view->render(&painter, QRectF(image.rect()), {}, Qt::KeepAspectRatio);
    // The painter must let go of the image before it is encoded.
    painter.end();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        *error = fileFailure(fileName, file.errorString());
        return false;
    }
    return true;
}

bool saveChartPdf(QChartView *view, const QString &title, const QString &fileName, QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = fileFailure(fileName, file.errorString());
        return false;
    }
    {
        // The block ends the writer's life before commit, because the PDF is finished when the
        // writer is destroyed. Returning early leaves the file uncommitted, which discards it.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setResolution(300);
        if (!printChart(&writer, view, title, error))
            return false;
    }
    if (!file.commit()) {
        *error = fileFailure(fileName, file.errorString());
        return false;
    }
    return true;
}

void saveChart(QWidget *parent, QChartView *view, const QString &title, const QString &fileStem)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = (QDir(documents).exists() ? documents : QDir::homePath()) + '/' + fileStem;
    int filter = 0;
    if (!Msg::chooseSaveFile(parent, "저장", Filters, &path, &filter) || filter < 0 ||
        filter >= Filters.size())
        return;
    const QString &extension = Extensions.at(filter);
    // "chart.PNG" stays as it is for a picture, while "chart.v2" becomes "chart.v2.png".
    if (QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) != 0)
        path += '.' + extension;
    QString error;
    const bool saved =
        filter == 0 ? saveChartPicture(view, path, &error) : saveChartPdf(view, title, path, &error);
    if (!saved)
        Msg::error(parent, error);
}

} // namespace reports

// Printing at a club's size: the member report's grid, every member in every
// column, and the mailing labels of 10,000 members, each written to a PDF
// file as the preview or a printer gets it. Only reads the club.
#include "app/core/AppFolders.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/SqlConnection.h"
#include "app/core/TDm.h"
#include "app/ui/Appearance.h"
#include "app/ui/BandReport.h"
#include "app/ui/GridPrint.h"
#include "bench/startup/Console.h"
#include "reports/core/ReportCatalogue.h"
#include "reports/ui/TFrmLabelPrint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace app;
using namespace reports;

namespace {

// Two PDF jobs run one after the other in a single process. The first draws a table view over an
// opened query through printGrid; the second clicks the label form's print button and catches the
// finished report in a replaced showReport. The connection has to be open and Dm set before the
// queries run. Both jobs end in a line of figures, and since peak memory does not fall, the
// labels' figure also contains what the grid needed.
const int Labels = 10000;

// Size is in decimal megabytes, so 2,500,000 bytes read as 2.5 MB, while the peak goes through
// megabytes(), which divides kilobytes by 1024.
QString pdfFigures(const QString &what, double ms, int pages, const QString &pdf)
{
    return QString("%1: %2 s, %3 pages, %4 MB, peak RSS %5")
        .arg(what)
        .arg(ms / 1000, 0, 'f', 1)
        .arg(pages)
        .arg(QFileInfo(pdf).size() / 1e6, 0, 'f', 1)
        .arg(megabytes(peakKb()));
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before the QApplication, which reads the variable when it is made. A platform
    // already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installAppearance(); // the reports' fonts
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0].startsWith('-'))
        return fail("usage: bench_report_print APPDIR   (a club made by kinetrum_make_club)");
    AppFolders::setAppDir(args[0]);
    QString error;
    if (!SqlConnection::open(TDm::ConnectionName, readDatabaseAlias("Quorvel2"), &error))
        return fail(error);
    TDm dm;
    Dm = &dm;
    QTemporaryDir output;
    out() << "back end: " << QSqlDatabase::database(TDm::ConnectionName).driverName() << Qt::endl;

    // Report 101 as the viewer shows it.
    dm.QrAnalyze->setSql(findReport(101)->sql);
    if (!dm.QrAnalyze->open())
        return fail(dm.QrAnalyze->lastError());
    QTableView grid;
    grid.setModel(dm.QrAnalyze->model());
    {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(output.filePath("grid.pdf"));
        int pages = 0;
        QElapsedTimer timer;
        // The query was opened before this point, so its opening is not part of the printing time.
        timer.start();
        if (!printGrid(&pdf, &grid, findReport(101)->title, &pages, &error))
            return fail(error);
        out() << pdfFigures(QString("grid of report 101, %1 rows x %2 columns")
                                .arg(grid.model()->rowCount())
                                .arg(grid.model()->columnCount()),
                            timer.nsecsElapsed() / 1e6, pages, pdf.outputFileName())
              << Qt::endl;
    }
    dm.QrAnalyze->close();

    // The order and limit are appended as text, so mailingSql has to end where an ORDER BY can
    // follow. A smaller club simply gives fewer labels.
    dm.DmQuery->setSql(findReport(101)->mailingSql + " ORDER BY Post1 LIMIT " + QString::number(Labels));
    if (!dm.DmQuery->open())
        return fail(dm.DmQuery->lastError());
    TFrmLabelPrint form(nullptr);
    int pages = 0;
    // Runs during the click below and leaves its page count in the captured variable, which the
    // figures read afterwards.
    form.showReport = [&](QWidget *, const BandReport &report, QString *failure) {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(output.filePath("labels.pdf"));
        return printReport(&pdf, report, &pages, failure);
    };
    QElapsedTimer timer;
    timer.start();
    form.btnPrn->click();
    out() << pdfFigures(QString("labels of %1 members").arg(form.Bar1->maximum() - 1),
                        timer.nsecsElapsed() / 1e6, pages, output.filePath("labels.pdf"))
          << Qt::endl;
    // The global pointer is cleared while dm still exists, so it does not outlast this local
    // object.
    Dm = nullptr;
    return 0;
}

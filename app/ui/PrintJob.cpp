/*
 * Prints texts at positions given in tenths of a millimetre, converting them to printer dots.
 * printOnDefaultPrinter finds the printer and names the job, then leaves the painting to
 * printPage; either one fills *error before returning false.
 */
#include "app/ui/PrintJob.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace app {

namespace {
constexpr double TenthsOfMmPerInch = 254.0;
}

bool printPage(QPrinter *printer, const QString &family, const QList<PageText> &texts, QString *error)
{
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(printer)) {
        *error = QString("프린터를 열 수 없습니다. (%1)").arg(printer->printerName());
        return false;
    }
    // At 600 dpi this is 600 / 254, about 2.36 dots per unit, so a left of 100 (10 mm) lands near
    // dot 236.
    const double dotsX = painter.device()->logicalDpiX() / TenthsOfMmPerInch;
    const double dotsY = painter.device()->logicalDpiY() / TenthsOfMmPerInch;
    for (const PageText &line : texts) {
        QFont font(family);
        // Qt accepts only pixel sizes above zero, hence the minimum of 1 for heights that round to
        // nothing.
        font.setPixelSize(std::max(1, qRound(line.height * dotsY)));
        painter.setFont(font);
        // A line's top is given; the painter writes on the baseline below it.
        const double ascent = QFontMetricsF(font, painter.device()).ascent();
        painter.drawText(QPointF(line.left * dotsX, line.top * dotsY + ascent), line.text);
    }
    // A job can still fail while it is being finished, so success is decided only after end().
    if (!painter.end() || printer->printerState() == QPrinter::Error) {
        *error = QString("인쇄 작업이 실패했습니다. (%1)").arg(printer->printerName());
        return false;
    }
    return true;
}

bool printOnDefaultPrinter(const QString &jobName, const QString &family, const QList<PageText> &texts,
                           QString *error)
{
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull()) {
        *error = "기본 프린터가 지정되어 있지 않습니다.";
        return false;
    }
    QPrinter printer(target, QPrinter::HighResolution);
    printer.setDocName(jobName);
    return printPage(&printer, family, texts, error);
}

} // namespace app

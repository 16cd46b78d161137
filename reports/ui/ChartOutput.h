#pragma once

class QChartView;
class QPagedPaintDevice;
class QString;
class QWidget;

namespace reports {

// A chart on a landscape A4 page under its title and "출력일 : ", as drawn
// on the screen (in lines and text, not pixels).
bool printChart(QPagedPaintDevice *device, QChartView *view, const QString &title, QString *error);
// The print preview, from which the operator prints.
bool previewChart(QWidget *parent, QChartView *view, const QString &title, QString *error);

// The chart as a PNG picture at twice its size on the screen.
bool saveChartPicture(QChartView *view, const QString &fileName, QString *error);
bool saveChartPdf(QChartView *view, const QString &title, const QString &fileName, QString *error);
// "저장": a PNG picture or a PDF page, to a file the operator names, offered
// as fileStem in the documents folder. Failures are told to the operator.
void saveChart(QWidget *parent, QChartView *view, const QString &title, const QString &fileStem);

} // namespace reports

#pragma once

#include <QWidget>

class QChart;
class QChartView;
class QPushButton;

namespace reports {

// One chart of the dashboard with its "출력" and "저장" buttons.
class ChartPanel : public QWidget
{
    Q_OBJECT
public:
    // fileStem: the name a saved file is offered under.
    ChartPanel(const QString &name, const QString &fileStem, QWidget *parent = nullptr);

    // Shows the chart in place of the one before, which is deleted.
    void setChart(QChart *chart);
    QChart *chart() const;
    QChartView *view() const { return m_view; }

    void btnPrintClick();
    void btnSaveClick();

    QPushButton *btnPrint = nullptr;
    QPushButton *btnSave = nullptr;

private:
    QString m_fileStem;
    QChartView *m_view = nullptr;
};

} // namespace reports

#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace reports {

class ChartPanel;

// "경영 현황": the owner's picture of the club in five charts, each printed
// or saved on its own.
class TFrmDashboard : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDashboard(QWidget *parent = nullptr);

    QComboBox *cboMonth = nullptr;
    QPushButton *btnClose = nullptr;
    ChartPanel *visitsPanel = nullptr;
    ChartPanel *takingsPanel = nullptr;
    ChartPanel *endingPanel = nullptr;
    ChartPanel *joinsPanel = nullptr;
    ChartPanel *debtorsPanel = nullptr;

private:
    void showFigures();
    void cboMonthChange(int index);
};

} // namespace reports

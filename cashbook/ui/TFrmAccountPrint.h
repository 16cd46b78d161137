#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace app {
class DateBox;
struct BandReport;
} // namespace app

namespace cashbook {

// "인쇄": one of the three cash-book reports over a period, shown in the
// print preview.
class TFrmAccountPrint : public QDialog
{
    Q_OBJECT
public:
    TFrmAccountPrint(QWidget *parent, const QString &from, const QString &to);

    QButtonGroup *rgReport = nullptr; // ids 1, 2, 3: the report of that number
    QRadioButton *rbCashBook = nullptr;
    QRadioButton *rbAccountTotals = nullptr;
    QRadioButton *rbLedger = nullptr;
    app::DateBox *sDate = nullptr;
    app::DateBox *eDate = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    // How "출력" shows the report: the print preview, or whatever a test puts here.
    std::function<bool(QWidget *parent, const app::BandReport &report, QString *error)> showReport;

    void btnOkClick();
    void btnCancelClick();
};

} // namespace cashbook

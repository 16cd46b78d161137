#pragma once

#include "cashbook/core/CashBook.h"

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace app {
class DataGrid;
class DateBox;
class QueryModel;
} // namespace app

namespace cashbook {

// "금전출납부": the entries of a period in book order with the period's sums;
// from here the operator adds, edits, deletes, recomputes, prints and exports.
class TFrmAccount : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAccount(QWidget *parent = nullptr);

    app::DateBox *sDate = nullptr;
    app::DateBox *eDate = nullptr;
    app::DataGrid *DBGrid1 = nullptr;
    QLabel *lblInpay = nullptr;
    QLabel *lblOutpay = nullptr;
    QLabel *lblDifference = nullptr;
    QFrame *pnlRefresh = nullptr;
    QProgressBar *barRefresh = nullptr;
    QPushButton *btnTerm = nullptr;
    QPushButton *btnGaejung = nullptr;
    QPushButton *btnReFresh = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnInsert = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnAcDelete = nullptr;
    QPushButton *FlatSpeedButton1 = nullptr;
    QPushButton *btnQuit = nullptr;

    void btnTermClick();
    void btnGaejungClick();
    void btnReFreshClick();
    void btnPrintClick();
    void btnInsertClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnAcDeleteClick();
    void FlatSpeedButton1Click();

private:
    // Lists the period again, on the row it was on where there is one.
    void listPeriod(int row = 0);
    // The current row's order of entry; 0 when the list is empty.
    qint64 currentNo2() const;
    // Runs an action that recomputes the book with the panel and its bar up;
    // a failure is told to the operator.
    void withPanel(const std::function<bool(const Progress &progress, QString *error)> &action);

    app::QueryModel *m_model = nullptr;
};

} // namespace cashbook

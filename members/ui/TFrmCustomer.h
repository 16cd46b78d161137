#pragma once

#include "app/ui/FieldBinder.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace app {
class DataGrid;
}

namespace members {

// "회원관리": the front desk's working surface — the member list with its
// counts, the chosen member's details, photo and history, and the buttons
// every per-member action starts from.
class TFrmCustomer : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCustomer(QWidget *parent = nullptr);

    QTabWidget *PageControl = nullptr;
    QTabWidget *DetailTabs = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblPeriod = nullptr;
    QLabel *lblCoupon = nullptr;
    QLabel *imgPhoto = nullptr;
    QCheckBox *chkCount = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnVisit = nullptr;
    QPushButton *btnTicket = nullptr;
    QPushButton *btnRegistry = nullptr;
    QPushButton *btnSale = nullptr;
    QPushButton *btnPayment = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnPhotoFile = nullptr;
    QPushButton *btnPhotoCam = nullptr;
    QPushButton *btnPhotoDelete = nullptr;
    app::DataGrid *DBGridCust = nullptr;
    app::DataGrid *DBGridVisit = nullptr;
    app::DataGrid *DBGridRegistry = nullptr;
    app::DataGrid *DBGridInout = nullptr;
    app::DataGrid *DBGridInout3 = nullptr;
    app::DataGrid *DBGridInout2 = nullptr;
    app::DataGrid *DBGridRacaUsed = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtGubun = nullptr;
    QLineEdit *edtTel1 = nullptr;
    QLineEdit *edtHandPhone = nullptr;
    QLineEdit *edtOutPay = nullptr;
    QLineEdit *edtMiPay = nullptr;
    QLineEdit *edtBonusJanPay = nullptr;
    QLineEdit *edtDamdang = nullptr;
    QLineEdit *edtJuso11 = nullptr;
    QLineEdit *edtJuso12 = nullptr;
    QLineEdit *edtIncount = nullptr;
    QLineEdit *edtJancount = nullptr;
    QLineEdit *edtStartDate = nullptr;
    QLineEdit *edtEndDate = nullptr;
    QLineEdit *edtRacaNo = nullptr;
    QLineEdit *edtYBirthDay = nullptr;
    QPlainTextEdit *memMemo = nullptr;
    QString WedgeBuffer;

    void FormActivate();
    void RefreshCounts();
    void LoadGridLayout();
    void SaveGridLayout();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnPhotoFileClick();
    void btnPhotoDeleteClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QWidget *buildMemberTab();
    QWidget *buildStatusLine();
    QWidget *buildDetails();
    void installGridKeys();
    void showMember();
    void deleteMember();
    void deleteVisit();
    void deleteRow(app::DataGrid *grid, const QString &question);
    QString currentPhotoPath() const;

    app::FieldBinder m_details;
};

} // namespace members

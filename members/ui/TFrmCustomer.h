#pragma once

#include "app/ui/FieldBinder.h"

#include <QDialog>

class DataGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "회원관리": the front desk's working surface — the member list with its
// counts, the chosen member's details, photo and history, and the buttons
// every per-member action starts from.
class TFrmCustomer : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCustomer(QWidget *parent = nullptr);

    QTabWidget *PageControl, *DetailTabs;
    QLabel *lblTotal, *lblPeriod, *lblCoupon, *imgPhoto;
    QCheckBox *chkCount;
    QPushButton *btnNew, *btnEdit, *btnDelete, *btnFind, *btnVisit, *btnTicket, *btnRegistry, *btnSale,
        *btnPayment, *btnClose, *btnPhotoFile, *btnPhotoCam, *btnPhotoDelete;
    DataGrid *DBGridCust, *DBGridVisit, *DBGridRegistry, *DBGridInout, *DBGridInout3, *DBGridInout2,
        *DBGridRacaUsed;
    QLineEdit *edtName, *edtGubun, *edtTel1, *edtHandPhone, *edtOutPay, *edtMiPay, *edtBonusJanPay,
        *edtDamdang, *edtJuso11, *edtJuso12, *edtIncount, *edtJancount, *edtStartDate, *edtEndDate,
        *edtRacaNo, *edtYBirthDay;
    QPlainTextEdit *memMemo;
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
    void deleteRow(DataGrid *grid, const QString &question);
    QString currentPhotoPath() const;

    FieldBinder m_details;
};

#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {
class DataGrid;
class DateBox;
class FreeQuery;
} // namespace app

namespace sales {

// "홀딩": the holds of one registration of the member shown. A new hold is
// typed into the boxes and put with "적용"; the selected hold of the list is
// shortened ("단축") or cancelled ("홀딩 취소", or Delete on the list). Each
// change is stored at once and the member screen follows it.
class TFrmHolding : public QDialog
{
    Q_OBJECT
public:
    // The current registration of the member shown; the operator is told when there is none.
    static void openCurrent(QWidget *parent);

    QLineEdit *edtMember = nullptr;
    QLineEdit *edtProgram = nullptr;
    QLineEdit *edtPeriod = nullptr;
    QLineEdit *edtLimit = nullptr;
    app::DateBox *dtFrom = nullptr;
    app::DateBox *dtTo = nullptr;
    QLabel *lblDays = nullptr;
    QLineEdit *edtReason = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnShorten = nullptr;
    QPushButton *btnCancelHold = nullptr;
    QPushButton *btnClose = nullptr;
    app::DataGrid *gridHolds = nullptr;

    void btnOkClick();
    void btnShortenClick();
    void btnCancelHoldClick();

private:
    TFrmHolding(qint64 registryNo, QWidget *parent);
    // The registration's period, the days used of the limit and its holds, as stored now.
    void showRegistration();
    void showDays();
    // After a change: the member screen reads the member again and stays on this registration.
    void followChange();
    // The hold selected in the list; 0, with the operator told, when there is none.
    qint64 selectedHold();

    qint64 m_registryNo = 0;
    app::FreeQuery *m_holds = nullptr;
};

} // namespace sales

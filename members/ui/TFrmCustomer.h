#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace app {
class DataGrid;
class DataTable;
} // namespace app

namespace attendance {
class LockerBankPage;
} // namespace attendance

namespace members {

class CardDesk;
class MemberDetailPanel;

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
    MemberDetailPanel *DetailPanel = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblPeriod = nullptr;
    QLabel *lblCoupon = nullptr;
    QLabel *lblReader = nullptr; // the card reader's trouble, at the bottom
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
    QPushButton *btnHolding = nullptr;
    QPushButton *btnClose = nullptr;
    app::DataGrid *DBGridCust = nullptr;
    app::DataGrid *DBGridVisit = nullptr;
    app::DataGrid *DBGridRegistry = nullptr;
    app::DataGrid *DBGridInout = nullptr;
    app::DataGrid *DBGridInout3 = nullptr;
    app::DataGrid *DBGridInout2 = nullptr;
    app::DataGrid *DBGridRacaUsed = nullptr;
    app::DataGrid *DBGridHolding = nullptr;
    attendance::LockerBankPage *ManLockers = nullptr;
    attendance::LockerBankPage *WomanLockers = nullptr;
    CardDesk *Cards = nullptr;

    void FormActivate();
    void RefreshCounts();
    void LoadGridLayout();
    void SaveGridLayout();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnFindClick();
    void btnTicketClick();
    void btnRegistryClick();
    void btnVisitClick();
    void btnSalesClick();
    void btnInPayClick();
    void btnHoldingClick();
    void btnPhotoFileClick();
    void btnPhotoCamClick();
    void btnPhotoDeleteClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    // One action of the status line: its button, its keys, what it runs and who may run it.
    struct Action
    {
        enum class Restriction
        {
            None,
            Disabled, // for a "기능제한" operator the button and its keys are disabled
            Refused, // for a "기능제한" operator "사용할 권한이 없습니다." where refusedOn holds
        };
        QPushButton **button = nullptr;
        QString caption;
        QString hint;
        QList<int> keys = {};
        std::function<void()> handler = nullptr;
        Restriction restriction = Restriction::None;
        std::function<bool()> refusedOn = nullptr; // everywhere when empty
    };

    QList<Action> actionTable();
    QWidget *buildMemberTab();
    QWidget *buildStatusLine();
    void installGridKeys();
    void pressVisit();
    void enableActions();
    void run(const Action &action);
    void showMember();
    void deleteMember();
    void deleteVisit();
    void deleteRow(app::DataGrid *grid, const QString &question);
    void deleteMoneyRow(app::DataTable *rows, const QString &question,
                        const std::function<bool(QString *)> &remove);
    QString currentPhotoPath() const;

    const QList<Action> m_actions;
};

} // namespace members

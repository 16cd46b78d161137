#pragma once

#include <QWidget>

#include <memory>

class QPushButton;
class QTableWidget;

namespace app {
class DataTable;
}

namespace attendance {

struct LockerBank;
class LockerDialog;

// The page of the member screen for one bank of lockers: a page of 270 lockers
// at a time, the buttons that create, initialize and page through the bank, and
// the locker dialog on a double click or Enter. Esc or "닫기" asks to go back
// to the members; PageUp and PageDown page as the buttons do.
class LockerBankPage : public QWidget
{
    Q_OBJECT
public:
    enum class Bank
    {
        Men,
        Women
    };

    LockerBankPage(Bank bank, QWidget *parent = nullptr);

    // The member screen's activation: the buttons for a bank with or without lockers, and page 0.
    void activate();
    // Fills the grid with one page of the bank, in number order.
    void ShowLockers(int page);
    // The locker under a cell of the page shown, as a double click on it.
    void openLocker(int row, int column);

    int page() const { return m_page; }

    QTableWidget *Grid = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnInitialize = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnFirst = nullptr;
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;

    void btnCreateClick();
    void btnInitializeClick();
    void btnFirstClick();
    void btnPriorClick();
    void btnNextClick();

signals:
    void closeRequested();
    // The locker dialog has closed, whatever it did.
    void dialogClosed();

private:
    QWidget *buildButtons();
    void buildGrid();
    void enableButtons();
    std::unique_ptr<LockerDialog> newDialog();

    const Bank m_bank;
    const LockerBank &m_rules;
    app::DataTable *m_lockers = nullptr;
    int m_page = 0;
};

} // namespace attendance
